// When the app talks to the game server on its own: a handshake ("hs") whenever the server clock is stale,
// and once per process the initial synchronisation of a player with an account ("uu", "up", "udc", "us",
// "ue" in a row), released only by a handshake that answered 0. Nothing is sent until the start-up
// migration is marked completed. No timer of its own: it reacts to focus, resume, scene loads,
// connectivity and handshake results.
//
// Exists once for the whole run (made by its start-up hook), kept across scene loads. Run state only: the
// flags below start afresh with each process.
#pragma once

#include <cstdint>
#include <string>

#include "core/BasePersistentSingleton.h"

namespace engine {
class Scene;
}

class SessionSyncManager : public BasePersistentSingleton<SessionSyncManager> {
  public:
    static constexpr std::int64_t RESYNC_INTERVAL_MILLIS = 3600000;

    // Called by the splash right after the migration chain, also after a failed one. Asks for a handshake
    // attempt and the initial synchronisation on the next frame, so that a connectivity report that came
    // before it is not lost.
    static void MarkMigrationCompleted();
    // True from the first use of the class until MarkMigrationCompleted.
    static bool IsWaitingForMigration();
    // Start-up hook (after the first scene's objects woke): makes the scheduler.
    static void EnsureInstance();
    // The stale rule on the stored server clock: never set, an hour old, or the server zone's day changed.
    static bool IsServerTimeStale();
    static void ResetForTest();

    bool IsHandshakeDone() const { return sessionHandshakeDone; }
    bool IsHandshakeInFlight() const { return handshakeInFlight; }
    bool IsInitialSyncTriggered() const { return initialSyncTriggered; }
    bool IsInitialSyncWaitingForHandshake() const { return initialSyncWaitingForHandshake; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

  private:
    static bool IsInternetAvailable();
    void TryHandshake();
    void TryHandshakeIfStale();
    void TryInitialSync();
    void TryHandshakeForInitialSync();
    void OnInternetStatusChanged(bool isOnline);
    void OnWebserviceStarted(const std::string& wsName);
    void OnWebserviceCallbackFinished(const std::string& wsName, int callbackCode);
    void OnSceneLoaded(engine::Scene& scene);
    void Breadcrumb(const std::string& stage, const std::string& details = "") const;
    void Unsubscribe();

    static inline bool waitForMigration = true;
    static inline std::int64_t migrationMarkedAtFrame = -1;  // -1: no attempt asked for.

    bool sessionHandshakeDone = false;
    bool handshakeInFlight = false;
    bool initialSyncTriggered = false;
    bool initialSyncWaitingForHandshake = false;
};
