// The mediation provider of the ads facade: a banner, an interstitial and a rewarded ad through the
// ad-mediation SDK. In a launch whose provider it is, it starts the SDK at its first frame (before the terms
// gate and the consent flow) and loads a banner and an interstitial once the start has finished. Like the
// ad-network provider it paces interstitials to one per 180 s on the device's local clock, falls back to
// the house interstitial, retries failed full-screen loads after 4, 8, 16, 32, then 60 s, and hands paid
// values from the SDK's thread to the revenue tracker through a queue. A persistent object made by the
// facade; run state only.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ads/HouseInterstitialFallback.h"
#include "ads/IAdsProvider.h"
#include "ads/RevenueTracker.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "platform/MediationSdk.h"

class AppLovinMaxSetup : public engine::Component, public IAdsProvider {
  public:
    using RewardedStatusChange = engine::Event<AD_STATUS>;
    // Raised when the rewarded status changes to NONE or LOADED.
    static inline RewardedStatusChange OnRewardedStatusChange{"AppLovinMaxSetup.OnRewardedStatusChange"};

    struct PendingRevenuePaidEvent {
        RevenueTracker::AdFormat Format = RevenueTracker::AdFormat::Banner;
        double RevenueUsd = 0.0;
        std::int64_t ImpressionId = 0;  // 0 when none.
    };
    // Where the drained records go: RevenueTracker::TrackPaidUsd, or a test's recorder.
    using RevenueSink = void (*)(const std::string& adNetwork, RevenueTracker::AdFormat format, double usd,
                                 std::int64_t impressionId);

    static constexpr double INTERSTITIAL_COOLDOWN = 180.0;
    static constexpr double initialRetryDelay = 2.0;
    static constexpr double maxRetryDelay = 60.0;

    // Guards pendingRevenuePaidEvents: the SDK's thread appends, the main thread removes.
    static inline std::mutex sRevenueQueueLock;

    static AppLovinMaxSetup* Instance();  // The live provider; never makes one (the facade does).

    bool IsInitialized() override { return sdkInitialized; }
    void EnsureInitialized();  // Asks the SDK to start until it has.
    void OnSdkInitialized(const platform::MediationSdk::SdkConfiguration& configuration);
    void InitializeAdCallbacks();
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

    void SetRewardedStatus(AD_STATUS newStatus);
    bool IsInterstitialCooldownEnded();
    double GetInterstitialCooldownRemainingSeconds() const;
    std::string ResolveMaxCountryCode() const;

    // Any thread: one record onto the queue under the lock (values of 0 or less are dropped before).
    static void EnqueueRevenuePaidEvent(RevenueTracker::AdFormat format, double revenueUsd,
                                        std::int64_t impressionId);
    // Main thread, each frame: every record queued so far, oldest first, one per lock hold, each handed to
    // the revenue tracker outside the lock.
    void FlushPendingRevenuePaidEvents();

    AD_STATUS GetInterstitialStatus() const { return interstitialStatus; }
    bool IsBannerCreated() const { return bannerCreated; }
    static void SetRevenueSinkForTest(RevenueSink sink);  // nullptr: the revenue tracker again.
    static void ResetForTest();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    enum class RetryKind { Interstitial, Rewarded };
    // The impression ids of the full-screen ads on screen: written on the main thread, read by the revenue
    // events on the SDK's thread.
    struct ImpressionIds {
        std::atomic<std::int64_t> interstitial{0};
        std::atomic<std::int64_t> rewarded{0};
    };

    void HandleLoaded(platform::MediationSdk::Format format);
    void HandleLoadFailed(platform::MediationSdk::Format format,
                          const platform::MediationSdk::ErrorInfo& error);
    void HandleDisplayed(platform::MediationSdk::Format format);
    void HandleDisplayFailed(platform::MediationSdk::Format format,
                             const platform::MediationSdk::ErrorInfo& error);
    void HandleHidden(platform::MediationSdk::Format format);
    void HandleRewardReceived();
    void RunInterstitialClosedCallback();
    void RunRewardedClosedCallback();
    void RestartRetry(RetryKind kind);
    void StopRetry(RetryKind kind);
    engine::Routine RetryRoutine(RetryKind kind, double delay, AD_STATUS failedStatus, std::uint64_t serial);
    double SecondsSinceFullscreenAd() const;
    void MarkFullscreenAdShown();

    static inline engine::Handle<AppLovinMaxSetup> sInstance;
    static inline RevenueSink sRevenueSink = nullptr;
    static inline std::deque<PendingRevenuePaidEvent> pendingRevenuePaidEvents;  // Under sRevenueQueueLock.

    std::string bannerID, interstitialID, rewardedID;  // From the settings.
    std::int64_t fullscreenAdShownTimestamp = 0;       // Local wall-clock ms; set in Awake to 1978.
    bool bannerEnabled = true;
    bool allowBannerDisplay = false;
    bool interstitialEnabled = true;
    bool rewardedEnabled = true;
    bool sdkInitialized = false;
    bool bannerCreated = false;
    std::string maxCountryCode = "ROW";
    std::shared_ptr<ImpressionIds> impressionIds_ = std::make_shared<ImpressionIds>();

    AD_STATUS interstitialStatus = AD_STATUS::NONE;
    AD_STATUS rewardedStatus = AD_STATUS::NONE;
    std::function<void()> onInterstitialClosedCallback;
    bool interstitialOnScreen_ = false;  // Shown, its close not come yet: a new show answers false.
    HouseInterstitialFallback houseInterstitial_{interstitialOnScreen_, onInterstitialClosedCallback,
                                                 [this] { RunInterstitialClosedCallback(); }};

    double interstitialRetryDelay = initialRetryDelay;
    double rewardedRetryDelay = initialRetryDelay;
    engine::RoutineHandle interstitialRetryCoroutine, rewardedRetryCoroutine;
    std::uint64_t interstitialLoads_ = 0, rewardedLoads_ = 0;  // Loads started, for the retries.

    std::function<void()> rewardedCallback;
    std::function<void()> rewardedClosedCallback;
};
