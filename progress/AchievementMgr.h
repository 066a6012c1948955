// The achievements on the player's record. For now the re-check the owners of measured values call and
// the reset: without the catalogue of definitions (which comes with the achievements) there is nothing to
// measure, so CheckAll finds nothing locked.
#pragma once

#include <optional>

class AchievementMgr {
  public:
    enum class AchievementType {
        WIN = 0,
        CURRENCY = 1,
        DAILY_PRIZE = 2,
        MAP_LEVEL = 3,
        STAR = 4,
        TROPHY = 5,
        MEDAL = 6,
        GOLD_MEDAL = 7,
        GOLD_TROPHY = 8
    };

    static constexpr const char* SP_STATUS = "kvx.m_AcM_050";
    static constexpr const char* SP_INCREMENTAL_STEPS = "kvx.m_AcM_002";
    static constexpr const char* SP_STATUS_TO_SYNC = "kvx.m_AcM_051";
    static constexpr const char* SP_UNLOCKED_NEWS = "kvx.m_AcM030";

    // Re-measures every locked achievement of the type (of every type when none is given).
    static void CheckAll(std::optional<AchievementType> type);
    static void Reset();  // Forgets everything: deletes the four keys (no save).
    // The catalogue's size and the unlocked count the profile shows: 0 until the catalogue is kept here.
    static int GetAchievementsCount();
    static int GetCompletedAchievementsCount();
};
