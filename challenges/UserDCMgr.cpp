// The daily-challenge record's reset.
#include "challenges/UserDCMgr.h"

#include "core/TavrinPrefs.h"

void UserDCMgr::Reset() {
    TavrinPrefs::DeleteKeys({SP_DC_PROGRESS_TO_SYNC, SP_DC_TROPHIES_TO_SYNC, SP_DC_TROPHIES,
                             SP_DC_TROPHY_COUNT, SP_DC_TROPHY_GOLD, SP_DC_TROPHY_SILVER,
                             SP_DC_TROPHY_BRONZE});
}
