// The ad network SDK stand-in: ads held by id, answers through the main-thread queue, paid events on the
// SDK's thread.
#include "platform/AdNetworkSdk.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/SdkThread.h"
#include "platform/Settings.h"

namespace platform {
namespace {

// One ad as the SDK holds it, from creation or a successful full-screen load until Destroy. The
// map in State owns it, and everything else refers to it by id, because a queued answer can
// outlive it.
struct Ad {
    AdNetworkSdk::Format format = AdNetworkSdk::Format::Banner;
    std::string adUnitId;
    AdNetworkSdk::Events events;
    bool loaded = false;
    bool visible = false;  // Banners.
    bool shown = false;    // Full-screen ads: an ad shows once.
};

// All the SDK's data, in one struct so that ResetForTest can restore every default with a single
// assignment. It has no lock: the tasks posted to the callback thread work on copies and do not
// touch it.
struct State {
    bool initialized = false;
    bool eventsOnMainThread = false;
    std::vector<std::string> testDeviceIds;
    std::map<AdNetworkSdk::AdId, Ad> ads;
    // Starts at 1, so 0 is free to mean "no ad" in a failed full-screen load.
    AdNetworkSdk::AdId nextId = 1;
    long long loads = 0;  // For the fill rate.
    // The full-screen ad on screen, at most one. Set by Show, cleared by CloseFullScreenAd or by
    // Destroy of that ad.
    std::optional<AdNetworkSdk::AdId> showing;
    std::function<void(const AdNetworkSdk::Reward&)> onReward;
    std::vector<AdNetworkSdk::LoadRecord> loadRecords;
    int initializeCalls = 0;
    int shows = 0;
};

State& S() {
    static State state;
    return state;
}

SdkThread& CallbackThread() {
    static SdkThread thread("AdNetworkSdk");
    return thread;
}

// The pointer stays good while other ads are added or removed, since map nodes do not move, but it
// dies when this id is erased. Look it up again in queued work instead of capturing it.
Ad* Find(AdNetworkSdk::AdId id) {
    auto it = S().ads.find(id);
    return it == S().ads.end() ? nullptr : &it->second;
}

// Runs an event of the ad on the main thread later, unless the ad was destroyed meanwhile.
template <class Pick>
void Deliver(AdNetworkSdk::AdId id, Pick pick, long long delayMs = 0) {
    // The lambda captures the id and finds the ad when it runs, so an ad destroyed in between is
    // skipped and its pick is not called.
    MainThreadQueue::PostAfter(delayMs, [id, pick] {
        if (Ad* ad = Find(id))
            pick(*ad);
    });
}

// The fill rate as a steady share of the loads: of every 100 loads, fillRate find an ad.
bool NextLoadFills() {
    const long long rate = std::clamp<long long>(Settings::GetInt("adNetwork.fillRate", 100), 0, 100);
    const long long n = S().loads++;
    // Fills when the running total of filled loads steps up by one. With a rate of 30, n = 2 gives
    // 90/100 = 0 against 60/100 = 0, no fill; n = 3 gives 120/100 = 1 against 90/100 = 0, a fill.
    // A rate of 0 gives no fills and 100 fills each load.
    return (n + 1) * rate / 100 > n * rate / 100;
}

std::optional<AdNetworkSdk::AdError> NextLoadError() {
    const std::string error = Settings::GetString("adNetwork.loadError", "");
    // A forced error comes first and returns before the load is counted, so it does not shift the
    // fill pattern.
    if (!error.empty())
        return AdNetworkSdk::AdError{0, error};
    if (!NextLoadFills())
        return AdNetworkSdk::AdError{AdNetworkSdk::ERROR_CODE_NO_FILL, "No fill."};
    return std::nullopt;
}

// The outcome is decided at the call, but the ad only becomes loaded when the delayed task runs.
// On an error no ad is created and the completion gets id 0.
void LoadFullScreen(AdNetworkSdk::Format format, const std::string& adUnitId,
                    const AdNetworkSdk::Request& request, AdNetworkSdk::LoadCompletion done) {
    S().loadRecords.push_back({format, adUnitId, request.extras});
    const std::optional<AdNetworkSdk::AdError> error = NextLoadError();
    AdNetworkSdk::AdId id = 0;
    if (!error) {
        id = S().nextId++;
        S().ads[id] = Ad{format, adUnitId, {}, false, false, false};
    }
    MainThreadQueue::PostAfter(Settings::GetInt("adNetwork.loadDelayMs", 0), [id, error, done] {
        if (Ad* ad = Find(id))
            ad->loaded = true;
        // Not sent through Deliver, because a failed load has no ad to find and its caller must
        // still get an answer.
        if (done)
            done(error ? 0 : id, error);
    });
}

}  // namespace

void AdNetworkSdk::Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> onComplete) {
    ++S().initializeCalls;
    const bool withStatus = Settings::GetString("adNetwork.initStatus", "ok") != "none";
    MainThreadQueue::Post([withStatus, onComplete] {
        // Set in the queued task, so IsInitialized stays false until the main queue has run, and
        // also when the setting is "none".
        S().initialized = withStatus;
        if (!onComplete)
            return;
        if (withStatus)
            onComplete(std::vector<AdapterStatus>{{"AdNetworkSdk", "Ready"}});
        else
            onComplete(std::nullopt);
    });
}

void AdNetworkSdk::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    S().eventsOnMainThread = onMainThread;
}

void AdNetworkSdk::SetTestDeviceIds(std::vector<std::string> ids) {
    S().testDeviceIds = std::move(ids);
}

bool AdNetworkSdk::IsInitialized() {
    return S().initialized;
}

AdNetworkSdk::AdId AdNetworkSdk::CreateBanner(const std::string& adUnitId) {
    const AdId id = S().nextId++;
    S().ads[id] = Ad{Format::Banner, adUnitId, {}, false, false, false};
    return id;
}

// Can be called repeatedly on one banner; each call is recorded and draws its own result. A failed
// load leaves the loaded flag as it was, so a banner filled earlier still counts as loaded.
void AdNetworkSdk::LoadBanner(AdId banner, const Request& request) {
    Ad* ad = Find(banner);
    if (ad == nullptr || ad->format != Format::Banner)
        return;
    S().loadRecords.push_back({Format::Banner, ad->adUnitId, request.extras});
    const std::optional<AdError> error = NextLoadError();
    const std::string currency = Settings::GetString("adNetwork.paidCurrency", "USD");
    const std::int64_t micros = Settings::GetInt("adNetwork.paidMicros", 1500);
    Deliver(
        banner,
        [error, micros, currency](Ad& loadedAd) {
            if (error) {
                if (loadedAd.events.onLoadFailed)
                    loadedAd.events.onLoadFailed(*error);
                return;
            }
            loadedAd.loaded = true;
            if (loadedAd.events.onLoaded)
                loadedAd.events.onLoaded();
            if (loadedAd.events.onImpression)
                loadedAd.events.onImpression();
            // The handler is copied out of the ad, so the callback thread can call it even if the
            // main thread destroys the ad first.
            if (auto paid = loadedAd.events.onPaid)
                CallbackThread().Post([paid, micros, currency] { paid(micros, currency); });
        },
        Settings::GetInt("adNetwork.loadDelayMs", 0));
}

void AdNetworkSdk::ShowBanner(AdId banner) {
    if (Ad* ad = Find(banner))
        ad->visible = true;
}

void AdNetworkSdk::HideBanner(AdId banner) {
    if (Ad* ad = Find(banner))
        ad->visible = false;
}

bool AdNetworkSdk::IsBannerVisible(AdId banner) {
    const Ad* ad = Find(banner);
    // ShowBanner may come before the load has finished; the banner then counts as visible once it
    // is loaded.
    return ad != nullptr && ad->visible && ad->loaded;
}

void AdNetworkSdk::SetEvents(AdId id, Events events) {
    // Replaces the whole set. Handlers are read at delivery, so those set after a load call but
    // before its answer still get that answer.
    if (Ad* ad = Find(id))
        ad->events = std::move(events);
}

void AdNetworkSdk::LoadInterstitial(const std::string& adUnitId, const Request& request,
                                    LoadCompletion done) {
    LoadFullScreen(Format::Interstitial, adUnitId, request, std::move(done));
}

void AdNetworkSdk::LoadRewarded(const std::string& adUnitId, const Request& request, LoadCompletion done) {
    LoadFullScreen(Format::Rewarded, adUnitId, request, std::move(done));
}

bool AdNetworkSdk::CanShowAd(AdId id) {
    const Ad* ad = Find(id);
    return ad != nullptr && ad->format != Format::Banner && ad->loaded && !ad->shown && !S().showing;
}

void AdNetworkSdk::Show(AdId id, std::function<void(const Reward&)> onReward) {
    Ad* ad = Find(id);
    if (ad == nullptr || ad->format == Format::Banner)
        return;
    ++S().shows;
    const std::string showError = Settings::GetString("adNetwork.showError", "");
    // A refused show changes neither the ad nor the one on screen, and its onReward is dropped.
    if (!showError.empty() || ad->shown || S().showing) {
        const AdError error{0, showError.empty() ? "The ad has already been shown." : showError};
        Deliver(id, [error](Ad& failed) {
            if (failed.events.onFailedToOpen)
                failed.events.onFailedToOpen(error);
        });
        return;
    }
    // Marked at once, not when onOpened is delivered, so a second Show before the queue runs is
    // already refused.
    ad->shown = true;
    S().showing = id;
    S().onReward = std::move(onReward);
    const std::string currency = Settings::GetString("adNetwork.paidCurrency", "USD");
    const std::int64_t micros = Settings::GetInt("adNetwork.paidMicros", 1500);
    Deliver(id, [micros, currency](Ad& opened) {
        if (opened.events.onOpened)
            opened.events.onOpened();
        if (opened.events.onImpression)
            opened.events.onImpression();
        if (auto paid = opened.events.onPaid)
            CallbackThread().Post([paid, micros, currency] { paid(micros, currency); });
    });
}

void AdNetworkSdk::Destroy(AdId id) {
    // Frees the screen for another ad; without this, CanShowAd would stay false for the others.
    // Events still queued for the id are dropped.
    if (S().showing == id)
        S().showing.reset();
    S().ads.erase(id);
}

std::string AdNetworkSdk::ResponseInfo(AdId id) {
    const Ad* ad = Find(id);
    return ad == nullptr ? "null" : "{ adUnitId: " + ad->adUnitId + ", adapter: AdNetworkSdk }";
}

bool AdNetworkSdk::IsFullScreenAdShowing() {
    return S().showing.has_value();
}

std::optional<AdNetworkSdk::Format> AdNetworkSdk::ShowingFormat() {
    if (!S().showing)
        return std::nullopt;
    const Ad* ad = Find(*S().showing);
    return ad == nullptr ? std::nullopt : std::optional<Format>(ad->format);
}

void AdNetworkSdk::CloseFullScreenAd() {
    if (!S().showing)
        return;
    const AdId id = *S().showing;
    // Cleared before the events go out, so an onClosed handler can already show the next ad.
    S().showing.reset();
    const bool earned = Settings::GetString("adNetwork.rewardEarned", "true") != "false";
    auto onReward = std::move(S().onReward);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    S().onReward = nullptr;
    Deliver(id, [earned, onReward](Ad& closed) {
        // The reward comes before onClosed, so a close handler can already see whether it was
        // earned.
        if (closed.format == Format::Rewarded && earned && onReward)
            onReward(Reward{});
        if (closed.events.onClosed)
            closed.events.onClosed();
    });
}

std::vector<AdNetworkSdk::LoadRecord> AdNetworkSdk::LoadsForTest() {
    return S().loadRecords;
}

int AdNetworkSdk::InitializeCallsForTest() {
    return S().initializeCalls;
}

int AdNetworkSdk::ShowsForTest() {
    return S().shows;
}

const std::vector<std::string>& AdNetworkSdk::TestDeviceIdsForTest() {
    return S().testDeviceIds;
}

void AdNetworkSdk::WaitForCallbackThreadForTest() {
    CallbackThread().WaitIdle();
}

void AdNetworkSdk::ResetForTest() {
    // Lets pending paid events finish first, so that none from before the reset arrives after it.
    // Ids then start again at 1.
    CallbackThread().WaitIdle();
    S() = State{};
}

}  // namespace platform
