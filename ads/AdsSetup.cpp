// The ads facade's readiness and interstitial gate while no ad provider is active.
#include "ads/AdsSetup.h"

#include "engine/Object.h"

AdsSetup* AdsSetup::Existing() {
    return IsQuitting() ? nullptr : engine::FindObjectOfType<AdsSetup>();
}

bool AdsSetup::IsInitialized() const {
    return providerActive_;
}

bool AdsSetup::ShowInterstitialAd(const std::function<void()>& /*onAdClosedCallback*/) {
    return false;  // No provider: nothing to show, the caller goes on.
}
