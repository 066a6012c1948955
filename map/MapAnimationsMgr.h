// The level map's animations. For now the played flag of the master-rank unlock sequence, which the
// progress merge and the start-up migration read and set; the sequences come with the level map.
#pragma once

class MapAnimationsMgr {
  public:
    static constexpr const char* SP_MASTER_SEQUENCE_PLAYED = "kvx.flm_MAM_001";

    static bool HasPlayedMasterSequence();  // Default false.
    static void SetPlayedMasterSequence();  // Saved at once; the sequence then never plays.
};
