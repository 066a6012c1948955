// What the ads facade asks of an ad provider: a banner, an interstitial and a rewarded ad. The facade calls
// every member on the main thread; callbacks may be empty. The provider raises its three events itself.
#pragma once

#include <functional>

#include "engine/Event.h"

class IAdsProvider {
  public:
    enum class AD_STATUS { NONE = 0, LOADING = 1, LOADED = 2 };  // The load state of a full-screen ad.

    virtual ~IAdsProvider() = default;

    // True when the provider's banner is not available (the house banner may take its place); false when
    // one has just become visible.
    engine::Event<bool> OnBannerVisibilityChange{"IAdsProvider.OnBannerVisibilityChange"};
    // An interstitial opened, the network's own or the house interstitial shown in its place.
    engine::Event<> OnInterstitialShown{"IAdsProvider.OnInterstitialShown"};
    // An interstitial is due but none is loaded: asks for the house interstitial.
    engine::Event<> OnShowTVRInterstitial{"IAdsProvider.OnShowTVRInterstitial"};

    virtual bool IsInitialized() = 0;   // The SDK has finished starting.
    virtual void LoadParameters() = 0;  // Re-reads the enable flags and reloads what is held.
    virtual bool IsBannerEnabled() = 0;
    // Shows or hides the banner now and remembers the choice for banners that load later.
    virtual void SetBannerDisplayAllowed(bool allowed) = 0;
    virtual void LoadBannerAd() = 0;  // Creates the bottom banner if needed and loads it.
    virtual void DestroyBannerAd() = 0;
    virtual bool IsInterstitialEnabled() = 0;
    virtual void LoadInterstitialAd() = 0;  // Unless one is loading or loaded.
    // True when something was shown (paced to one per 180 s); onAdClosedCallback then runs once when it
    // closes or fails to open.
    virtual bool ShowInterstitialAd(std::function<void()> onAdClosedCallback) = 0;
    virtual void DestroyInterstitialAd() = 0;  // Drops the ad and its retry.
    virtual bool IsRewardedEnabled() = 0;
    virtual void LoadRewardedAd() = 0;  // Unless one is loading or loaded.
    // True when the loaded ad was shown; userRewardEarnedCallback when the reward is granted,
    // onAdClosedCallback when it closes or fails to open. False (and neither runs) when none is loaded.
    virtual bool ShowRewardedAd(std::function<void()> userRewardEarnedCallback,
                                std::function<void()> onAdClosedCallback) = 0;
    virtual void DestroyRewardedAd() = 0;  // The status becomes NONE.
    virtual AD_STATUS GetRewardedStatus() = 0;
};
