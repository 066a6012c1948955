// The ads facade: the one way screens ask for a banner, an interstitial or a rewarded ad. One persistent
// object for the whole run; both providers are made with it and this launch's provider (AdsNetworkManager)
// serves every request. On top it adds the total-won gates, the bookkeeping of which rewarded placement the
// loaded ad belongs to, the forwarding of the provider's events and the ads breadcrumbs. Run state only
// (the rewarded histories it feeds are stored by RewardedIntentStats). Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "ads/AdsNetwork.h"
#include "ads/IAdsProvider.h"
#include "ads/RewardedIntentStats.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

class AppLovinMaxSetup;
class GoogleAdsSetup;

class AdsSetup : public engine::Component {
  public:
    using AD_STATUS = IAdsProvider::AD_STATUS;
    enum class REWARD_TYPE { STAR = 0, GEM = 1, OTHER = 2 };  // Applied by the caller, never read here.
    using RewardedStatusChange = engine::Event<AD_STATUS>;

    // Raised after the placement bookkeeping when the active provider's rewarded status changes.
    static inline RewardedStatusChange OnRewardedStatusChange{"AdsSetup.OnRewardedStatusChange"};
    engine::Event<bool> OnBannerVisibilityChange{"AdsSetup.OnBannerVisibilityChange"};
    engine::Event<> OnInterstitialShown{"AdsSetup.OnInterstitialShown"};
    engine::Event<> OnShowTVRInterstitial{"AdsSetup.OnShowTVRInterstitial"};

    // The live facade: the stored one, else an active one in the loaded scenes, else a new persistent
    // object "AdsSetup". Null once the app is quitting.
    static AdsSetup* Instance();
    static void EnsureInstance();  // Start-up hook.
    // The facade when one exists, without making one (the splash treats a missing facade as not ready).
    static AdsSetup* Existing();
    static bool IsQuitting();

    void SetActiveProvider(AdsNetwork network);

    bool IsInitialized();
    bool IsBannerEnabled();  // The provider's flag and the banner gate.
    void SetBannerDisplayAllowed(bool allowed);
    void LoadBannerAd();
    void DestroyBannerAd();
    // The banner is shared by every screen that shows it: each requester (a BannerMgr) is counted, and
    // ReleaseBanner answers true when the last one has gone, so that only then it is hidden and removed.
    void RequestBanner(const void* requester);
    bool ReleaseBanner(const void* requester);

    bool IsInterstitialEnabled();  // The provider's flag and the interstitial gate.
    void LoadInterstitialAd();
    // True when an interstitial is on screen: onAdClosedCallback then runs once when it closes. False when
    // nothing was shown: the callback never runs and the caller goes on at once.
    bool ShowInterstitialAd(std::function<void()> onAdClosedCallback);
    void DestroyInterstitialAd();

    bool IsRewardedEnabled();
    void LoadRewardedAd();
    void LoadRewardedAd(std::optional<RewardedIntentStats::RewardedPlacement> placement);
    AD_STATUS GetRewardedStatus();
    // True when the ad is on screen; false (and neither callback runs) otherwise.
    bool ShowRewardedAd(std::function<void()> userRewardEarnedCallback,
                        std::function<void()> onAdClosedCallback);
    void DestroyRewardedAd();
    void LoadParameters();

    // One ads crash-report breadcrumb: stage, provider, scene, frame, time, mode and level, then the details
    // when not blank. Never throws: a failure is reported.
    static void LogCrashlyticsAdsBreadcrumb(const std::string& stage, const std::string& details = "");

    static bool IsRewardedPlacementEligible(RewardedIntentStats::RewardedPlacement placement);

    // Tests: a provider of the test's own in place of this launch's, with the event it raises its rewarded
    // status changes on (null: none); nullptr goes back to the launch's provider.
    void UseProviderForTest(IAdsProvider* provider, RewardedStatusChange* rewardedStatusEvent);
    std::optional<RewardedIntentStats::RewardedPlacement> LoadingPlacementForTest() const {
        return s_rewardedLoadingPlacement;
    }
    std::optional<RewardedIntentStats::RewardedPlacement> LoadedPlacementForTest() const {
        return s_rewardedLoadedPlacement;
    }
    static void ResetForTest();  // Forgets the stored facade and the quit.

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

  private:
    IAdsProvider* ActiveProvider() const;
    void InitializeProviders();
    void HookProviderEvents(IAdsProvider* provider, RewardedStatusChange* rewardedStatusEvent);
    void UnhookProviderEvents();
    void ForwardBannerVisibilityChange(bool hidden);
    void ForwardInterstitialShown();
    void ForwardShowTVRInterstitial();
    void ForwardRewardedStatusChange(AD_STATUS rewardedStatus);
    bool CanLoadBannerForCurrentUser();
    bool CanLoadInterstitialForCurrentUser();
    static void AppendProviderShortName(std::string& out);

    struct GateLog {
        bool initialized = false;
        bool lastAllowed = false;
        int lastWon = -1;
        int lastRequired = -1;
    };
    static void LogGateStateIfChanged(GateLog& log, const char* gateName, bool allowed, int won,
                                      int required);

    static inline engine::Handle<AdsSetup> s_instance;
    static inline bool s_quitting = false;

    std::optional<AdsNetwork> s_activeNetwork;  // This launch's provider, once set.
    engine::Handle<GoogleAdsSetup> s_admobProvider;
    engine::Handle<AppLovinMaxSetup> s_applovinProvider;
    IAdsProvider* testProvider_ = nullptr;
    std::optional<RewardedIntentStats::RewardedPlacement> s_rewardedLoadingPlacement;
    std::optional<RewardedIntentStats::RewardedPlacement> s_rewardedLoadedPlacement;
    bool s_rewardedLoadedOpportunityTracked = false;
    GateLog bannerGateLog_;
    GateLog interstitialGateLog_;
    std::set<const void*> bannerRequesters_;

    // What the facade is subscribed to, to remove it before subscribing again.
    IAdsProvider* hookedProvider_ = nullptr;
    RewardedStatusChange* hookedStatusEvent_ = nullptr;
    engine::EventToken bannerToken_, shownToken_, tvrToken_, statusToken_;
};
