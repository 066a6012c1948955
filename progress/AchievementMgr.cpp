// The achievements' re-check and reset.
#include "progress/AchievementMgr.h"

#include "core/TavrinPrefs.h"

void AchievementMgr::CheckAll(std::optional<AchievementType>) {
    // No definitions are loaded yet, so no achievement can be measured or unlocked.
}

void AchievementMgr::Reset() {
    TavrinPrefs::DeleteKeys({SP_STATUS, SP_INCREMENTAL_STEPS, SP_STATUS_TO_SYNC, SP_UNLOCKED_NEWS});
}

int AchievementMgr::GetAchievementsCount() {
    return 0;
}

int AchievementMgr::GetCompletedAchievementsCount() {
    return 0;
}
