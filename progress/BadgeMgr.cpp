// The badge record's reset.
#include "progress/BadgeMgr.h"

#include "core/TavrinPrefs.h"

void BadgeMgr::ClearLocalState() {
    TavrinPrefs::DeleteKeys({SP_BADGES, SP_BADGES_TO_SYNC, SP_YEARS_ADVANCE});
}
