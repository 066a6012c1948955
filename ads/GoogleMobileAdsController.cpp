// The ad network controller's consent and inspector calls.
#include "ads/GoogleMobileAdsController.h"

#include "ads/GoogleMobileAdsConsentController.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "platform/AdSdkDebugTools.h"
#include "platform/ConsentSdk.h"

GoogleMobileAdsController* GoogleMobileAdsController::Instance() {
    return engine::FindObjectOfType<GoogleMobileAdsController>();
}

void GoogleMobileAdsController::InitializeGoogleMobileAdsConsent() {
    if (platform::ConsentSdk::GatherConsent())
        GoogleMobileAdsConsentController::On_ConsentFormClosed.Raise();
}

void GoogleMobileAdsController::OpenPrivacyOptions() {
    platform::ConsentSdk::ShowPrivacyOptionsForm();
    InitializeGoogleMobileAdsConsent();
}

void GoogleMobileAdsController::OpenAdInspector() {
    Tavrin::LogD("ADS", "Opening ad Inspector.");
    platform::AdSdkDebugTools::OpenAdInspector();
}
