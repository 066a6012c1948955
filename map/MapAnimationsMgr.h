// The level map's animations. What stands so far: whether the master-rank unlock sequence has played.
#pragma once

class MapAnimationsMgr {
  public:
    MapAnimationsMgr() = delete;

    static constexpr const char* SP_MASTER_SEQUENCE_PLAYED = "kvx.flm_MAM_001";

    static bool HasPlayedMasterSequence();
    static void SetPlayedMasterSequence();  // Saved at once; the sequence then never plays.
};
