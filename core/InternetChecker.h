// Whether the internet is reachable: probes every five seconds with an HTTP HEAD request to the probe
// address (the setting "probeUrl"), keeps the last answer and announces each change. Exists once for the
// whole run (made by its start-up hook); holds run-time state only, nothing is saved.
#pragma once

#include <string>

#include "core/BasePersistentSingleton.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "platform/HttpRequest.h"

class InternetChecker : public BasePersistentSingleton<InternetChecker> {
  public:
    static constexpr double PROBE_TIMEOUT_SECONDS = 5.0;

    // Start-up hook (after the first scene's objects woke): makes sure the checker exists.
    static void EnsureInstance();
    // The checker's last answer; false when there is no checker (or the app is quitting).
    static bool IsConnected();

    // Raised with the new answer, only when it changes.
    static inline engine::Event<bool> OnStatusChange{"InternetChecker.OnStatusChange"};

    float checkInterval = 5.0f;  // Seconds between probes.
    std::string testUrl;         // The probed address; from the settings.
    bool isConnected = false;    // False until the first probe succeeds.
    bool isChecking = false;     // The probe loop runs.

  protected:
    void Awake() override;
    void Start() override;
    // Disabling stops the loop (its routine stops with the component) and cancels the probe in flight;
    // enabling again after the first start restarts the loop.
    void OnEnable() override;
    void OnDisable() override;
    // The probe in flight is abandoned, so a lost DNS answer cannot hold the exit.
    void OnApplicationQuit() override;

  private:
    engine::Routine ProbeLoop();
    engine::Routine Probe();
    void SetStatus(bool connected, const char* message);

    void StartLoop();
    void CancelProbe();

    platform::HttpRequest request_;  // The probe in flight.
    bool started_ = false;           // Start has run.
};
