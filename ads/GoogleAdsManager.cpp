// The screen's one interstitial load once ads are ready.
#include "ads/GoogleAdsManager.h"

#include "ads/AdsSetup.h"

void GoogleAdsManager::Update() {
    if (adsLoadCalled)
        return;
    AdsSetup* ads = AdsSetup::Existing();
    if (ads == nullptr || !ads->IsInitialized())
        return;
    ads->LoadInterstitialAd();
    adsLoadCalled = true;
}

void GoogleAdsManager::ShowInterstitial() {
    if (AdsSetup* ads = AdsSetup::Existing())
        ads->ShowInterstitialAd({});
}
