// The consent controller's personalised-ads decision.
#include "ads/GoogleMobileAdsConsentController.h"

#include "core/DebugMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/ConsentSdk.h"

bool GoogleMobileAdsConsentController::GetPersonalizedAds() {
    if (!_personalizedAds.has_value())
        _personalizedAds = TavrinPrefs::GetBool(SP_PERSONALIZED_ADS, true);
    return *_personalizedAds;
}

void GoogleMobileAdsConsentController::Awake() {
    if (!Tavrin::TEST_MODE)
        return;
    platform::ConsentSdk::SetDebugGeography(DebugMgr::CONSENT_DEBUG_GEOGRAPHY);
    if (DebugMgr::CONSENT_RESET)
        platform::ConsentSdk::Reset();
}

namespace {
const bool kRunStateRegistered = RunState::Register(&GoogleMobileAdsConsentController::ResetForTest);
}  // namespace
