// The master sequence's played flag.
#include "map/MapAnimationsMgr.h"

#include "core/TavrinPrefs.h"

bool MapAnimationsMgr::HasPlayedMasterSequence() {
    return TavrinPrefs::GetBool(SP_MASTER_SEQUENCE_PLAYED, false);
}

void MapAnimationsMgr::SetPlayedMasterSequence() {
    TavrinPrefs::SetBool(SP_MASTER_SEQUENCE_PLAYED, true, true);
}
