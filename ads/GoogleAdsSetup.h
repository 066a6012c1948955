// The ad-network provider of the ads facade, in its smallest form: it reports the consent flow's start of
// the ad network SDK as its readiness and holds no ad yet, so nothing is enabled, every show answers false
// and the rewarded status stays NONE. A persistent object made by the facade; run state only.
#pragma once

#include <functional>

#include "ads/IAdsProvider.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

class GoogleAdsSetup : public engine::Component, public IAdsProvider {
  public:
    using RewardedStatusChange = engine::Event<AD_STATUS>;
    // Raised when the rewarded status changes to NONE or LOADED.
    static inline RewardedStatusChange OnRewardedStatusChange{"GoogleAdsSetup.OnRewardedStatusChange"};

    static GoogleAdsSetup* Instance();  // The live provider; never makes one (the facade does).

    bool IsInitialized() override;  // GoogleMobileAdsController::IsInitialized, when it exists.
    void LoadParameters() override;
    bool IsBannerEnabled() override { return false; }
    void SetBannerDisplayAllowed(bool allowed) override { allowBannerDisplay = allowed; }
    void LoadBannerAd() override {}
    void DestroyBannerAd() override {}
    bool IsInterstitialEnabled() override { return false; }
    void LoadInterstitialAd() override {}
    bool ShowInterstitialAd(std::function<void()> /*onAdClosedCallback*/) override { return false; }
    void DestroyInterstitialAd() override {}
    bool IsRewardedEnabled() override { return false; }
    void LoadRewardedAd() override {}
    bool ShowRewardedAd(std::function<void()> /*userRewardEarnedCallback*/,
                        std::function<void()> /*onAdClosedCallback*/) override {
        return false;
    }
    void DestroyRewardedAd() override {}
    AD_STATUS GetRewardedStatus() override { return AD_STATUS::NONE; }

    static void ResetForTest() { sInstance.Reset(); }

  protected:
    void Awake() override;

  private:
    static inline engine::Handle<GoogleAdsSetup> sInstance;
    bool allowBannerDisplay = false;
};
