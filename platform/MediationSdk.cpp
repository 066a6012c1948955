// The ad-mediation SDK stand-in: one banner, interstitial and rewarded slot per ad unit, answers through
// the main-thread queue, revenue on the SDK's thread.
#include "platform/MediationSdk.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/MainThreadQueue.h"
#include "platform/SdkThread.h"
#include "platform/Settings.h"

namespace platform {
namespace {

// Plays the part of an ad network in memory, with its failures, delays and revenue taken from
// Settings. A load marks its slot as loading, and the answer posted to the main-thread queue makes
// the slot ready or reports an error. Showing a full-screen ad uses up the ready slot and fills
// the single showing record, which stays until CloseFullScreenAd empties it and posts the reward
// and hidden events. Banners have no showing record: they are on screen while their slot is both
// visible and ready. Revenue events take a further step, from the main thread to the callback
// thread.
struct Slot {
    bool loading = false;
    bool ready = false;
    bool visible = false;  // Banners.
};

struct Showing {
    MediationSdk::Format format;
    MediationSdk::AdInfo info;
};

struct State {
    bool initialized = false;
    MediationSdk::Listener listener;
    // Keyed by format and ad unit together, so one id used for two formats has two independent
    // slots.
    std::map<std::pair<MediationSdk::Format, std::string>, Slot> slots;
    long long loads = 0;
    std::optional<Showing> showing;
    std::vector<MediationSdk::LoadRecord> loadRecords;
    int initializeCalls = 0;
    int shows = 0;
    std::string sdkKey;
    bool verbose = false;
};

State& S() {
    static State state;
    return state;
}

SdkThread& CallbackThread() {
    static SdkThread thread("MediationSdk");
    return thread;
}

// std::stod throws on text that does not start with a number or is out of range; the default
// revenue then applies.
double RevenueUsd() {
    try {
        return std::stod(Settings::GetString("mediation.revenueUsd", "0.0015"));
    } catch (...) {
        return 0.0015;
    }
}

MediationSdk::AdInfo InfoFor(const std::string& adUnitId, const std::string& placement = "") {
    MediationSdk::AdInfo info;
    info.adUnitId = adUnitId;
    info.placement = placement;
    info.revenue = RevenueUsd();
    return info;
}

// Spreads the fills evenly without randomness: a load fills when the running total n * rate / 100
// reaches a new whole number. At rate 30, the fourth load (n = 3) fills because 120 / 100 = 1
// exceeds 90 / 100 = 0, and the seventh and tenth follow. Rate 100 fills every load and rate 0
// none.
bool NextLoadFills() {
    const long long rate = std::clamp<long long>(Settings::GetInt("mediation.fillRate", 100), 0, 100);
    const long long n = S().loads++;
    return (n + 1) * rate / 100 > n * rate / 100;
}

void PaidOnSdkThread(MediationSdk::Format format, const MediationSdk::AdInfo& info) {
    // The callback and its data are copied into the task here on the main thread, so the task does
    // not read the shared state from the other thread.
    if (auto paid = S().listener.onRevenuePaid)
        CallbackThread().Post([paid, format, info] { paid(format, info); });
}

void Load(MediationSdk::Format format, const std::string& adUnitId) {
    Slot& slot = S().slots[{format, adUnitId}];
    // One ad per slot: a request made while a load is pending or an ad is waiting is dropped, with
    // no record and no event.
    if (slot.loading || slot.ready)
        return;
    slot.loading = true;
    S().loadRecords.push_back({format, adUnitId});
    std::optional<MediationSdk::ErrorInfo> error;
    const std::string loadError = Settings::GetString("mediation.loadError", "");
    // A configured error is checked first, so such a load does not advance the counter in
    // NextLoadFills.
    if (!loadError.empty())
        error = MediationSdk::ErrorInfo{-1, loadError};
    else if (!NextLoadFills())
        error = MediationSdk::ErrorInfo{MediationSdk::ERROR_CODE_NO_FILL, "No Fill"};
    MainThreadQueue::PostAfter(Settings::GetInt("mediation.loadDelayMs", 0), [format, adUnitId, error] {
        auto it = S().slots.find({format, adUnitId});
        if (it == S().slots.end() || !it->second.loading)
            return;  // Destroyed meanwhile.
        // The slot is settled before the listener hears of it, so onLoadFailed may request the
        // next load at once without being turned away by the pending check.
        it->second.loading = false;
        it->second.ready = !error;
        const MediationSdk::Listener& l = S().listener;
        if (error) {
            if (l.onLoadFailed)
                l.onLoadFailed(format, adUnitId, *error);
            return;
        }
        // A banner made visible before its ad arrived starts its impression now; ShowBanner paid
        // nothing for it then.
        if (format == MediationSdk::Format::Banner && it->second.visible)
            PaidOnSdkThread(format, InfoFor(adUnitId));
        if (l.onLoaded)
            l.onLoaded(format, InfoFor(adUnitId));
    });
}

// Failed attempts count in shows too. An ad unit that was never loaded gets an empty slot here and
// fails as not ready. If another full-screen ad is up, the show fails but this slot keeps its ad
// for later.
void Show(MediationSdk::Format format, const std::string& adUnitId, const std::string& placement) {
    ++S().shows;
    Slot& slot = S().slots[{format, adUnitId}];
    const MediationSdk::AdInfo info = InfoFor(adUnitId, placement);
    const std::string showError = Settings::GetString("mediation.showError", "");
    if (!slot.ready || S().showing || !showError.empty()) {
        const MediationSdk::ErrorInfo error{-23, showError.empty() ? "Ad not ready to show" : showError};
        if (!showError.empty())
            slot.ready = false;  // A failed display uses the ad up.
        MainThreadQueue::Post([format, info, error] {
            if (auto failed = S().listener.onDisplayFailed)
                failed(format, info, error);
        });
        return;
    }
    slot.ready = false;
    // Set at once, before onDisplayed is delivered, so a second show in the same frame is refused.
    S().showing = Showing{format, info};
    // Revenue is posted only after onDisplayed has returned, so the listener learns of the display
    // first.
    MainThreadQueue::Post([format, info] {
        if (auto displayed = S().listener.onDisplayed)
            displayed(format, info);
        PaidOnSdkThread(format, info);
    });
}

}  // namespace

void MediationSdk::SetListener(Listener listener) {
    S().listener = std::move(listener);
}

void MediationSdk::SetSdkKey(const std::string& sdkKey) {
    S().sdkKey = sdkKey;
}

void MediationSdk::SetVerboseLogging(bool verbose) {
    S().verbose = verbose;
}

const std::string& MediationSdk::SdkKeyForTest() {
    return S().sdkKey;
}

bool MediationSdk::VerboseLoggingForTest() {
    return S().verbose;
}

void MediationSdk::Initialize() {
    ++S().initializeCalls;
    const SdkConfiguration configuration{Settings::GetString("mediation.countryCode", "US")};
    // IsInitialized stays false until this runs in a drain, while the country code is the one read
    // when Initialize was called.
    MainThreadQueue::Post([configuration] {
        S().initialized = true;
        if (auto done = S().listener.onSdkInitialized)
            done(configuration);
    });
}

bool MediationSdk::IsInitialized() {
    return S().initialized;
}

void MediationSdk::CreateBanner(const std::string& adUnitId) {
    Slot& slot = S().slots[{Format::Banner, adUnitId}];
    // Starting from a blank slot hides the banner and clears loading and ready, which would
    // otherwise make Load return early.
    slot = Slot{};
    Load(Format::Banner, adUnitId);
}

void MediationSdk::ShowBanner(const std::string& adUnitId) {
    auto it = S().slots.find({Format::Banner, adUnitId});
    if (it == S().slots.end())
        return;
    // An impression is paid on the change from not showing to showing. Repeated calls pay once,
    // but hiding a ready banner and showing it again pays a second time.
    const bool wasShowing = it->second.visible && it->second.ready;
    it->second.visible = true;
    if (!wasShowing && it->second.ready)
        PaidOnSdkThread(Format::Banner, InfoFor(adUnitId));
}

void MediationSdk::HideBanner(const std::string& adUnitId) {
    auto it = S().slots.find({Format::Banner, adUnitId});
    if (it != S().slots.end())
        it->second.visible = false;
}

void MediationSdk::DestroyBanner(const std::string& adUnitId) {
    // The visible flag goes with the slot, so ShowBanner and HideBanner do nothing for this unit
    // until CreateBanner is called again.
    S().slots.erase({Format::Banner, adUnitId});
}

bool MediationSdk::IsBannerVisible(const std::string& adUnitId) {
    auto it = S().slots.find({Format::Banner, adUnitId});
    return it != S().slots.end() && it->second.visible && it->second.ready;
}

void MediationSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(Format::Interstitial, adUnitId);
}

bool MediationSdk::IsInterstitialReady(const std::string& adUnitId) {
    auto it = S().slots.find({Format::Interstitial, adUnitId});
    return it != S().slots.end() && it->second.ready;
}

void MediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(Format::Interstitial, adUnitId, placement);
}

void MediationSdk::LoadRewarded(const std::string& adUnitId) {
    Load(Format::Rewarded, adUnitId);
}

bool MediationSdk::IsRewardedReady(const std::string& adUnitId) {
    auto it = S().slots.find({Format::Rewarded, adUnitId});
    return it != S().slots.end() && it->second.ready;
}

void MediationSdk::ShowRewarded(const std::string& adUnitId, const std::string& placement) {
    Show(Format::Rewarded, adUnitId, placement);
}

bool MediationSdk::IsFullScreenAdShowing() {
    return S().showing.has_value();
}

void MediationSdk::CloseFullScreenAd() {
    if (!S().showing)
        return;
    const Showing closed = *S().showing;
    // Emptied before the events are posted, so a listener can show the next ad from onHidden. The
    // copy above keeps the ad's details for those events.
    S().showing.reset();
    const bool earned = Settings::GetString("mediation.rewardEarned", "true") != "false";
    MainThreadQueue::Post([closed, earned] {
        const Listener& l = S().listener;
        // The reward comes before onHidden, so a listener can decide there whether the player
        // earned it.
        if (closed.format == Format::Rewarded && earned && l.onRewardReceived)
            l.onRewardReceived(closed.info);
        if (l.onHidden)
            l.onHidden(closed.format, closed.info);
    });
}

std::vector<MediationSdk::LoadRecord> MediationSdk::LoadsForTest() {
    return S().loadRecords;
}

int MediationSdk::InitializeCallsForTest() {
    return S().initializeCalls;
}

int MediationSdk::ShowsForTest() {
    return S().shows;
}

void MediationSdk::WaitForCallbackThreadForTest() {
    CallbackThread().WaitIdle();
}

void MediationSdk::ResetForTest() {
    // The wait comes before the state is replaced, so revenue callbacks already handed to the
    // thread belong to the old run.
    CallbackThread().WaitIdle();
    S() = State{};
}

}  // namespace platform
