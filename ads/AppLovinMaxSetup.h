// The mediation provider of the ads facade, in its smallest form: in a launch whose provider it is, it
// starts the mediation SDK at its first frame and reports the start as its readiness; it holds no ad yet,
// so nothing is enabled, every show answers false and the rewarded status stays NONE. A persistent object
// made by the facade; run state only.
#pragma once

#include <functional>

#include "ads/IAdsProvider.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

class AppLovinMaxSetup : public engine::Component, public IAdsProvider {
  public:
    using RewardedStatusChange = engine::Event<AD_STATUS>;
    // Raised when the rewarded status changes to NONE or LOADED.
    static inline RewardedStatusChange OnRewardedStatusChange{"AppLovinMaxSetup.OnRewardedStatusChange"};

    static AppLovinMaxSetup* Instance();  // The live provider; never makes one (the facade does).

    bool IsInitialized() override { return sdkInitialized; }
    void EnsureInitialized();  // Asks the SDK to start until it has.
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
    void Start() override;

  private:
    static inline engine::Handle<AppLovinMaxSetup> sInstance;
    bool sdkInitialized = false;
    bool allowBannerDisplay = false;
};
