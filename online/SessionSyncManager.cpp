// The synchronisation scheduler.
#include "online/SessionSyncManager.h"

#include "ads/FirebaseMgr.h"
#include "core/InternetChecker.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "online/WSEvents.h"
#include "online/WSManager.h"
#include "platform/AndroidBridge.h"
#include "platform/CivilTime.h"
#include "platform/Format.h"
#include "progress/UserMgr.h"

namespace {

// This object is built during static initialisation, so the scheduler comes into being without any
// scene or caller having to mention it.
engine::StartupHook ensureHook(engine::StartupPhase::AfterFirstScene, 20, "SessionSyncManager",
                               &SessionSyncManager::EnsureInstance);

const char* Bool(bool value) {
    return value ? "True" : "False";
}

constexpr const char* kLogTag = "SessionSync";

// Numbers the day of a moment counted in milliseconds since 1970. Plain integer division rounds
// toward zero and would put -1 on day 0 together with +1; the second branch gives -((1 + 86399999)
// / 86400000) = -1 instead, and exactly -86400000 is still day -1.
std::int64_t UtcDay(std::int64_t millis) {
    // Floor division, so moments before 1970 still fall on their own day.
    constexpr std::int64_t kDay = 86400000;
    return millis >= 0 ? millis / kDay : -((-millis + kDay - 1) / kDay);
}

}  // namespace

// Opens the gate that all attempts check, but sends nothing itself. The frame number is kept so
// that Update makes the attempt on a later frame, outside the caller's own work.
void SessionSyncManager::MarkMigrationCompleted() {
    waitForMigration = false;
    migrationMarkedAtFrame = engine::Time::FrameCount();
}

bool SessionSyncManager::IsWaitingForMigration() {
    return waitForMigration;
}

void SessionSyncManager::EnsureInstance() {
    Instance();
}

// Restores only the two static values. The handshake and initial sync flags belong to the instance
// and are left as they are.
void SessionSyncManager::ResetForTest() {
    waitForMigration = true;
    migrationMarkedAtFrame = -1;
}

// The checks run from cheapest answer to finest: no stored time is stale, no time elapsed is
// fresh, a full hour is stale, and below an hour only a change of day counts. With a stored time
// of 86100000 (23:55 on day 0) and 600000 elapsed, the sum 86700000 falls on day 1, so the clock
// is stale after ten minutes.
bool SessionSyncManager::IsServerTimeStale() {
    const std::int64_t zoneTime = Tavrin::GetServerTimeByTZ();
    if (zoneTime <= 0)
        return true;
    const std::int64_t elapsed = Tavrin::GetElapsedTimeSinceLastSync();
    if (elapsed <= 0)
        return false;
    if (elapsed > RESYNC_INTERVAL_MILLIS - 1)
        return true;
    return UtcDay(zoneTime) != UtcDay(zoneTime + elapsed);
}

// Either source is enough. The checker's static answer counts only while a checker object exists;
// without one, or when it says offline, the platform's reachability decides.
bool SessionSyncManager::IsInternetAvailable() {
    const bool checkerOnline =
        engine::FindObjectOfType<InternetChecker>() != nullptr && InternetChecker::IsConnected();
    return checkerOnline || platform::AndroidBridge::IsNetworkReachable();
}

// Adds the four instance flags to each line, so a trail shows the state an attempt met. The
// attempts call it before their guards, which means a blocked attempt leaves a trace too.
void SessionSyncManager::Breadcrumb(const std::string& stage, const std::string& details) const {
    try {
        std::string line = platform::Format(
            "session_sync stage:{0} scene:{1} handshake_done:{2} handshake_inflight:{3} initial_sync:{4} "
            "initial_sync_waiting_hs:{5}",
            stage, engine::SceneManager::GetActiveScene().Name(), Bool(sessionHandshakeDone),
            Bool(handshakeInFlight), Bool(initialSyncTriggered), Bool(initialSyncWaitingForHandshake));
        if (!details.empty())
            line += " " + details;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(line);
    } catch (...) {
        // A breadcrumb is never worth a failure.
    }
}

// ---- Attempts ------------------------------------------------------------------------------------------

void SessionSyncManager::TryHandshake() {
    const bool internet = IsInternetAvailable();
    Breadcrumb("try_handshake_enter", platform::Format("waiting_migration:{0} internet:{1}",
                                                       Bool(waitForMigration), Bool(internet)));
    // The in-flight flag is not set here but by OnWebserviceStarted when "hs" really starts. A
    // request that never starts therefore leaves the way open for the next trigger.
    if (waitForMigration || sessionHandshakeDone || handshakeInFlight || !internet)
        return;
    WSManager::Instance().DoUserSync(true);
    Breadcrumb("try_handshake_sent");
}

void SessionSyncManager::TryHandshakeIfStale() {
    const bool internet = IsInternetAvailable();
    const bool stale = IsServerTimeStale();
    Breadcrumb("try_handshake_if_stale_enter",
               platform::Format("waiting_migration:{0} internet:{1} stale:{2}", Bool(waitForMigration),
                                Bool(internet), Bool(stale)));
    // Unlike TryHandshake, this does not look at sessionHandshakeDone: a session that already had
    // its handshake must still be able to renew an outdated clock.
    if (waitForMigration || handshakeInFlight || !internet || !stale)
        return;
    WSManager::Instance().DoUserSync(true);
    Breadcrumb("try_handshake_if_stale_sent");
}

void SessionSyncManager::TryInitialSync() {
    const bool internet = IsInternetAvailable();
    // The record is read only once the migration has run: read before, a previous app's account id would
    // be cached as absent before the import copies it, and the import would then treat the player as
    // having no account.
    const bool needsSync = !waitForMigration && UserMgr::NeedsSync();
    Breadcrumb("try_initial_sync_enter",
               platform::Format("waiting_migration:{0} internet:{1} needs_sync:{2}", Bool(waitForMigration),
                                Bool(internet), Bool(needsSync)));
    if (waitForMigration || initialSyncTriggered || !needsSync)
        return;
    if (sessionHandshakeDone) {
        // Both flags change before the first call goes out, so an event raised while the calls are
        // being made finds the guard above closed and cannot send the sequence twice. Nothing in
        // this class clears initialSyncTriggered again, not even when one of the calls fails.
        initialSyncTriggered = true;
        initialSyncWaitingForHandshake = false;
        Breadcrumb("try_initial_sync_sent");
        Tavrin::LogD(kLogTag, "Initial sync released. Launching uu/up/udc/us/ue sequence.");
        WSManager& ws = WSManager::Instance();
        ws.DoUserSync(false);
        ws.DoGameProgressSync();
        ws.DoDailyChallengeSync();
        ws.DoStatsSync();
        ws.DoEventSync();
        return;
    }
    // Set before the handshake is asked for, because the finish handler reads it to decide on the
    // release. It also covers a handshake already under way: the request below then does nothing,
    // and the result of the running one releases the sync.
    initialSyncWaitingForHandshake = true;
    Breadcrumb("try_initial_sync_waiting_handshake");
    Tavrin::LogD(kLogTag,
                 platform::Format("Initial sync waiting for handshake. localInternet={0} needsSync={1}",
                                  Bool(internet), Bool(needsSync)));
    TryHandshakeForInitialSync();
}

void SessionSyncManager::TryHandshakeForInitialSync() {
    const bool internet = IsInternetAvailable();
    Breadcrumb(
        "try_handshake_for_initial_sync_enter",
        platform::Format("waiting_migration:{0} internet:{1}", Bool(waitForMigration), Bool(internet)));
    // Connectivity is only logged here and does not block the request, in contrast to
    // TryHandshake. When Start or Update has just sent a handshake, the in-flight flag keeps this
    // from sending a second one.
    if (waitForMigration || sessionHandshakeDone || handshakeInFlight)
        return;
    Tavrin::LogD(kLogTag,
                 platform::Format("Initial sync requesting handshake. localInternet={0}", Bool(internet)));
    WSManager::Instance().DoUserSync(true);
    Breadcrumb("try_handshake_for_initial_sync_sent");
}

// ---- Triggers ------------------------------------------------------------------------------------------

void SessionSyncManager::Unsubscribe() {
    InternetChecker::OnStatusChange.RemoveOwner(this);
    WSEvents::On_WebserviceStarted.RemoveOwner(this);
    WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
    engine::SceneManager::SceneLoaded().RemoveOwner(this);
}

void SessionSyncManager::OnEnable() {
    // Dropping earlier subscriptions first keeps a repeated enable from handling each event twice.
    // An instance that is not the live one stops right after this and stays deaf to events.
    Unsubscribe();
    if (!IsLiveInstance())
        return;
    if (engine::FindObjectOfType<InternetChecker>() != nullptr)
        InternetChecker::OnStatusChange.Add([this](bool online) { OnInternetStatusChanged(online); }, this);
    WSEvents::On_WebserviceStarted.Add([this](const std::string& ws) { OnWebserviceStarted(ws); }, this);
    WSEvents::On_WebserviceCallbackFinished.Add(
        [this](const std::string& ws, int code) { OnWebserviceCallbackFinished(ws, code); }, this);
    engine::SceneManager::SceneLoaded().Add([this](engine::Scene& scene) { OnSceneLoaded(scene); }, this);
}

void SessionSyncManager::OnDisable() {
    Unsubscribe();
}

void SessionSyncManager::Start() {
    if (!IsLiveInstance())
        return;
    UserMgr::RepairGemsToSyncState();
    // The handshake goes first, so that the initial sync finds it in flight and merely waits for
    // it. While the migration is pending both attempts return without sending, and Update repeats
    // them after the mark.
    TryHandshake();
    TryInitialSync();
}

void SessionSyncManager::Update() {
    // The migration's mark asks for one attempt on the frame after it.
    if (migrationMarkedAtFrame < 0 || engine::Time::FrameCount() <= migrationMarkedAtFrame ||
        !IsLiveInstance())
        return;
    // Cleared before the attempts, so one mark gives one try. A mark made in frame 10 is passed
    // over in frame 10 and used up in frame 11, or at the first later update.
    migrationMarkedAtFrame = -1;
    TryHandshake();
    TryInitialSync();
}

void SessionSyncManager::OnInternetStatusChanged(bool isOnline) {
    Breadcrumb("internet_status",
               platform::Format("online:{0} waiting_migration:{1}", Bool(isOnline), Bool(waitForMigration)));
    if (!isOnline)
        return;
    TryHandshake();
    TryInitialSync();
}

// Follows "hs" whoever asked for it, so a handshake started elsewhere also holds back the attempts
// made here.
void SessionSyncManager::OnWebserviceStarted(const std::string& wsName) {
    if (wsName != "hs")
        return;
    handshakeInFlight = true;
    Breadcrumb("ws_started", "name:" + wsName);
}

void SessionSyncManager::OnWebserviceCallbackFinished(const std::string& wsName, int callbackCode) {
    if (wsName != "hs")
        return;
    // The flags must be up to date before TryInitialSync runs below, since it sends only when
    // sessionHandshakeDone is set. A failed answer leaves that flag at its earlier value, so a
    // failed renewal does not undo a handshake that once succeeded.
    handshakeInFlight = false;
    if (callbackCode == 0)
        sessionHandshakeDone = true;
    Breadcrumb("ws_finished", platform::Format("name:{0} code:{1}", wsName, callbackCode));
    Tavrin::LogD(kLogTag, platform::Format("Handshake finished. code={0} waitingInitialSync={1}",
                                           callbackCode, Bool(initialSyncWaitingForHandshake)));
    // After a non-zero code the waiting flag stays set and nothing is retried here; the next
    // handshake that answers 0 releases the sync.
    if (callbackCode == 0 && initialSyncWaitingForHandshake) {
        Breadcrumb("initial_sync_handshake_ok");
        Tavrin::LogD(kLogTag, "Handshake OK. Releasing initial sync queue.");
        TryInitialSync();
    }
}

void SessionSyncManager::OnApplicationFocus(bool focused) {
    Breadcrumb("app_focus", platform::Format("focused:{0}", Bool(focused)));
    if (focused)
        TryHandshakeIfStale();
}

// Resume and focus lead to the same attempt. If both come for one return to the app, the in-flight
// flag set by the first handshake stops the second.
void SessionSyncManager::OnApplicationPause(bool paused) {
    Breadcrumb("app_pause", platform::Format("paused:{0}", Bool(paused)));
    if (!paused)
        TryHandshakeIfStale();
}

void SessionSyncManager::OnSceneLoaded(engine::Scene& scene) {
    // The mode is a fixed word in the log line, not something read from the scene.
    Breadcrumb("scene_loaded", platform::Format("loaded:{0} mode:{1}", scene.Name(), "Single"));
    TryHandshakeIfStale();
}

namespace {
const bool kRunStateRegistered = RunState::Register(&SessionSyncManager::ResetForTest);
}  // namespace
