// The ad-network provider of the ads facade: one banner, one interstitial and one rewarded ad from the ad
// network SDK, their load states, retries of failed loads with a doubling delay (4, 8, 16, 32, then 60 s),
// interstitials paced to one per 180 s on the device's local clock, the house interstitial when no network
// interstitial is loaded, non-personalised requests when personalised ads are refused, and the paid values
// handed from the SDK's thread to the revenue tracker. The SDK is started by the consent flow; its start is
// this provider's readiness. A persistent object made by the facade; run state only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "ads/HouseInterstitialFallback.h"
#include "ads/IAdsProvider.h"
#include "ads/RevenueTracker.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "platform/AdNetworkSdk.h"

class GoogleAdsSetup : public engine::Component, public IAdsProvider {
  public:
    using RewardedStatusChange = engine::Event<AD_STATUS>;
    // Raised when the rewarded status changes to NONE or LOADED.
    static inline RewardedStatusChange OnRewardedStatusChange{"GoogleAdsSetup.OnRewardedStatusChange"};

    struct PendingRevenuePaidEvent {
        RevenueTracker::AdFormat Format = RevenueTracker::AdFormat::Banner;
        std::int64_t RevenueMicros = 0;  // Millionths of the currency unit, as the SDK reports them.
        std::string CurrencyCode;
        std::int64_t ImpressionId = 0;  // 0 when none.
    };
    // Where the drained records go: RevenueTracker::TrackPaidMicros, or a test's recorder.
    using RevenueSink = void (*)(const std::string& adNetwork, RevenueTracker::AdFormat format,
                                 std::int64_t micros, const std::string& currency, std::int64_t impressionId);

    static constexpr double INTERSTITIAL_COOLDOWN = 180.0;
    static constexpr double initialRetryDelay = 2.0;
    static constexpr double maxRetryDelay = 60.0;
    static constexpr int ADMOB_ERROR_NO_FILL = 3;

    // Guards pendingRevenuePaidEvents: the SDK's thread appends, the main thread removes.
    static inline std::mutex sRevenueQueueLock;

    static GoogleAdsSetup* Instance();  // The live provider; never makes one (the facade does).

    bool IsInitialized() override;  // GoogleMobileAdsController::IsInitialized, when it exists.
    void LoadParameters() override;
    bool IsBannerEnabled() override { return bannerEnabled; }
    void SetBannerDisplayAllowed(bool allowed) override;
    void LoadBannerAd() override;
    void DestroyBannerAd() override;
    bool IsInterstitialEnabled() override { return interstitialEnabled; }
    void LoadInterstitialAd() override;
    bool ShowInterstitialAd(std::function<void()> onAdClosedCallback) override;
    void DestroyInterstitialAd() override;
    bool IsRewardedEnabled() override { return rewardedEnabled; }
    void LoadRewardedAd() override;
    bool ShowRewardedAd(std::function<void()> userRewardEarnedCallback,
                        std::function<void()> onAdClosedCallback) override;
    void DestroyRewardedAd() override;
    AD_STATUS GetRewardedStatus() override { return rewardedStatus; }

    bool IsInterstitialCooldownEnded();
    double GetInterstitialCooldownRemainingSeconds() const;
    static platform::AdNetworkSdk::Request BuildAdRequest();
    void SetRewardedStatus(AD_STATUS newStatus);

    // Any thread: one record onto the queue under the lock. The queue belongs to the class, so that a paid
    // value arriving after the provider has gone touches nothing freed.
    static void EnqueueRevenuePaidEvent(RevenueTracker::AdFormat format, std::int64_t revenueMicros,
                                        const std::string& currencyCode, std::int64_t impressionId);
    // Main thread, each frame: every record queued so far, oldest first, one per lock hold, each handed to
    // the revenue tracker outside the lock.
    void FlushPendingRevenuePaidEvents();

    void LogAdmobStateBreadcrumb(const std::string& stage, const std::string& details);
    void HandleInternetStatusChanged(bool isOnline);

    AD_STATUS GetInterstitialStatus() const { return interstitialStatus; }
    bool HasBannerView() const { return _bannerView != 0; }
    platform::AdNetworkSdk::AdId BannerViewForTest() const { return _bannerView; }
    double InterstitialRetryDelayForTest() const { return interstitialRetryDelay; }
    static void SetRevenueSinkForTest(RevenueSink sink);  // nullptr: the revenue tracker again.
    static void ResetForTest();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

  private:
    enum class RetryKind { Banner, Interstitial, Rewarded };

    void CreateBannerView();
    void AttachBannerEvents();
    void AttachInterstitialEvents(platform::AdNetworkSdk::AdId ad);
    void AttachRewardedEvents(platform::AdNetworkSdk::AdId ad);
    void HandleInterstitialLoaded(platform::AdNetworkSdk::AdId ad,
                                  const std::optional<platform::AdNetworkSdk::AdError>& error);
    void HandleRewardedLoaded(platform::AdNetworkSdk::AdId ad,
                              const std::optional<platform::AdNetworkSdk::AdError>& error);
    void HandleInterstitialClosed(std::int64_t impressionId);
    void HandleInterstitialFailedToOpen(std::int64_t impressionId,
                                        const platform::AdNetworkSdk::AdError& error);
    void HandleRewardedClosed(std::int64_t impressionId);
    void HandleRewardedFailedToOpen(std::int64_t impressionId, const platform::AdNetworkSdk::AdError& error);
    void DestroyInterstitialObject();
    void RunInterstitialClosedCallback();
    void RestartRetry(RetryKind kind);
    void StopRetry(RetryKind kind);
    engine::Routine RetryRoutine(RetryKind kind, double delay, AD_STATUS failedStatus, std::uint64_t serial);
    double SecondsSinceFullscreenAd() const;
    void MarkFullscreenAdShown();
    bool IsInterstitialReady() const;
    std::string WithoutAdUnitIds(std::string text) const;  // The ids are settings that no log shows.

    static inline engine::Handle<GoogleAdsSetup> sInstance;
    static inline RevenueSink sRevenueSink = nullptr;
    static inline std::deque<PendingRevenuePaidEvent> pendingRevenuePaidEvents;  // Under sRevenueQueueLock.

    std::string bannerID, interstitialID, rewardedID;  // From the settings.
    std::int64_t fullscreenAdShown_timestamp = 0;      // Local wall-clock ms; set in Awake to 1978.
    bool bannerEnabled = true;
    bool allowBannerDisplay = false;
    bool interstitialEnabled = true;
    bool rewardedEnabled = true;

    std::function<void()> _onInterstitialClosedCallback;
    // The shown interstitial whose close has not come yet (the network's or the house one): a new show
    // then answers false and leaves the pending callback alone.
    bool interstitialOnScreen_ = false;
    HouseInterstitialFallback houseInterstitial_{interstitialOnScreen_, _onInterstitialClosedCallback,
                                                 [this] { RunInterstitialClosedCallback(); }};

    double bannerRetryDelay = initialRetryDelay;
    double interstitialRetryDelay = initialRetryDelay;
    double rewardedRetryDelay = initialRetryDelay;
    engine::RoutineHandle bannerRetryCoroutine, interstitialRetryCoroutine, rewardedRetryCoroutine;
    // Counts the loads started of each kind, so that a retry can tell whether another load began since.
    std::uint64_t bannerLoads_ = 0, interstitialLoads_ = 0, rewardedLoads_ = 0;

    platform::AdNetworkSdk::AdId _bannerView = 0;
    platform::AdNetworkSdk::AdId _interstitialAd = 0;
    AD_STATUS interstitialStatus = AD_STATUS::NONE;
    platform::AdNetworkSdk::AdId _rewardedAd = 0;
    AD_STATUS rewardedStatus = AD_STATUS::NONE;
    bool rewardedOnScreen_ = false;  // Loads wait for its close, which loads the next ad.
    std::function<void()> _onRewardedClosedCallback;
    engine::EventToken internetToken_;
};
