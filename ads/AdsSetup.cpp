// The ads facade while no ad provider is active: nothing is ready, loaded or shown.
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

bool AdsSetup::IsRewardedEnabled() const {
    return providerActive_;
}

AdsSetup::AD_STATUS AdsSetup::GetRewardedStatus() const {
    return AD_STATUS::NONE;
}

void AdsSetup::LoadRewardedAd() {
    // No provider: nothing to load.
}

void AdsSetup::LoadRewardedAd(RewardedIntentStats::RewardedPlacement /*placement*/) {
    // No provider: nothing to load and no opportunity to book.
}

bool AdsSetup::ShowRewardedAd(const std::function<void()>& /*userRewardEarnedCallback*/,
                              const std::function<void()>& /*onAdClosedCallback*/) {
    return false;  // Nothing shown, so neither callback runs.
}

bool RewardedIntentStats::ShouldPreload(RewardedPlacement /*placement*/) {
    return true;  // No history is booked without a provider.
}
