// The consent controller's personalised-ads decision.
#include "ads/GoogleMobileAdsConsentController.h"

#include "core/TavrinPrefs.h"

bool GoogleMobileAdsConsentController::GetPersonalizedAds() {
    if (!_personalizedAds.has_value())
        _personalizedAds = TavrinPrefs::GetBool(SP_PERSONALIZED_ADS, true);
    return *_personalizedAds;
}
