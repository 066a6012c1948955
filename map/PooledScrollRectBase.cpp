// The map list's stored position.
#include "map/PooledScrollRectBase.h"

#include "core/TavrinPrefs.h"

void PooledScrollRectBase::ClearMapPosition(bool save) {
    TavrinPrefs::DeleteKey(SP_LAST_LEVEL_V_NORMALIZED_POSITION);
    if (save)
        TavrinPrefs::Save();
}
