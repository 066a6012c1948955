// The legacy coin mode.
#include "progress/GemsHelper.h"

#include "core/TavrinPrefs.h"

// Reads and removes the stored coin mode; an absent one reads as not legacy.
bool GemsHelper::IsLegacyMode() {
    return TavrinPrefs::GetInt(SP_COINS_MODE, COIN_MODE_V48) == COIN_MODE_LEGACY;
}

void GemsHelper::ClearCoinMode() {
    TavrinPrefs::DeleteKey(SP_COINS_MODE);
}
