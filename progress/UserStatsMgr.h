// The player's statistics. Only the played counters and the kept classic difficulty stand so far; the
// wins, the weekly record and its history come with the statistics themselves.
#pragma once

#include "core/GameModeMgr.h"

class UserStatsMgr {
  public:
    static constexpr const char* SP_PLAYED_CLASSIC = "kvx.m_usm_100";
    static constexpr const char* SP_PLAYED_OTHER = "sp_cg007";                // Every mode but CLASSIC.
    static constexpr const char* SP_CLASSIC_MAX_DIFFICULTY = "kvx.m_usm_20";  // Previous version; read only.

    // One more game played in the mode; called when a game starts or restarts.
    static void SetNewPlayed(GameModeMgr::Mode gameMode);
    static int GetPlayed(GameModeMgr::Mode gameMode);
    // The highest classic difficulty the previous version unlocked (default 1, EASY).
    static int GetClassicMaxDifficultyUnlocked();
};
