// The app's consent panel's shown flag.
#include "ads/ConsentPanelMgr.h"

#include "core/TavrinPrefs.h"

void ConsentPanelMgr::SetConsentShown(bool shown) {
    TavrinPrefs::SetBool(SP_CONSENT_SHOWN, shown, true);
}

bool ConsentPanelMgr::GetConsentShown() {
    return TavrinPrefs::GetBool(SP_CONSENT_SHOWN, false);
}
