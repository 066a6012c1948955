// The offline-play tracker: the offline window, its cycle and the "tvr_offline_heavy" report.
#include "ads/OfflineHeavySyncTracker.h"

#include <algorithm>

#include "ads/FirebaseMgr.h"
#include "core/InternetChecker.h"
#include "core/TavrinPrefs.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/StartupHooks.h"
#include "platform/AndroidBridge.h"
#include "platform/Clock.h"

namespace {

// Keeps a stored account of offline play between full-screen ads and reports it as it grows.
// Connection changes, wins and regained focus reach SyncOfflineWindow, which opens the window by
// storing a start time and closes it by moving the elapsed time into an accumulator. Evaluate
// turns wins and minutes into a severity from 0 to 3 and reports it only when it exceeds the last
// one logged. RegisterAdShown deletes the four keys and so begins a new cycle.
engine::StartupHook ensureHook(engine::StartupPhase::AfterFirstScene, 60, "OfflineHeavySyncTracker",
                               &OfflineHeavySyncTracker::EnsureInstance);

// Zero is kept as a missing key, which the readers' default of 0 turns back into the same value.
void StoreOrDelete(const char* key, std::int64_t value) {
    if (value == 0)
        TavrinPrefs::DeleteKey(key);
    else
        TavrinPrefs::SetLong(key, value, false);
}

}  // namespace

void OfflineHeavySyncTracker::EnsureInstance() {
    Instance();
}

// Either measure alone is enough, and the highest degree is tested first: 12 wins and 400 minutes
// give 2, because 400 reaches 360 although 12 stays below 20.
int OfflineHeavySyncTracker::GetSeverity(int offlineLevelsWon, std::int64_t offlineMinutes) {
    if (offlineLevelsWon >= HEAVY_OFFLINE_LEVELS_THRESHOLD_3 ||
        offlineMinutes >= HEAVY_OFFLINE_MINUTES_THRESHOLD_3)
        return 3;
    if (offlineLevelsWon >= HEAVY_OFFLINE_LEVELS_THRESHOLD_2 ||
        offlineMinutes >= HEAVY_OFFLINE_MINUTES_THRESHOLD_2)
        return 2;
    if (offlineLevelsWon >= HEAVY_OFFLINE_LEVELS_THRESHOLD ||
        offlineMinutes >= HEAVY_OFFLINE_MINUTES_THRESHOLD)
        return 1;
    return 0;
}

// The edges equal the three level thresholds, so they have to change together; 19 wins give
// "10_19" and 20 give "20_49".
std::string OfflineHeavySyncTracker::GetOfflineLevelsBucket(int offlineLevelsWon) {
    if (offlineLevelsWon < 10)
        return "lt10";
    if (offlineLevelsWon < 20)
        return "10_19";
    if (offlineLevelsWon < 50)
        return "20_49";
    return "50p";
}

// The edges equal the three minute thresholds in the same way.
std::string OfflineHeavySyncTracker::GetOfflineMinutesBucket(std::int64_t offlineMinutes) {
    if (offlineMinutes < 180)
        return "lt180";
    if (offlineMinutes < 360)
        return "180_359";
    if (offlineMinutes < 720)
        return "360_719";
    return "720p";
}

// Names the measure that reached the first degree. Evaluate cannot send "none", since a severity
// above 0 needs at least one of the two.
std::string OfflineHeavySyncTracker::GetRuleBucket(int offlineLevelsWon, std::int64_t offlineMinutes) {
    const bool levels = offlineLevelsWon >= HEAVY_OFFLINE_LEVELS_THRESHOLD;
    const bool time = offlineMinutes >= HEAVY_OFFLINE_MINUTES_THRESHOLD;
    if (levels && time)
        return "both";
    if (levels)
        return "lvl";
    if (time)
        return "time";
    return "none";
}

const InternetChecker* OfflineHeavySyncTracker::FindChecker() {
    // Another copy on an active object destroys itself when it wakes, so a live checker on an active object
    // is the one the search would find.
    if (const InternetChecker* kept = s_checker.Get()) {
        const engine::Object* object = kept->GetObject();
        const engine::Scene* scene = object != nullptr ? object->GetScene() : nullptr;
        if (scene != nullptr && object->ActiveInHierarchy() &&
            (scene == &engine::SceneManager::KeptScene() || scene == &engine::SceneManager::GetActiveScene()))
            return kept;
    }
    // The result replaces the kept handle even when it is null, so the next call searches again.
    InternetChecker* found = engine::FindObjectOfType<InternetChecker>();
    s_checker = found;
    return found;
}

bool OfflineHeavySyncTracker::IsOnline() {
    // Looked up without making one: the tracker must not start the probe loop by asking.
    const InternetChecker* checker = InternetChecker::IsQuitting() ? nullptr : FindChecker();
    // A checker without a connection does not settle it: the system's network state is asked next,
    // and one yes from either counts as online.
    if (checker != nullptr && checker->isConnected)
        return true;
    return platform::AndroidBridge::IsNetworkReachable();
}

// Repeated calls with the same state are harmless: while offline the first start time stays, and
// once the window is closed an online call returns early. A start 600,000 ms ago adds 600,000 to
// the accumulator when the connection returns.
void OfflineHeavySyncTracker::SyncOfflineWindow(bool online) {
    const std::int64_t start = TavrinPrefs::GetLong(SP_OFFLINE_START_MILLIS, 0);
    const std::int64_t now = platform::DeviceClock::NowUtcMs();
    if (!online) {
        if (start <= 0)
            TavrinPrefs::SetLong(SP_OFFLINE_START_MILLIS, now, false);
        TavrinPrefs::Save();
        return;
    }
    if (start <= 0)
        return;
    // If the device clock was set back behind the start, the elapsed time is unknown; nothing is
    // added, but the window is still closed below.
    if (start < now) {
        const std::int64_t accumulated =
            std::max<std::int64_t>(0, TavrinPrefs::GetLong(SP_OFFLINE_ACCUM_MILLIS, 0));
        StoreOrDelete(SP_OFFLINE_ACCUM_MILLIS, accumulated + (now - start));
    }
    TavrinPrefs::DeleteKey(SP_OFFLINE_START_MILLIS);
    TavrinPrefs::Save();
}

// Adds the closed windows and the one still open without storing anything: 150,000 ms accumulated
// and 40,000 ms running make 190,000 ms, which is 3 whole minutes.
std::int64_t OfflineHeavySyncTracker::OfflineMinutes() {
    std::int64_t total = TavrinPrefs::GetLong(SP_OFFLINE_ACCUM_MILLIS, 0);
    const std::int64_t start = TavrinPrefs::GetLong(SP_OFFLINE_START_MILLIS, 0);
    const std::int64_t now = platform::DeviceClock::NowUtcMs();
    if (start > 0 && start < now)
        total += now - start;
    return total <= 0 ? 0 : total / MILLIS_PER_MINUTE;
}

void OfflineHeavySyncTracker::Evaluate() {
    const int levels = TavrinPrefs::GetInt(SP_OFFLINE_WON_LEVELS, 0);
    const std::int64_t minutes = OfflineMinutes();
    const int severity = GetSeverity(levels, minutes);
    // A jump from 0 straight to 3 sends one event; degrees 1 and 2 are then not reported in this
    // cycle.
    if (severity == 0 || TavrinPrefs::GetInt(SP_LAST_LOGGED_SEVERITY, 0) >= severity)
        return;
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr(FirebaseMgr::EVENT_OFFLINE_HEAVY,
                                                  {{"lvl_off", GetOfflineLevelsBucket(levels)},
                                                   {"off_min", GetOfflineMinutesBucket(minutes)},
                                                   {"rule", GetRuleBucket(levels, minutes)}});
    // Recorded whether or not the front sent it: each degree is reported at most once a cycle.
    TavrinPrefs::SetInt(SP_LAST_LOGGED_SEVERITY, severity, true);
}

void OfflineHeavySyncTracker::RegisterOfflineLevelWon() {
    if (Instance() == nullptr)
        return;
    const bool online = IsOnline();
    // Synchronised before the win is counted, so a win made online closes an open window and adds
    // nothing to the offline wins.
    SyncOfflineWindow(online);
    if (online)
        return;
    TavrinPrefs::SetInt(SP_OFFLINE_WON_LEVELS, TavrinPrefs::GetInt(SP_OFFLINE_WON_LEVELS, 0) + 1, true);
    Evaluate();
}

void OfflineHeavySyncTracker::RegisterAdShown() {
    if (Instance() == nullptr)
        return;
    SyncOfflineWindow(IsOnline());
    // The logged severity goes with the counts; if it stayed, the next cycle could not report the
    // lower degrees again.
    TavrinPrefs::DeleteKeys(
        {SP_OFFLINE_WON_LEVELS, SP_OFFLINE_ACCUM_MILLIS, SP_OFFLINE_START_MILLIS, SP_LAST_LOGGED_SEVERITY});
    TavrinPrefs::Save();
}

void OfflineHeavySyncTracker::Awake() {
    BasePersistentSingleton::Awake();
}

void OfflineHeavySyncTracker::Subscribe() {
    if (!IsLiveInstance() || InternetChecker::IsQuitting() ||
        engine::FindObjectOfType<InternetChecker>() == nullptr)
        return;
    // OnEnable and Start both come here, and the removal keeps that to one handler.
    InternetChecker::OnStatusChange.RemoveOwner(this);
    InternetChecker::OnStatusChange.Add([](bool connected) { SyncOfflineWindow(connected); }, this);
}

void OfflineHeavySyncTracker::Unsubscribe() {
    InternetChecker::OnStatusChange.RemoveOwner(this);
}

void OfflineHeavySyncTracker::OnEnable() {
    Subscribe();
}

void OfflineHeavySyncTracker::Start() {
    if (!IsLiveInstance())
        return;
    Subscribe();  // The checker may have been made after this object was enabled.
    // Settles a window left by an earlier launch: when online now, the time since its start
    // counts, including the time the app was closed.
    SyncOfflineWindow(IsOnline());
}

void OfflineHeavySyncTracker::OnDisable() {
    Unsubscribe();
}

void OfflineHeavySyncTracker::OnApplicationFocus(bool focused) {
    if (focused && IsLiveInstance())
        SyncOfflineWindow(IsOnline());
}

void OfflineHeavySyncTracker::OnApplicationPause(bool paused) {
    // The minutes of an open window grow without any event, so leaving the app is a moment when
    // time alone can raise the severity.
    if (paused && IsLiveInstance())
        Evaluate();
}

void OfflineHeavySyncTracker::OnApplicationQuit() {
    if (IsLiveInstance())
        Evaluate();
    BasePersistentSingleton::OnApplicationQuit();
}
