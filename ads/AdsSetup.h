// The ads facade: the one way screens ask for ads. Chooses the active ad provider; until a provider is
// set up none is active, so nothing is ready and nothing is shown. A persistent object; run state only.
#pragma once

#include <functional>

#include "core/BasePersistentSingleton.h"
#include "engine/Event.h"

// What the game knows of where a rewarded ad is asked for.
class RewardedIntentStats {
  public:
    enum class RewardedPlacement {
        LivesPerfectRun = 1,
        LivesGameOver = 2,
        Hint = 3,
        FortuneDailyChallenge = 4,
        FortuneEvent = 5
    };
    // True while the placement has no load-and-consume history (none is booked without a provider).
    static bool ShouldPreload(RewardedPlacement placement);
};

class AdsSetup : public BasePersistentSingleton<AdsSetup> {
  public:
    enum class AD_STATUS { NONE = 0, LOADING = 1, LOADED = 2 };
    enum class REWARD_TYPE { STAR = 0, GEM = 1, OTHER = 2 };

    // Raised when the active provider's rewarded status changes.
    static inline engine::Event<AD_STATUS> OnRewardedStatusChange{"AdsSetup.OnRewardedStatusChange"};

    // The facade when one was made, without making one (the splash treats a missing facade as not ready).
    static AdsSetup* Existing();

    // The active provider reports that it is initialised; false while no provider is active.
    bool IsInitialized() const;
    // Shows an interstitial when the active provider allows one; false (and the caller goes on at once)
    // otherwise. onAdClosedCallback runs when a shown ad closes.
    bool ShowInterstitialAd(const std::function<void()>& onAdClosedCallback);

    // Rewarded ads: nothing is enabled, loaded or shown while no provider is active. ShowRewardedAd returns
    // whether the ad is on screen; when it returns false neither callback runs.
    bool IsRewardedEnabled() const;
    AD_STATUS GetRewardedStatus() const;
    void LoadRewardedAd();
    void LoadRewardedAd(RewardedIntentStats::RewardedPlacement placement);
    bool ShowRewardedAd(const std::function<void()>& userRewardEarnedCallback,
                        const std::function<void()>& onAdClosedCallback);

  private:
    bool providerActive_ = false;  // No ad provider is wired yet.
};
