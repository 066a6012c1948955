// The daily prize's claim streak.
#include "progress/DailyPrizeMgr.h"

#include "core/TavrinPrefs.h"

int DailyPrizeMgr::GetCurrentStreak() {
    return TavrinPrefs::GetInt(SP_CURRENT_STREAK, 0);
}
