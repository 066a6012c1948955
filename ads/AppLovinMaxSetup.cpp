// The mediation provider: the SDK's start, the three ads, their retries, the pacing, the house interstitial
// fallback and the paid-revenue queue.
#include "ads/AppLovinMaxSetup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "ads/AdsNetworkManager.h"
#include "ads/AdsSetup.h"
#include "ads/FirebaseMgr.h"
#include "ads/OfflineHeavySyncTracker.h"
#include "core/InternetChecker.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/ToastMgr.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/Settings.h"

namespace {

using Sdk = platform::MediationSdk;
using Format = RevenueTracker::AdFormat;
using Status = IAdsProvider::AD_STATUS;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

const char* StatusName(Status status) {
    switch (status) {
        case Status::NONE:
            return "NONE";
        case Status::LOADING:
            return "LOADING";
        case Status::LOADED:
            return "LOADED";
    }
    // Reached just by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new status is added without a name.
    return "NONE";
}

// An empty text counts as blank too, since the search then finds no character at all.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Without an InternetChecker there is nobody to ask and the device counts as online. A no-fill is
// then still added to the run that AdsNetworkManager keeps.
bool HasInternet() {
    return engine::FindObjectOfType<InternetChecker>(true) == nullptr || InternetChecker::IsConnected();
}

void Breadcrumb(const std::string& stage, const std::string& details = "") {
    AdsSetup::LogCrashlyticsAdsBreadcrumb(stage, details);
}

Format ToRevenueFormat(Sdk::Format format) {
    switch (format) {
        case Sdk::Format::Banner:
            return Format::Banner;
        case Sdk::Format::Interstitial:
            return Format::Interstitial;
        case Sdk::Format::Rewarded:
            return Format::Rewarded;
    }
    return Format::Banner;
}

}  // namespace

// ---- The live copy and the SDK's start ----

AppLovinMaxSetup* AppLovinMaxSetup::Instance() {
    // Does not create a provider, unlike the facade's Instance. The result is null before Awake
    // has run and after the object is gone.
    return sInstance.Get();
}

void AppLovinMaxSetup::ResetForTest() {
    sInstance.Reset();
    sRevenueSink = nullptr;
    // The lock is taken for the queue alone, because the SDK's thread may be adding to it at this
    // moment.
    std::lock_guard<std::mutex> lock(sRevenueQueueLock);
    pendingRevenuePaidEvents.clear();
}

void AppLovinMaxSetup::SetRevenueSinkForTest(RevenueSink sink) {
    sRevenueSink = sink;
}

void AppLovinMaxSetup::Awake() {
    AppLovinMaxSetup* live = sInstance.Get();
    // A duplicate leaves before it reads any setting or replaces the stored copy, so events keep
    // going to the first provider.
    if (live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    sInstance = this;
    // The ad unit ids are read before LoadParameters, which may already create or load ads with
    // them.
    bannerID = platform::Settings::GetString("mediation.bannerId", "");
    interstitialID = platform::Settings::GetString("mediation.interstitialId", "");
    rewardedID = platform::Settings::GetString("mediation.rewardedId", "");
    // 11 November 1978 on the local clock: the first interstitial of a launch is never paced.
    fullscreenAdShownTimestamp = platform::CivilTime{1978, 11, 11}.ToUnixMs();
    LoadParameters();
    engine::DontDestroyOnLoad(GetObject());
}

void AppLovinMaxSetup::Start() {
    LoadParameters();
    // The facade creates this provider even when AdMob serves the launch. This test keeps the SDK
    // from being started here in that case.
    if (AdsNetworkManager::CurrentNetwork() == AdsNetwork::AppLovin)
        EnsureInitialized();
}

void AppLovinMaxSetup::Update() {
    // Revenue events arrive on the SDK's thread and wait in a queue; this moves them to the main
    // thread once per frame.
    FlushPendingRevenuePaidEvents();
}

void AppLovinMaxSetup::OnDestroy() {
    if (sInstance.Get() == this)
        houseInterstitial_.Unsubscribe();  // The SDK's own ads are left alone.
}

void AppLovinMaxSetup::EnsureInitialized() {
    // The flag turns true when the SDK reports that it has finished, not when the start is
    // requested. A call in between runs the steps below again; the listener is then replaced, not
    // added to.
    if (sdkInitialized)
        return;
    // The start-finished handler goes in with the ad handlers: the SDK has one listener.
    InitializeAdCallbacks();
    Sdk::SetVerboseLogging(Tavrin::IsVerboseLoggingEnabled());
    Sdk::SetSdkKey(platform::Settings::GetString("mediation.sdkKey", ""));
    // Comes last: the listener and the key must be in place before the start, or its finished
    // event could find nobody to receive it.
    Sdk::Initialize();
}

void AppLovinMaxSetup::OnSdkInitialized(const Sdk::SdkConfiguration& configuration) {
    // Set first, because the load methods below test it. Were it still false, they would go back
    // to EnsureInitialized and load nothing.
    sdkInitialized = true;
    // A blank code leaves the earlier value alone, and ResolveMaxCountryCode supplies the fallback
    // when there has been none.
    if (!IsBlank(configuration.countryCode))
        maxCountryCode = configuration.countryCode;
    Tavrin::LogD("AppLovin MAX initialized.");
    InitializeAdCallbacks();
    LoadParameters();
    // Straight to the provider: these first loads pass no total-won gate.
    LoadBannerAd();
    LoadInterstitialAd();
}

void AppLovinMaxSetup::InitializeAdCallbacks() {
    // The listener can outlive this component, so its handlers hold a handle and not a bare
    // pointer. An event that comes after the provider is destroyed finds null and is dropped.
    const engine::Handle<AppLovinMaxSetup> self(this);
    // The ids are shared separately because the revenue handler runs on another thread and must
    // not reach into the component. The shared pointer keeps them alive for the listener even when
    // the provider has gone.
    const std::shared_ptr<ImpressionIds> ids = impressionIds_;
    Sdk::Listener listener;  // Replaces the earlier listener whole.
    listener.onSdkInitialized = [self](const Sdk::SdkConfiguration& configuration) {
        if (AppLovinMaxSetup* provider = self.Get())
            provider->OnSdkInitialized(configuration);
    };
    listener.onLoaded = [self](Sdk::Format format, const Sdk::AdInfo&) {
        if (AppLovinMaxSetup* provider = self.Get())
            provider->HandleLoaded(format);
    };
    listener.onLoadFailed = [self](Sdk::Format format, const std::string&, const Sdk::ErrorInfo& error) {
        if (AppLovinMaxSetup* provider = self.Get())
            provider->HandleLoadFailed(format, error);
    };
    listener.onDisplayed = [self](Sdk::Format format, const Sdk::AdInfo&) {
        if (AppLovinMaxSetup* provider = self.Get())
            provider->HandleDisplayed(format);
    };
    listener.onDisplayFailed = [self](Sdk::Format format, const Sdk::AdInfo&, const Sdk::ErrorInfo& error) {
        if (AppLovinMaxSetup* provider = self.Get())
            provider->HandleDisplayFailed(format, error);
    };
    listener.onHidden = [self](Sdk::Format format, const Sdk::AdInfo&) {
        if (AppLovinMaxSetup* provider = self.Get())
            provider->HandleHidden(format);
    };
    listener.onRewardReceived = [self](const Sdk::AdInfo&) {
        if (AppLovinMaxSetup* provider = self.Get())
            provider->HandleRewardReceived();
    };
    listener.onRevenuePaid = [ids](Sdk::Format format, const Sdk::AdInfo& info) {  // The SDK's thread.
        // Written as a negated comparison so that NaN is turned away together with zero and
        // negative amounts; infinity needs the second test.
        if (!(info.revenue > 0.0) || !std::isfinite(info.revenue))
            return;
        // The id is read and not taken, so it stays available for the close. Banners have no
        // tracked impression here and are queued with 0.
        const std::int64_t impression = format == Sdk::Format::Interstitial ? ids->interstitial.load()
                                        : format == Sdk::Format::Rewarded   ? ids->rewarded.load()
                                                                            : 0;
        EnqueueRevenuePaidEvent(ToRevenueFormat(format), info.revenue, impression);
    };
    Sdk::SetListener(std::move(listener));
}

void AppLovinMaxSetup::LoadParameters() {
    bannerEnabled = true;
    interstitialEnabled = true;
    rewardedEnabled = true;
    // Live ads are rebuilt. Each pair destroys first because the load methods do nothing new for a
    // banner that exists or an ad whose status is not NONE.
    if (bannerCreated) {
        DestroyBannerAd();
        LoadBannerAd();
    }
    // An interstitial on screen keeps its LOADED status until it closes. Rebuilding it now would
    // start a load in the middle of the display, and HandleHidden loads the next one anyway.
    if (interstitialStatus != AD_STATUS::NONE && !interstitialOnScreen_) {
        DestroyInterstitialAd();
        LoadInterstitialAd();
    }
    if (rewardedStatus != AD_STATUS::NONE) {
        DestroyRewardedAd();
        LoadRewardedAd();
    } else {
        SetRewardedStatus(AD_STATUS::NONE);
    }
}

std::string AppLovinMaxSetup::ResolveMaxCountryCode() const {
    return IsBlank(maxCountryCode) ? "ROW" : maxCountryCode;
}

// ---- Pacing ----

double AppLovinMaxSetup::SecondsSinceFullscreenAd() const {
    // Local wall-clock time on purpose: the starting value set in Awake and MarkFullscreenAdShown
    // use the same basis, and mixing in UTC would shift the result by the zone offset. A
    // difference of 45500 ms gives 45.5 seconds.
    const std::int64_t now = platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs());
    return static_cast<double>(now - fullscreenAdShownTimestamp) / 1000.0;
}

void AppLovinMaxSetup::MarkFullscreenAdShown() {
    // Called both when a full-screen ad opens and when it closes, so the pause is counted from the
    // close and the time spent watching does not use it up. Rewarded ads count as well and so
    // delay the next interstitial.
    fullscreenAdShownTimestamp = platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs());
}

bool AppLovinMaxSetup::IsInterstitialCooldownEnded() {
    const double seconds = SecondsSinceFullscreenAd();
    Tavrin::LogD(fmt::format(FMT_COMPILE("Interstitial Cooldown: {}"), seconds));
    // Inclusive: the ad is allowed at exactly INTERSTITIAL_COOLDOWN seconds.
    return seconds >= INTERSTITIAL_COOLDOWN;
}

double AppLovinMaxSetup::GetInterstitialCooldownRemainingSeconds() const {
    // Clamped so that the breadcrumbs show 0.0 once the pause is over, above all at the start of a
    // launch, when the stored time lies decades back.
    return std::max(0.0, INTERSTITIAL_COOLDOWN - SecondsSinceFullscreenAd());
}

// ---- Banner ----

void AppLovinMaxSetup::LoadBannerAd() {
    if (!bannerEnabled) {
        Tavrin::LogD("AppLovin banner DISABLED");
        return;
    }
    if (!sdkInitialized) {
        EnsureInitialized();  // The start-finished handler loads the banner.
        return;
    }
    // Created once and kept. Later calls skip this and just apply the current visibility, so
    // calling the method repeatedly is harmless.
    if (!bannerCreated) {
        // Bottom centre, not adaptive, on a transparent background; the SDK loads and refreshes it itself.
        Sdk::CreateBanner(bannerID);
        bannerCreated = true;
    }
    if (allowBannerDisplay)
        Sdk::ShowBanner(bannerID);
    else
        Sdk::HideBanner(bannerID);
}

void AppLovinMaxSetup::SetBannerDisplayAllowed(bool allowed) {
    // Remembered even when no banner exists yet. LoadBannerAd and HandleLoaded both read it, so a
    // hide requested before creation still holds for the banner made later.
    allowBannerDisplay = allowed;
    if (!bannerCreated)
        return;
    if (allowed)
        Sdk::ShowBanner(bannerID);
    else
        Sdk::HideBanner(bannerID);
}

void AppLovinMaxSetup::DestroyBannerAd() {
    if (!bannerCreated)
        return;
    Sdk::DestroyBanner(bannerID);
    // Cleared so the next load creates a new banner. The visibility wish is not reset, and the new
    // banner follows it.
    bannerCreated = false;
}

// ---- Interstitial ----

void AppLovinMaxSetup::LoadInterstitialAd() {
    if (!interstitialEnabled) {
        Tavrin::LogD("AppLovin interstitial DISABLED");
        Breadcrumb("max_interstitial_load_skipped", "reason:disabled");
        return;
    }
    // The request is not queued: it turns into a start of the SDK, whose finished handler loads an
    // interstitial by itself.
    if (!sdkInitialized) {
        Breadcrumb("max_interstitial_load_skipped", "reason:not_initialized");
        EnsureInitialized();
        return;
    }
    // One load at a time. LOADING means that an answer or a retry is still to come, and LOADED
    // means that an ad is waiting or on screen.
    if (interstitialStatus != AD_STATUS::NONE) {
        Tavrin::LogD(std::string("AppLovin interstitial already in status ") +
                     StatusName(interstitialStatus));
        Breadcrumb("max_interstitial_load_skipped",
                   fmt::format("reason:status_{0}", StatusName(interstitialStatus)));
        return;
    }
    // Status and load number change before the SDK is called, in case it answers at once. The new
    // number also disarms a retry still waiting from an earlier failure, because RetryRoutine
    // compares it with its own.
    interstitialStatus = AD_STATUS::LOADING;
    ++interstitialLoads_;
    Breadcrumb("max_interstitial_load_start",
               fmt::format("cooldown_remaining:{0:.1f}", GetInterstitialCooldownRemainingSeconds()));
    Sdk::LoadInterstitial(interstitialID);
}

bool AppLovinMaxSetup::ShowInterstitialAd(std::function<void()> onAdClosedCallback) {
    if (!interstitialEnabled) {
        Tavrin::LogD("AppLovin interstitial DISABLED");
        Breadcrumb("max_interstitial_show_skipped", "reason:disabled");
        return false;
    }
    // The SDK is not asked about readiness before it has started. Its answer decides the show, not
    // interstitialStatus, which the breadcrumb records beside it.
    const bool ready = sdkInitialized && Sdk::IsInterstitialReady(interstitialID);
    Breadcrumb("max_interstitial_show_enter",
               fmt::format(FMT_COMPILE("cooldown_remaining:{:.1f} status:{} ready:{}"),
                           GetInterstitialCooldownRemainingSeconds(), StatusName(interstitialStatus),
                           TrueFalse(ready)));
    houseInterstitial_.ForgetIfPanelGone();
    if (interstitialOnScreen_) {
        // The pending callback belongs to the ad on screen and stays with it.
        Breadcrumb("max_interstitial_show_skipped", "reason:showing");
        return false;
    }
    // Stands before the choice between the SDK's ad and the house ad, so the pause applies to
    // both.
    if (!IsInterstitialCooldownEnded()) {
        Tavrin::LogD("AppLovin interstitial in COOLDOWN period.");
        Breadcrumb("max_interstitial_show_skipped", "reason:cooldown");
        return false;
    }
    if (ready) {
        Tavrin::LogD("Showing AppLovin interstitial.");
        Breadcrumb("max_interstitial_show_native");
        // Callback and flag are stored before the show, since the SDK may raise an event from
        // inside the call. If the ad then fails to display, HandleDisplayFailed runs the callback,
        // so a caller that got true hears back in both cases.
        onInterstitialClosedCallback = std::move(onAdClosedCallback);
        interstitialOnScreen_ = true;
        Sdk::ShowInterstitial(interstitialID);
        return true;
    }
    Tavrin::LogD("AppLovin interstitial not ready.");
    Breadcrumb("max_interstitial_show_fallback_tvr");
    // No SDK ad is ready, so the house interstitial takes the callback, and its answer tells the
    // caller whether anything opened.
    return houseInterstitial_.Show(*this, std::move(onAdClosedCallback),
                                   "AppLovin house interstitial did not open.");
}

void AppLovinMaxSetup::DestroyInterstitialAd() {
    // The house interstitial's close subscription stays until its callback is delivered or the provider
    // goes: a caller waiting on it must hear of the close.
    interstitialStatus = AD_STATUS::NONE;
    // Otherwise a retry still waiting would see the status NONE it expects and load an
    // interstitial after the destroy.
    StopRetry(RetryKind::Interstitial);
}

void AppLovinMaxSetup::RunInterstitialClosedCallback() {
    // Taken out of the field before it runs. The callback can then store a new one by showing
    // another ad without losing it, and a second close event finds nothing to run. The field is
    // emptied explicitly because a moved-from function has no guaranteed state.
    std::function<void()> callback = std::move(onInterstitialClosedCallback);
    onInterstitialClosedCallback = nullptr;
    if (callback)
        callback();
}

// ---- Rewarded ----

void AppLovinMaxSetup::SetRewardedStatus(AD_STATUS newStatus) {
    // Listeners hear of changes alone; setting the same status again raises nothing.
    if (newStatus == rewardedStatus)
        return;
    rewardedStatus = newStatus;
    OnRewardedStatusChange.Raise(newStatus);
}

void AppLovinMaxSetup::LoadRewardedAd() {
    if (!rewardedEnabled) {
        Tavrin::LogD("AppLovin rewarded DISABLED");
        return;
    }
    if (!sdkInitialized) {
        EnsureInitialized();
        return;
    }
    if (rewardedStatus != AD_STATUS::NONE) {
        Tavrin::LogD(std::string("AppLovin rewarded already in status ") + StatusName(rewardedStatus));
        return;
    }
    // Must be set before the SDK call, so a second request is refused while this one runs.
    // Listeners hear of the result when HandleLoaded sets LOADED.
    rewardedStatus = AD_STATUS::LOADING;  // Directly: no event.
    ++rewardedLoads_;
    Sdk::LoadRewarded(rewardedID);
}

bool AppLovinMaxSetup::ShowRewardedAd(std::function<void()> userRewardEarnedCallback,
                                      std::function<void()> onAdClosedCallback) {
    if (!rewardedEnabled) {
        Tavrin::LogD("AppLovin rewarded DISABLED");
        return false;
    }
    if (sdkInitialized && Sdk::IsRewardedReady(rewardedID)) {
        Tavrin::LogD("Showing AppLovin rewarded.");
        // Set before the show for two reasons: listeners learn that the ad is used up, and
        // HandleHidden can later load the next one, which LoadRewardedAd refuses in any other
        // status.
        SetRewardedStatus(AD_STATUS::NONE);
        rewardedCallback = std::move(userRewardEarnedCallback);
        rewardedClosedCallback = std::move(onAdClosedCallback);
        Sdk::ShowRewarded(rewardedID);
        return true;
    }
    Tavrin::LogD("AppLovin rewarded not ready.");
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(platform::Localization::Translate("Error/rewarded_noAds", "No Ads Available"),
                            ToastMgr::MessageSeverity::WARNING);
    // Prepares an ad for the next try. If a load is already running, its status makes this call
    // return without effect.
    LoadRewardedAd();
    return false;
}

void AppLovinMaxSetup::DestroyRewardedAd() {
    // An ad that is on screen still owes its reward and its close, which is why the callbacks are
    // not dropped with the status.
    SetRewardedStatus(AD_STATUS::NONE);  // The stored callbacks stay.
    StopRetry(RetryKind::Rewarded);
}

void AppLovinMaxSetup::RunRewardedClosedCallback() {
    // Emptied before the call, as for the interstitial, so that the callback may show another
    // rewarded ad.
    std::function<void()> callback = std::move(rewardedClosedCallback);
    rewardedClosedCallback = nullptr;
    if (callback)
        callback();
}

void AppLovinMaxSetup::HandleRewardReceived() {
    // Reward and close are delivered separately. An ad closed early brings no reward event and
    // this callback does not run. HandleHidden leaves the field alone, so a reward reported after
    // the close is still paid out, until another show replaces the callback.
    std::function<void()> callback = std::move(rewardedCallback);
    rewardedCallback = nullptr;
    if (callback)
        callback();
}

// ---- The SDK's ad events ----

void AppLovinMaxSetup::HandleLoaded(Sdk::Format format) {
    switch (format) {
        case Sdk::Format::Banner:
            // The wish may have changed while the banner was loading, so it is applied again. A
            // hidden banner raises no event; when it is shown, the event carries false, meaning
            // not hidden.
            if (!allowBannerDisplay) {
                Sdk::HideBanner(bannerID);
            } else {
                Sdk::ShowBanner(bannerID);
                OnBannerVisibilityChange.Raise(false);
            }
            break;
        case Sdk::Format::Interstitial:
            interstitialStatus = AD_STATUS::LOADED;
            // A success ends the series of growing delays, so the next failure starts again from
            // the short end.
            interstitialRetryDelay = initialRetryDelay;
            // Success clears the stored no-fill count; the other two arguments have no effect
            // then.
            AdsNetworkManager::RegisterInterstitialLoadResult(true, false, true);
            Breadcrumb("max_interstitial_loaded");
            break;
        case Sdk::Format::Rewarded:
            rewardedRetryDelay = initialRetryDelay;
            // Comes after the delay is reset, because listeners run inside this call and may show
            // the ad or ask for another.
            SetRewardedStatus(AD_STATUS::LOADED);
            break;
    }
}

void AppLovinMaxSetup::HandleLoadFailed(Sdk::Format format, const Sdk::ErrorInfo& error) {
    switch (format) {
        case Sdk::Format::Banner:
            // True means hidden: without a loaded banner, listeners can give its space back.
            OnBannerVisibilityChange.Raise(true);
            Tavrin::LogE("AppLovin banner load failed: " + error.message);
            break;  // Not retried: the SDK refreshes its banner itself.
        case Sdk::Format::Interstitial:
            interstitialStatus = AD_STATUS::NONE;  // A load asked meanwhile starts at once.
            // The error code and the connection are passed on so that just a no-fill met while
            // online lengthens the run. The failure is retried in any case.
            AdsNetworkManager::RegisterInterstitialLoadResult(false, error.code == Sdk::ERROR_CODE_NO_FILL,
                                                              HasInternet());
            Breadcrumb("max_interstitial_load_failed", fmt::format("error:{0}", error.message));
            RestartRetry(RetryKind::Interstitial);
            break;
        case Sdk::Format::Rewarded:
            RestartRetry(RetryKind::Rewarded);  // The status stays LOADING until the retry.
            break;
    }
}

void AppLovinMaxSetup::HandleDisplayed(Sdk::Format format) {
    if (format == Sdk::Format::Banner)
        return;
    // Restarts the pause when the ad opens; HandleHidden does it once more at the close.
    MarkFullscreenAdShown();
    const bool interstitial = format == Sdk::Format::Interstitial;
    const std::int64_t id =
        RevenueTracker::TrackImpression("max", ToRevenueFormat(format), true, ResolveMaxCountryCode());
    if (interstitial) {
        OnInterstitialShown.Raise();
        // Kept for two later readers: the revenue handler on the SDK's thread, which attaches the
        // id to the payment, and the close, which takes it out. Hence the atomic store.
        impressionIds_->interstitial.store(id);
        Breadcrumb("max_interstitial_opened");
    } else {
        impressionIds_->rewarded.store(id);
        Breadcrumb("max_rewarded_opened");
    }
    OfflineHeavySyncTracker::RegisterAdShown();
    FirebaseMgr::Instance().LogSkanEvent_tvr(
        interstitial ? FirebaseMgr::EVENT_INTERSTITIAL_SHOWN : FirebaseMgr::EVENT_REWARDED_SHOWN,
        {{"ad_network", "max"}});
}

void AppLovinMaxSetup::HandleHidden(Sdk::Format format) {
    if (format == Sdk::Format::Banner)
        return;
    MarkFullscreenAdShown();
    if (format == Sdk::Format::Interstitial) {
        // Must come before LoadInterstitialAd below, which refuses to load while the status is
        // still LOADED from the ad just closed.
        interstitialStatus = AD_STATUS::NONE;
        Breadcrumb("max_interstitial_closed");
        // The exchange takes the id and leaves 0 in one step, so a repeated close event can't
        // close the same impression twice. A payment reported after this point is queued without
        // an id.
        RevenueTracker::CloseFullscreenImpression("max", Format::Interstitial,
                                                  impressionIds_->interstitial.exchange(0));
        // Cleared before the callback runs, so that code called from it no longer finds an ad on
        // screen. The next load has also been started by then.
        interstitialOnScreen_ = false;
        LoadInterstitialAd();
        RunInterstitialClosedCallback();
        return;
    }
    Breadcrumb("max_rewarded_closed");
    RevenueTracker::CloseFullscreenImpression("max", Format::Rewarded, impressionIds_->rewarded.exchange(0));
    // Works because ShowRewardedAd already set the status to NONE. Through the facade, the ad
    // loaded here is credited to the placement that has just been used.
    LoadRewardedAd();  // The next rewarded ad.
    RunRewardedClosedCallback();
}

void AppLovinMaxSetup::HandleDisplayFailed(Sdk::Format format, const Sdk::ErrorInfo& error) {
    if (format == Sdk::Format::Banner)
        return;
    if (format == Sdk::Format::Interstitial) {
        interstitialStatus = AD_STATUS::NONE;
        Breadcrumb("max_interstitial_open_failed", fmt::format("error:{0}", error.message));
        RevenueTracker::CloseFullscreenImpression("max", Format::Interstitial,
                                                  impressionIds_->interstitial.exchange(0));
        interstitialOnScreen_ = false;
        // A failed display waits for the retry delay, where a normal close loads at once;
        // otherwise an ad that keeps failing would cause a rapid loop. The pacing time is not
        // touched, since nothing was seen.
        RestartRetry(RetryKind::Interstitial);
        RunInterstitialClosedCallback();
        return;
    }
    Breadcrumb("max_rewarded_open_failed", fmt::format("error:{0}", error.message));
    RevenueTracker::CloseFullscreenImpression("max", Format::Rewarded, impressionIds_->rewarded.exchange(0));
    // The status is normally NONE here, left so by ShowRewardedAd, and not LOADING as after a
    // failed load. The retry notes whichever it finds.
    RestartRetry(RetryKind::Rewarded);
    rewardedCallback = nullptr;  // No reward for an ad that never showed.
    RunRewardedClosedCallback();
}

// ---- Retries ----

void AppLovinMaxSetup::StopRetry(RetryKind kind) {
    engine::RoutineHandle& handle =
        kind == RetryKind::Interstitial ? interstitialRetryCoroutine : rewardedRetryCoroutine;
    if (handle.IsRunning())
        StopRoutine(handle);
    // The handle is emptied even when the routine had already ended, so it does not keep pointing
    // to an old run.
    handle = {};
}

void AppLovinMaxSetup::RestartRetry(RetryKind kind) {
    // One retry per kind: an older one still waiting would otherwise fire as well.
    StopRetry(kind);
    const bool interstitial = kind == RetryKind::Interstitial;
    // A reference into the field, so the doubled value is kept for the next failure. Doubling
    // comes before the wait: were the initial delay 5 and the maximum 60, the waits would be 10,
    // 20, 40, 60 and then 60 again until a load succeeds.
    double& delay = interstitial ? interstitialRetryDelay : rewardedRetryDelay;
    delay = std::min(2.0 * delay, maxRetryDelay);
    Tavrin::LogD(fmt::format("Retrying AppLovin {0} load in {1} seconds.",
                             interstitial ? "interstitial" : "rewarded", delay));
    // Status and load number are noted now and compared after the wait. For a failed load that is
    // NONE for the interstitial but LOADING for the rewarded ad.
    const AD_STATUS failedStatus = interstitial ? interstitialStatus : rewardedStatus;
    const std::uint64_t serial = interstitial ? interstitialLoads_ : rewardedLoads_;
    const engine::RoutineHandle handle = StartRoutine(RetryRoutine(kind, delay, failedStatus, serial));
    if (interstitial)
        interstitialRetryCoroutine = handle;
    else
        rewardedRetryCoroutine = handle;
}

engine::Routine AppLovinMaxSetup::RetryRoutine(RetryKind kind, double delay, AD_STATUS failedStatus,
                                               std::uint64_t serial) {
    co_await engine::WaitSeconds(delay);
    // A retry answers the failure it was started for: when a load has begun since, or the status has moved
    // on, it would only start a second load.
    if (kind == RetryKind::Interstitial) {
        // The handle is emptied before the load. Should the SDK report a failure from inside that
        // call, RestartRetry would otherwise try to stop the very routine that is running.
        interstitialRetryCoroutine = {};
        // If load 4 failed and someone started load 5 during the wait, the numbers differ and this
        // retry ends without doing anything.
        if (serial == interstitialLoads_ && interstitialStatus == failedStatus) {
            interstitialStatus = AD_STATUS::NONE;
            LoadInterstitialAd();
        }
        co_return;
    }
    rewardedRetryCoroutine = {};
    if (serial == rewardedLoads_ && rewardedStatus == failedStatus) {
        // Needed because a failed rewarded load left the status at LOADING, and LoadRewardedAd
        // would turn the retry away. Set directly, so listeners are not told of a NONE that lasts
        // a moment.
        rewardedStatus = AD_STATUS::NONE;
        LoadRewardedAd();
    }
}

// ---- Paid revenue ----

void AppLovinMaxSetup::EnqueueRevenuePaidEvent(RevenueTracker::AdFormat format, double revenueUsd,
                                               std::int64_t impressionId) {
    // Called from the SDK's thread while the main thread may be emptying the queue. Just the
    // append happens here; tracking is left to the main thread.
    std::lock_guard<std::mutex> lock(sRevenueQueueLock);
    pendingRevenuePaidEvents.push_back(PendingRevenuePaidEvent{format, revenueUsd, impressionId});
}

void AppLovinMaxSetup::FlushPendingRevenuePaidEvents() {
    // Takes one record per turn until the queue is empty, in the order of arrival, including
    // records added while it runs.
    for (;;) {
        PendingRevenuePaidEvent record;
        {
            // The lock covers just the removal and is released before the record is tracked. The
            // SDK's thread is then not held up by tracking, and a sink that queues another event
            // does not deadlock on this mutex.
            std::lock_guard<std::mutex> lock(sRevenueQueueLock);
            if (pendingRevenuePaidEvents.empty())
                return;
            record = pendingRevenuePaidEvents.front();
            pendingRevenuePaidEvents.pop_front();
        }
        // A test's sink replaces the tracker entirely, so a record goes to one or the other and
        // not to both.
        if (sRevenueSink != nullptr)
            sRevenueSink("max", record.Format, record.RevenueUsd, record.ImpressionId);
        else
            RevenueTracker::TrackPaidUsd("max", record.Format, record.RevenueUsd, record.ImpressionId);
    }
}

namespace {
// Static registration lets RunState clear the stored copy, the sink and the queue, so revenue left
// from one run is not booked in the next.
const bool kRunStateRegistered = RunState::Register(&AppLovinMaxSetup::ResetForTest);
}  // namespace
