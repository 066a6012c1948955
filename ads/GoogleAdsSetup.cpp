// The ad-network provider: the three ads over the ad network SDK, their retries, the pacing, the house
// interstitial fallback and the paid-revenue queue.
#include "ads/GoogleAdsSetup.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "ads/AdsNetworkManager.h"
#include "ads/AdsSetup.h"
#include "ads/FirebaseMgr.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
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
#include "platform/MainThreadQueue.h"
#include "platform/Settings.h"

namespace {

using Sdk = platform::AdNetworkSdk;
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
    return "NONE";
}

// The impression id of one loaded full-screen ad: set on the main thread when the SDK records the
// impression, read on the SDK's thread by the paid event.
using ImpressionState = std::shared_ptr<std::atomic<std::int64_t>>;

// An ad is destroyed from the main-thread queue, never inside one of its own events, whose handler the SDK
// keeps in the ad.
void ReleaseAd(Sdk::AdId ad) {
    // Id 0 stands for no ad, so the answer of a failed load can be passed in as it is. The lambda
    // holds only the id and so does not need the provider to be alive when it runs.
    if (ad != 0)
        platform::MainThreadQueue::Post([ad] { Sdk::Destroy(ad); });
}

bool HasInternet() {
    return engine::FindObjectOfType<InternetChecker>(true) == nullptr || InternetChecker::IsConnected();
}

void Breadcrumb(const std::string& stage, const std::string& details = "") {
    AdsSetup::LogCrashlyticsAdsBreadcrumb(stage, details);
}

}  // namespace

// ---- The live copy ----

GoogleAdsSetup* GoogleAdsSetup::Instance() {
    return sInstance.Get();
}

void GoogleAdsSetup::ResetForTest() {
    sInstance.Reset();
    sRevenueSink = nullptr;
    std::lock_guard<std::mutex> lock(sRevenueQueueLock);
    pendingRevenuePaidEvents.clear();
}

// While a sink is set, FlushPendingRevenuePaidEvents hands the records to it instead of
// RevenueTracker; null brings the tracker back.
void GoogleAdsSetup::SetRevenueSinkForTest(RevenueSink sink) {
    sRevenueSink = sink;
}

void GoogleAdsSetup::Awake() {
    GoogleAdsSetup* live = sInstance.Get();
    if (live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    sInstance = this;
    bannerID = platform::Settings::GetString("adNetwork.bannerId", "");
    interstitialID = platform::Settings::GetString("adNetwork.interstitialId", "");
    rewardedID = platform::Settings::GetString("adNetwork.rewardedId", "");
    // 11 November 1978 on the local clock: the first interstitial of a launch is never paced.
    fullscreenAdShown_timestamp = platform::CivilTime{1978, 11, 11}.ToUnixMs();
    LoadParameters();
    engine::DontDestroyOnLoad(GetObject());
}

void GoogleAdsSetup::OnEnable() {
    // Removing first keeps one subscription even when OnEnable runs twice without OnDisable
    // between; the token would otherwise be overwritten and the earlier subscription could no
    // longer be removed by it.
    InternetChecker::OnStatusChange.Remove(internetToken_);
    internetToken_ = InternetChecker::OnStatusChange.Add(
        [this](bool online) { HandleInternetStatusChanged(online); }, this);
}

void GoogleAdsSetup::OnDisable() {
    InternetChecker::OnStatusChange.Remove(internetToken_);
    internetToken_ = {};
}

void GoogleAdsSetup::Update() {
    FlushPendingRevenuePaidEvents();
}

void GoogleAdsSetup::OnDestroy() {
    if (sInstance.Get() != this)
        return;  // A second copy that ended itself holds nothing.
    DestroyBannerAd();
    DestroyInterstitialAd();
    rewardedOnScreen_ = false;  // Teardown: the ad on screen goes too.
    DestroyRewardedAd();
    houseInterstitial_.Unsubscribe();
}

void GoogleAdsSetup::OnApplicationPause(bool paused) {
    LogAdmobStateBreadcrumb("admob_app_pause", std::string("paused:") + TrueFalse(paused));
}

void GoogleAdsSetup::OnApplicationFocus(bool focused) {
    LogAdmobStateBreadcrumb("admob_app_focus", std::string("focused:") + TrueFalse(focused));
}

bool GoogleAdsSetup::IsInitialized() {
    // The existence test comes first, so without a controller the answer is false whatever the
    // controller's static flag holds.
    return GoogleMobileAdsController::Instance() != nullptr && GoogleMobileAdsController::IsInitialized();
}

// ---- Settings and requests ----

void GoogleAdsSetup::LoadParameters() {
    // A format that holds an ad and is not showing it has that ad destroyed and loaded anew, so
    // its next request carries the consent valid now. A format that holds none is not loaded here.
    bannerEnabled = true;
    interstitialEnabled = true;
    rewardedEnabled = true;
    if (_bannerView != 0) {
        DestroyBannerAd();
        LoadBannerAd();
    }
    if (_interstitialAd != 0 && !interstitialOnScreen_) {
        DestroyInterstitialAd();
        LoadInterstitialAd();
    }
    if (rewardedOnScreen_)
        return;  // Its close loads the next one.
    if (_rewardedAd != 0) {
        DestroyRewardedAd();
        LoadRewardedAd();
    } else {
        // A load in flight is not cancelled: its serial is still current, so its ad is accepted
        // unless another load begins first. A retry waiting after a failed load was started under
        // LOADING and now finds another status, so it does nothing.
        SetRewardedStatus(AD_STATUS::NONE);
    }
}

// Built anew for each load, so a change of consent reaches the next request. "npa" set to "1" asks
// the ad network for non-personalised ads; without a consent controller nothing is added.
platform::AdNetworkSdk::Request GoogleAdsSetup::BuildAdRequest() {
    Sdk::Request request;
    if (GoogleMobileAdsConsentController::Instance() != nullptr &&
        !GoogleMobileAdsConsentController::GetPersonalizedAds())
        request.extras["npa"] = "1";
    return request;
}

std::string GoogleAdsSetup::WithoutAdUnitIds(std::string text) const {
    for (const std::string* id : {&bannerID, &interstitialID, &rewardedID}) {
        // An empty id has to be skipped: find matches an empty text at each position, so the
        // replacing loop below would insert without end.
        if (id->empty())
            continue;
        for (std::size_t at = text.find(*id); at != std::string::npos; at = text.find(*id, at))
            text.replace(at, id->size(), "<ad unit>");
    }
    return text;
}

// ---- Banner ----

void GoogleAdsSetup::LoadBannerAd() {
    if (!bannerEnabled) {
        Tavrin::LogD("Banner DISABLED");
        return;
    }
    // The view is made at the first load and kept, so later calls only send a new request for it.
    if (_bannerView == 0) {
        CreateBannerView();
        // Handlers go on before the load is requested, or its answer could arrive with nobody
        // listening. With no view this call returns by itself, and the test below ends the load.
        AttachBannerEvents();
        if (_bannerView == 0) {
            // Listeners get true when no banner can be shown, here and on a lost connection, and
            // false once one is shown.
            OnBannerVisibilityChange.Raise(true);
            Tavrin::LogD("Banner is NULL");
            return;
        }
    }
    Tavrin::LogD("Loading banner ad.");
    // Lets RetryRoutine see that a load has begun since its failure: when the retry recorded 3 and
    // the count is now 4, the retry does nothing.
    ++bannerLoads_;
    Sdk::LoadBanner(_bannerView, BuildAdRequest());
}

void GoogleAdsSetup::CreateBannerView() {
    Tavrin::LogD("Creating banner view");
    DestroyBannerAd();
    if (bannerID.empty()) {
        Tavrin::LogD("No AdUnit ID!");
        return;
    }
    _bannerView = Sdk::CreateBanner(bannerID);  // Made hidden at the bottom of the screen.
    Sdk::HideBanner(_bannerView);
}

void GoogleAdsSetup::AttachBannerEvents() {
    if (_bannerView == 0)
        return;
    // The SDK may call a handler after this component has gone, so the handlers that need the
    // provider hold a handle and test it, not a raw pointer. The banner id is copied so that a
    // late event of a replaced view can be told from the current one.
    const engine::Handle<GoogleAdsSetup> self(this);
    const Sdk::AdId banner = _bannerView;
    Sdk::Events events;
    events.onLoaded = [self, banner] {
        GoogleAdsSetup* provider = self.Get();
        if (provider == nullptr)
            return;
        // A successful load resets the back-off even when the view has been replaced since; the
        // rest applies only to the current view.
        provider->bannerRetryDelay = initialRetryDelay;
        if (banner != provider->_bannerView)
            return;
        // Permission is read when the banner arrives, because SetBannerDisplayAllowed may have
        // changed it during the load.
        if (provider->allowBannerDisplay) {
            Sdk::ShowBanner(banner);
            provider->OnBannerVisibilityChange.Raise(false);
        } else {
            Sdk::HideBanner(banner);
        }
        Tavrin::LogD("Banner loaded: " + provider->WithoutAdUnitIds(Sdk::ResponseInfo(banner)));
    };
    events.onLoadFailed = [self](const Sdk::AdError& error) {
        GoogleAdsSetup* provider = self.Get();
        if (provider == nullptr)
            return;
        Tavrin::LogE("Banner load failed: " + error.message);
        provider->RestartRetry(RetryKind::Banner);
    };
    // Runs off the main thread, so it touches nothing of the provider and, beyond the log line,
    // only queues a record. Banner records carry impression id 0.
    events.onPaid = [](std::int64_t micros, const std::string& currency) {  // The SDK's thread.
        Tavrin::LogD(fmt::format("Banner paid {0} {1}.", micros, currency));
        EnqueueRevenuePaidEvent(Format::Banner, micros, currency, 0);
    };
    events.onImpression = [] {
        Tavrin::LogD("Banner impression recorded.");
        RevenueTracker::TrackImpression("admob", Format::Banner, false, "");
    };
    events.onClicked = [] { Tavrin::LogD("Banner clicked."); };
    Sdk::SetEvents(banner, std::move(events));
}

void GoogleAdsSetup::SetBannerDisplayAllowed(bool allowed) {
    // Remembered even without a view, so that a banner loaded later follows it in onLoaded.
    allowBannerDisplay = allowed;
    LogAdmobStateBreadcrumb("admob_banner_display_allowed", std::string("allowed:") + TrueFalse(allowed));
    if (_bannerView == 0)
        return;
    if (allowed)
        Sdk::ShowBanner(_bannerView);
    else
        Sdk::HideBanner(_bannerView);
}

void GoogleAdsSetup::DestroyBannerAd() {
    // The view is destroyed at once, not through ReleaseAd, so this must not be reached from one
    // of the banner's own handlers. The retry is stopped even when there is no view.
    if (_bannerView != 0) {
        Tavrin::LogD("Destroying banner view.");
        Sdk::Destroy(_bannerView);
        _bannerView = 0;
    }
    StopRetry(RetryKind::Banner);
}

// ---- Interstitial loading ----

void GoogleAdsSetup::LoadInterstitialAd() {
    if (!interstitialEnabled) {
        Tavrin::LogD("Interstitial DISABLED");
        Breadcrumb("admob_interstitial_load_skipped", "reason:disabled");
        return;
    }
    // Only NONE lets a load start. LOADING covers both a request in flight and the wait for a
    // retry after a failed load, so repeated calls do not pile up requests.
    if (interstitialStatus != AD_STATUS::NONE) {
        Tavrin::LogD(std::string("Interstitial already in status ") + StatusName(interstitialStatus));
        Breadcrumb("admob_interstitial_load_skipped",
                   fmt::format("reason:status_{0}", StatusName(interstitialStatus)));
        return;
    }
    // Only the previous ad object goes: a house interstitial on screen keeps its close subscription, or
    // its caller would never hear of the close.
    DestroyInterstitialObject();
    Tavrin::LogD("Loading interstitial ad.");
    Breadcrumb("admob_interstitial_load_start",
               fmt::format("cooldown_remaining:{0:.1f}", GetInterstitialCooldownRemainingSeconds()));
    interstitialStatus = AD_STATUS::LOADING;
    // Numbers the request so that its answer can be matched. When load 5 is still out and load 6
    // has begun, the answer to 5 finds 6 here and its ad is released unused.
    const std::uint64_t serial = ++interstitialLoads_;
    const engine::Handle<GoogleAdsSetup> self(this);
    Sdk::LoadInterstitial(interstitialID, BuildAdRequest(),
                          [self, serial](Sdk::AdId ad, std::optional<Sdk::AdError> error) {
                              GoogleAdsSetup* provider = self.Get();
                              if (provider == nullptr || serial != provider->interstitialLoads_) {
                                  ReleaseAd(ad);  // Answers a load that is no longer wanted.
                                  return;
                              }
                              provider->HandleInterstitialLoaded(ad, error);
                          });
}

void GoogleAdsSetup::HandleInterstitialLoaded(Sdk::AdId ad, const std::optional<Sdk::AdError>& error) {
    // Success needs both an ad and no error; an answer with neither counts as a failure, though
    // not as no fill.
    if (ad != 0 && !error) {
        interstitialStatus = AD_STATUS::LOADED;
        interstitialRetryDelay = initialRetryDelay;
        AdsNetworkManager::RegisterInterstitialLoadResult(true, false, true);
        Tavrin::LogD("Interstitial loaded: " + WithoutAdUnitIds(Sdk::ResponseInfo(ad)));
        Breadcrumb("admob_interstitial_loaded");
        _interstitialAd = ad;
        AttachInterstitialEvents(ad);
        return;
    }
    const bool isNoFill = error.has_value() && error->code == ADMOB_ERROR_NO_FILL;
    AdsNetworkManager::RegisterInterstitialLoadResult(false, isNoFill, HasInternet());
    const std::string text = error ? error->message : std::string("no ad");
    Tavrin::LogE("Interstitial load failed: " + text);
    Breadcrumb("admob_interstitial_load_failed", fmt::format("error:{0}", text));
    RestartRetry(RetryKind::Interstitial);  // The status stays LOADING until the retry.
}

void GoogleAdsSetup::AttachInterstitialEvents(Sdk::AdId ad) {
    const engine::Handle<GoogleAdsSetup> self(this);
    // Shared by the handlers of this one ad. It holds 0 until the impression is recorded, so a
    // payment reported before that is queued with impression id 0.
    const ImpressionState impression = std::make_shared<std::atomic<std::int64_t>>(0);
    Sdk::Events events;
    events.onPaid = [impression](std::int64_t micros, const std::string& currency) {  // The SDK's thread.
        Tavrin::LogD(fmt::format("Interstitial paid {0} {1}.", micros, currency));
        EnqueueRevenuePaidEvent(Format::Interstitial, micros, currency, impression->load());
    };
    events.onImpression = [impression] {
        Tavrin::LogD("Interstitial impression recorded.");
        impression->store(RevenueTracker::TrackImpression("admob", Format::Interstitial, true, ""));
    };
    events.onClicked = [] { Tavrin::LogD("Interstitial clicked."); };
    events.onOpened = [self] {
        GoogleAdsSetup* provider = self.Get();
        if (provider == nullptr)
            return;
        // The pacing clock is set at the opening and again at the close, so the pause is counted
        // from the moment the user leaves the ad.
        provider->MarkFullscreenAdShown();
        provider->OnInterstitialShown.Raise();
        Tavrin::LogD("Interstitial full screen content opened.");
        Breadcrumb("admob_interstitial_opened");
        OfflineHeavySyncTracker::RegisterAdShown();
        // An always-on event: it goes out whenever the services are ready, even with the analytics
        // switch off.
        FirebaseMgr::Instance().LogSkanEvent_tvr(FirebaseMgr::EVENT_INTERSTITIAL_SHOWN,
                                                 {{"ad_network", "admob"}});
    };
    events.onClosed = [self, impression] {
        if (GoogleAdsSetup* provider = self.Get())
            provider->HandleInterstitialClosed(impression->load());
    };
    events.onFailedToOpen = [self, impression](const Sdk::AdError& error) {
        if (GoogleAdsSetup* provider = self.Get())
            provider->HandleInterstitialFailedToOpen(impression->load(), error);
    };
    Sdk::SetEvents(ad, std::move(events));
}

// Status and on-screen flag are cleared before LoadInterstitialAd, which would otherwise discard
// the call or keep the shown ad. That load releases the shown ad through the main-thread queue, as
// this runs inside one of its events. The caller's callback comes last, when the next load has
// already been asked for.
void GoogleAdsSetup::HandleInterstitialClosed(std::int64_t impressionId) {
    MarkFullscreenAdShown();
    interstitialStatus = AD_STATUS::NONE;
    Tavrin::LogD("Interstitial full screen content closed.");
    Breadcrumb("admob_interstitial_closed");
    RevenueTracker::CloseFullscreenImpression("admob", Format::Interstitial, impressionId);
    interstitialOnScreen_ = false;
    LoadInterstitialAd();
    RunInterstitialClosedCallback();
}

// ShowInterstitialAd has already returned true, so the caller is still told through its callback
// that the ad is over. The next load waits for the retry instead of starting at once, and the
// failed ad is kept until a new load releases it.
void GoogleAdsSetup::HandleInterstitialFailedToOpen(std::int64_t impressionId, const Sdk::AdError& error) {
    interstitialStatus = AD_STATUS::NONE;  // The pacing clock is not touched.
    Tavrin::LogE("Interstitial failed to open full screen content: " + error.message);
    Breadcrumb("admob_interstitial_open_failed", fmt::format("error:{0}", error.message));
    RevenueTracker::CloseFullscreenImpression("admob", Format::Interstitial, impressionId);
    interstitialOnScreen_ = false;
    RestartRetry(RetryKind::Interstitial);
    RunInterstitialClosedCallback();
}

void GoogleAdsSetup::RunInterstitialClosedCallback() {
    // Moved out and cleared before the call, because the callback may itself show an ad and store
    // a new callback, which clearing afterwards would wipe.
    std::function<void()> callback = std::move(_onInterstitialClosedCallback);
    _onInterstitialClosedCallback = nullptr;
    if (callback)
        callback();
}

void GoogleAdsSetup::DestroyInterstitialObject() {
    if (interstitialOnScreen_ && !houseInterstitial_.IsPending()) {
        // The network's ad on screen keeps its object, or its close (and the caller's callback) would be
        // lost; its close loads the next one.
        StopRetry(RetryKind::Interstitial);
        return;
    }
    if (_interstitialAd != 0) {
        Tavrin::LogD("Destroying interstitial.");
        ReleaseAd(_interstitialAd);
        _interstitialAd = 0;
    }
    // Without this a following LoadInterstitialAd would take the old status for a load or an ad
    // still present and discard itself.
    interstitialStatus = AD_STATUS::NONE;
    StopRetry(RetryKind::Interstitial);
}

void GoogleAdsSetup::DestroyInterstitialAd() {
    // The house interstitial's close subscription stays until its callback is delivered or the provider
    // goes: a caller waiting on it must hear of the close.
    DestroyInterstitialObject();
}

// ---- Interstitial showing and pacing ----

double GoogleAdsSetup::SecondsSinceFullscreenAd() const {
    // Both this value and the stored time are local wall-clock milliseconds, and they have to stay
    // on the same base, or the time zone's offset would enter the result. A difference of 45500
    // gives 45.5 seconds.
    const std::int64_t now = platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs());
    return static_cast<double>(now - fullscreenAdShown_timestamp) / 1000.0;
}

void GoogleAdsSetup::MarkFullscreenAdShown() {
    fullscreenAdShown_timestamp =
        platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs());
}

bool GoogleAdsSetup::IsInterstitialCooldownEnded() {
    const double seconds = SecondsSinceFullscreenAd();
    Tavrin::LogD(fmt::format(FMT_COMPILE("Interstitial Cooldown: {}"), seconds));
    return seconds >= INTERSTITIAL_COOLDOWN;
}

double GoogleAdsSetup::GetInterstitialCooldownRemainingSeconds() const {
    // Cut off at zero: before the first ad of a launch the stored time lies decades back and the
    // bare difference would be hugely negative.
    return std::max(0.0, INTERSTITIAL_COOLDOWN - SecondsSinceFullscreenAd());
}

bool GoogleAdsSetup::IsInterstitialReady() const {
    return _interstitialAd != 0 && Sdk::CanShowAd(_interstitialAd);
}

// The disabled, showing and cooldown exits return false without storing or running the callback,
// so the caller has to carry on by itself. When the network's ad is shown, true comes back at once
// and the callback follows at the close or at a failed opening.
bool GoogleAdsSetup::ShowInterstitialAd(std::function<void()> onAdClosedCallback) {
    if (!interstitialEnabled) {
        Tavrin::LogD("Interstitial DISABLED");
        Breadcrumb("admob_interstitial_show_skipped", "reason:disabled");
        return false;
    }
    const bool ready = IsInterstitialReady();
    Breadcrumb("admob_interstitial_show_enter",
               fmt::format(FMT_COMPILE("cooldown_remaining:{:.1f} status:{} ready:{}"),
                           GetInterstitialCooldownRemainingSeconds(), StatusName(interstitialStatus),
                           TrueFalse(ready)));
    houseInterstitial_.ForgetIfPanelGone();
    if (interstitialOnScreen_) {
        // The pending callback belongs to the ad on screen and stays with it.
        Breadcrumb("admob_interstitial_show_skipped", "reason:showing");
        return false;
    }
    if (!IsInterstitialCooldownEnded()) {
        Tavrin::LogD("Interstitial in COOLDOWN period.");
        Breadcrumb("admob_interstitial_show_skipped", "reason:cooldown");
        return false;
    }
    if (ready) {
        Tavrin::LogD("Showing interstitial ad.");
        Breadcrumb("admob_interstitial_show_native");
        // Callback and flag are in place before Show, since the handlers that use them may run as
        // soon as the SDK takes over.
        _onInterstitialClosedCallback = std::move(onAdClosedCallback);
        interstitialOnScreen_ = true;
        Sdk::Show(_interstitialAd);
        return true;
    }
    Tavrin::LogD("Interstitial ad not ready.");
    Breadcrumb("admob_interstitial_show_fallback_tvr");
    // Reached only after the pacing test, so the house interstitial waits out the same cooldown as
    // the network's ads.
    return houseInterstitial_.Show(*this, std::move(onAdClosedCallback), "House interstitial did not open.");
}

// ---- Rewarded ads ----

void GoogleAdsSetup::SetRewardedStatus(AD_STATUS newStatus) {
    if (newStatus == rewardedStatus)
        return;
    rewardedStatus = newStatus;
    OnRewardedStatusChange.Raise(newStatus);
    Tavrin::LogD(std::string("Rewarded Ad status:") + StatusName(newStatus));
}

void GoogleAdsSetup::LoadRewardedAd() {
    if (!rewardedEnabled) {
        Tavrin::LogD("Rewarded DISABLED");
        return;
    }
    if (rewardedOnScreen_) {
        Tavrin::LogD("Rewarded Ad on screen. Load call deferred to its close");
        return;
    }
    if (rewardedStatus != AD_STATUS::NONE) {
        Tavrin::LogD(std::string("Rewarded Ad already in status ") + StatusName(rewardedStatus) +
                     ". Load call discarded");
        return;
    }
    DestroyRewardedAd();
    Tavrin::LogD("Rewarded Ad Load called");
    // Set directly, not through SetRewardedStatus: listeners are not told of the loading and next
    // hear of LOADED or NONE.
    rewardedStatus = AD_STATUS::LOADING;
    const std::uint64_t serial = ++rewardedLoads_;
    const engine::Handle<GoogleAdsSetup> self(this);
    Sdk::LoadRewarded(rewardedID, BuildAdRequest(),
                      [self, serial](Sdk::AdId ad, std::optional<Sdk::AdError> error) {
                          GoogleAdsSetup* provider = self.Get();
                          if (provider == nullptr || serial != provider->rewardedLoads_) {
                              ReleaseAd(ad);
                              return;
                          }
                          provider->HandleRewardedLoaded(ad, error);
                      });
}

void GoogleAdsSetup::HandleRewardedLoaded(Sdk::AdId ad, const std::optional<Sdk::AdError>& error) {
    if (ad != 0 && !error) {
        rewardedRetryDelay = initialRetryDelay;
        Tavrin::LogD("Rewarded ad loaded: " + WithoutAdUnitIds(Sdk::ResponseInfo(ad)));
        // Ad and handlers are in place before LOADED is announced, because a listener may show the
        // ad straight away.
        _rewardedAd = ad;
        AttachRewardedEvents(ad);
        SetRewardedStatus(AD_STATUS::LOADED);
        return;
    }
    Tavrin::LogE("Rewarded ad failed to load: " + (error ? error->message : std::string("no ad")));
    RestartRetry(RetryKind::Rewarded);  // The status stays LOADING until the retry.
}

bool GoogleAdsSetup::ShowRewardedAd(std::function<void()> userRewardEarnedCallback,
                                    std::function<void()> onAdClosedCallback) {
    Tavrin::LogD("Rewarded Ad Show called");
    if (!rewardedEnabled) {
        Tavrin::LogD("Rewarded Ad DISABLED");
        return false;
    }
    if (!rewardedOnScreen_ && _rewardedAd != 0 && Sdk::CanShowAd(_rewardedAd)) {
        Tavrin::LogD("Rewarded Ad Show succeded");
        SetRewardedStatus(AD_STATUS::NONE);
        _onRewardedClosedCallback = std::move(onAdClosedCallback);
        rewardedOnScreen_ = true;
        // The reward callback lives in the closure given to the SDK, apart from the close callback
        // in the member, so the two arrive separately. It holds no handle to the provider, and the
        // reward's amount is not used.
        Sdk::Show(_rewardedAd, [earned = std::move(userRewardEarnedCallback)](const Sdk::Reward&) {
            if (earned)
                earned();
        });
        return true;
    }
    Tavrin::LogD("Rewarded Ad not ready");
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(platform::Localization::Translate("Error/rewarded_noAds", "No Ads Available"),
                            ToastMgr::MessageSeverity::WARNING);
    LoadRewardedAd();
    return false;
}

void GoogleAdsSetup::AttachRewardedEvents(Sdk::AdId ad) {
    const engine::Handle<GoogleAdsSetup> self(this);
    const ImpressionState impression = std::make_shared<std::atomic<std::int64_t>>(0);
    Sdk::Events events;
    events.onPaid = [impression](std::int64_t micros, const std::string& currency) {  // The SDK's thread.
        Tavrin::LogD(fmt::format("Rewarded paid {0} {1}.", micros, currency));
        EnqueueRevenuePaidEvent(Format::Rewarded, micros, currency, impression->load());
    };
    events.onImpression = [impression] {
        Tavrin::LogD("Rewarded impression recorded.");
        impression->store(RevenueTracker::TrackImpression("admob", Format::Rewarded, true, ""));
    };
    events.onClicked = [] { Tavrin::LogD("Rewarded clicked."); };
    events.onOpened = [self] {
        GoogleAdsSetup* provider = self.Get();
        if (provider == nullptr)
            return;
        provider->MarkFullscreenAdShown();
        Tavrin::LogD("Rewarded full screen content opened.");
        Breadcrumb("admob_rewarded_opened");
        OfflineHeavySyncTracker::RegisterAdShown();
        FirebaseMgr::Instance().LogSkanEvent_tvr(FirebaseMgr::EVENT_REWARDED_SHOWN,
                                                 {{"ad_network", "admob"}});
    };
    events.onClosed = [self, impression] {
        if (GoogleAdsSetup* provider = self.Get())
            provider->HandleRewardedClosed(impression->load());
    };
    events.onFailedToOpen = [self, impression](const Sdk::AdError& error) {
        if (GoogleAdsSetup* provider = self.Get())
            provider->HandleRewardedFailedToOpen(impression->load(), error);
    };
    Sdk::SetEvents(ad, std::move(events));
}

void GoogleAdsSetup::HandleRewardedClosed(std::int64_t impressionId) {
    MarkFullscreenAdShown();
    Tavrin::LogD("Rewarded full screen content closed.");
    Breadcrumb("admob_rewarded_closed");
    RevenueTracker::CloseFullscreenImpression("admob", Format::Rewarded, impressionId);
    // Has to be taken out before LoadRewardedAd, whose DestroyRewardedAd clears the member; the
    // callback would be lost otherwise.
    std::function<void()> callback = std::move(_onRewardedClosedCallback);
    _onRewardedClosedCallback = nullptr;
    rewardedOnScreen_ = false;
    rewardedStatus = AD_STATUS::NONE;  // Set at the show; a load asked meanwhile waited for this close.
    LoadRewardedAd();
    if (callback)
        callback();
}

// The status has been NONE since the show, and the pacing clock is not set here. The failed ad
// stays in _rewardedAd until a later load releases it; the callback runs so that the caller is not
// left waiting.
void GoogleAdsSetup::HandleRewardedFailedToOpen(std::int64_t impressionId, const Sdk::AdError& error) {
    Tavrin::LogE("Rewarded failed to open full screen content: " + error.message);
    Breadcrumb("admob_rewarded_open_failed", fmt::format("error:{0}", error.message));
    RevenueTracker::CloseFullscreenImpression("admob", Format::Rewarded, impressionId);
    rewardedOnScreen_ = false;
    RestartRetry(RetryKind::Rewarded);
    std::function<void()> callback = std::move(_onRewardedClosedCallback);
    _onRewardedClosedCallback = nullptr;
    if (callback)
        callback();
}

void GoogleAdsSetup::DestroyRewardedAd() {
    if (rewardedOnScreen_) {
        // The ad on screen and its close callback stay until it closes.
        SetRewardedStatus(AD_STATUS::NONE);
        StopRetry(RetryKind::Rewarded);
        return;
    }
    if (_rewardedAd != 0) {
        Tavrin::LogD("Destroying rewarded Ad.");
        ReleaseAd(_rewardedAd);
        _rewardedAd = 0;
    }
    SetRewardedStatus(AD_STATUS::NONE);
    // Reached only with no ad on screen, when no close is left to deliver it.
    _onRewardedClosedCallback = nullptr;
    StopRetry(RetryKind::Rewarded);
}

// ---- Retries ----

void GoogleAdsSetup::StopRetry(RetryKind kind) {
    engine::RoutineHandle& handle = kind == RetryKind::Banner         ? bannerRetryCoroutine
                                    : kind == RetryKind::Interstitial ? interstitialRetryCoroutine
                                                                      : rewardedRetryCoroutine;
    if (handle.IsRunning())
        StopRoutine(handle);
    handle = {};
}

void GoogleAdsSetup::RestartRetry(RetryKind kind) {
    StopRetry(kind);
    double& delay = kind == RetryKind::Banner         ? bannerRetryDelay
                    : kind == RetryKind::Interstitial ? interstitialRetryDelay
                                                      : rewardedRetryDelay;
    // Doubled before the wait and kept for the next failure: a stored 4 seconds gives a wait of 8,
    // then 16, as far as maxRetryDelay allows. A successful load puts it back to
    // initialRetryDelay, so the first wait after that is twice the initial value, within the same
    // cap.
    delay = std::min(2.0 * delay, maxRetryDelay);
    const char* name = kind == RetryKind::Banner         ? "banner"
                       : kind == RetryKind::Interstitial ? "interstitial"
                                                         : "rewarded";
    Tavrin::LogD(fmt::format("Retrying {0} load in {1} seconds.", name, delay));
    // Recorded for comparison after the wait: LOADING after a failed load, NONE after a failed
    // opening. The banner has no status, and RetryRoutine ignores this value for it.
    const AD_STATUS failedStatus = kind == RetryKind::Interstitial ? interstitialStatus
                                   : kind == RetryKind::Rewarded   ? rewardedStatus
                                                                   : AD_STATUS::NONE;
    const std::uint64_t serial = kind == RetryKind::Banner         ? bannerLoads_
                                 : kind == RetryKind::Interstitial ? interstitialLoads_
                                                                   : rewardedLoads_;
    engine::RoutineHandle handle = StartRoutine(RetryRoutine(kind, delay, failedStatus, serial));
    if (kind == RetryKind::Banner)
        bannerRetryCoroutine = handle;
    else if (kind == RetryKind::Interstitial)
        interstitialRetryCoroutine = handle;
    else
        rewardedRetryCoroutine = handle;
}

// Arguments come by value because the routine outlives the call that started it, and the serial
// and status must stay as they were at the failure.
engine::Routine GoogleAdsSetup::RetryRoutine(RetryKind kind, double delay, AD_STATUS failedStatus,
                                             std::uint64_t serial) {
    co_await engine::WaitSeconds(delay);
    // A retry answers the failure it was started for: when a load has begun since, or the status has moved
    // on, it would only destroy a fresh ad or start a second load.
    switch (kind) {
        case RetryKind::Banner:
            bannerRetryCoroutine = {};
            // The banner retry also needs the view to exist still: with _bannerView at 0,
            // LoadBannerAd would create a new one in place of the one destroyed.
            if (serial == bannerLoads_ && _bannerView != 0)
                LoadBannerAd();
            break;
        case RetryKind::Interstitial:
            // Cleared first, because LoadInterstitialAd reaches StopRetry, which would otherwise
            // find this very routine running and stop it.
            interstitialRetryCoroutine = {};
            if (serial == interstitialLoads_ && interstitialStatus == failedStatus) {
                interstitialStatus = AD_STATUS::NONE;
                LoadInterstitialAd();
            }
            break;
        case RetryKind::Rewarded:
            rewardedRetryCoroutine = {};
            // After a failed opening the recorded status is NONE, and NONE is also the status
            // while an ad is on screen, so the flag has to be tested as well.
            if (serial == rewardedLoads_ && rewardedStatus == failedStatus && !rewardedOnScreen_) {
                rewardedStatus = AD_STATUS::NONE;
                LoadRewardedAd();
            }
            break;
    }
}

// ---- Paid revenue ----

void GoogleAdsSetup::EnqueueRevenuePaidEvent(RevenueTracker::AdFormat format, std::int64_t revenueMicros,
                                             const std::string& currencyCode, std::int64_t impressionId) {
    // Called on the SDK's thread, so the lock is held just for the append. The amount stays in
    // millionths of the currency unit: 2500 means 0.0025.
    std::lock_guard<std::mutex> lock(sRevenueQueueLock);
    pendingRevenuePaidEvents.push_back(
        PendingRevenuePaidEvent{format, revenueMicros, currencyCode, impressionId});
}

void GoogleAdsSetup::FlushPendingRevenuePaidEvents() {
    for (;;) {
        PendingRevenuePaidEvent record;
        {
            // The lock ends with this block, before the tracker is called: tracking then does not
            // hold up the SDK's thread, and a call that queued a record from inside would not
            // deadlock.
            std::lock_guard<std::mutex> lock(sRevenueQueueLock);
            if (pendingRevenuePaidEvents.empty())
                return;
            record = std::move(pendingRevenuePaidEvents.front());
            pendingRevenuePaidEvents.pop_front();
        }
        if (sRevenueSink != nullptr)
            sRevenueSink("admob", record.Format, record.RevenueMicros, record.CurrencyCode,
                         record.ImpressionId);
        else
            RevenueTracker::TrackPaidMicros("admob", record.Format, record.RevenueMicros, record.CurrencyCode,
                                            record.ImpressionId);
    }
}

// ---- Connectivity and diagnostics ----

void GoogleAdsSetup::HandleInternetStatusChanged(bool isOnline) {
    LogAdmobStateBreadcrumb("admob_internet_status", std::string("online:") + TrueFalse(isOnline));
    if (isOnline && !IsInitialized()) {
        if (GoogleMobileAdsController* controller = GoogleMobileAdsController::Instance())
            controller->EnsureInitialization();
    } else if (isOnline) {
        // The banner gets a new request. A full-screen ad that is loaded discards the call by its
        // status, so the next two matter for an ad left after a failed opening, which is then
        // replaced without waiting for the retry. A failed load holds no ad and is left to its
        // retry.
        if (_bannerView != 0)
            LoadBannerAd();
        if (_interstitialAd != 0)
            LoadInterstitialAd();
        if (_rewardedAd != 0)
            LoadRewardedAd();
    } else if (allowBannerDisplay) {
        OnBannerVisibilityChange.Raise(true);
    }
    Tavrin::LogD("Internet", std::string("New status, Internet available: ") + TrueFalse(isOnline));
}

// Puts the ad state first and the caller's details after it, as in "rewarded_status:NONE
// paused:True". A formatting failure ends here, so that callers such as the pause and connectivity
// handlers go on.
void GoogleAdsSetup::LogAdmobStateBreadcrumb(const std::string& stage, const std::string& details) {
    std::string text;
    try {
        text = fmt::format(
            "admob_state initialized:{0} banner_enabled:{1} banner_view:{2} banner_allowed:{3} "
            "interstitial_enabled:{4} interstitial_status:{5} interstitial_ready:{6} rewarded_enabled:{7} "
            "rewarded_status:{8}",
            TrueFalse(IsInitialized()), TrueFalse(bannerEnabled), TrueFalse(_bannerView != 0),
            TrueFalse(allowBannerDisplay), TrueFalse(interstitialEnabled), StatusName(interstitialStatus),
            TrueFalse(IsInterstitialReady()), TrueFalse(rewardedEnabled), StatusName(rewardedStatus));
        if (!details.empty())
            text += " " + details;
    } catch (...) {
        return;  // A breadcrumb is not worth a failure.
    }
    Breadcrumb(stage, text);
}

namespace {
const bool kRunStateRegistered = RunState::Register(&GoogleAdsSetup::ResetForTest);
}  // namespace
