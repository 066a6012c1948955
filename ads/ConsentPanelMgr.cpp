// The own consent panel's two answers and its flag.
#include "ads/ConsentPanelMgr.h"

#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/SFX_Manager.h"
#include "core/TavrinPrefs.h"
#include "engine/Object.h"
#include "online/TavrinLoginMgr.h"
#include "platform/ConsentSdk.h"
#include "progress/UserMgr.h"

// Keeps the confirmed refusal as a stored flag and carries out the panel's two answers. Refusing
// sets the flag and restarts the consent flow; consenting clears it and picks the next step by
// regulation. Either way the panel closes last.
bool ConsentPanelMgr::IsConsentShown() {
    return TavrinPrefs::GetBool(SP_CONSENT_SHOW, false);
}

void ConsentPanelMgr::SetConsentShown(bool value) {
    if (value) {
        TavrinPrefs::SetBool(SP_CONSENT_SHOW, true, true);
        return;
    }
    TavrinPrefs::DeleteKey(SP_CONSENT_SHOW);
    TavrinPrefs::Save();
}

void ConsentPanelMgr::DoNotConsent_OnClick() {
    SFX_Manager::PlayClick();
    if (UserMgr::GetUserGameID() > 0 || UserMgr::HasAlternativeID())
        UserMgr::ResetPlayer();
    TavrinLoginMgr::ClearPrefs();
    // Stored before the flow restarts, so a check made during it already finds the refusal
    // confirmed.
    SetConsentShown(true);
    GoogleMobileAdsController::InitializeGoogleMobileAdsConsent();
    GetObject()->SetActive(false);
}

void ConsentPanelMgr::Consent_OnClick() {
    SFX_Manager::PlayClick();
    // Cleared before the regulation is known, so the default branch, which opens nothing, also
    // withdraws the confirmation.
    SetConsentShown(false);
    switch (GoogleMobileAdsConsentController::GetConsentRegulation()) {
        case GoogleMobileAdsConsentController::ConsentRegulation::US:
            GoogleMobileAdsController::OpenPrivacyOptions();
            break;
        case GoogleMobileAdsConsentController::ConsentRegulation::EU:
            platform::ConsentSdk::Reset();
            GoogleMobileAdsController::InitializeGoogleMobileAdsConsent();
            break;
        default:
            break;
    }
    GetObject()->SetActive(false);
}
