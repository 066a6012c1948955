// The connectivity probe loop and the change event.
#include "core/InternetChecker.h"

#include <chrono>

#include "core/HttpPump.h"
#include "core/Tavrin.h"
#include "engine/StartupHooks.h"
#include "platform/AndroidBridge.h"
#include "platform/HttpClient.h"
#include "platform/Settings.h"

namespace {

engine::StartupHook ensureHook(engine::StartupPhase::AfterFirstScene, 10, "InternetChecker",
                               &InternetChecker::EnsureInstance);

}  // namespace

void InternetChecker::EnsureInstance() {
    Instance();
}

bool InternetChecker::IsConnected() {
    const InternetChecker* checker = Instance();
    return checker != nullptr && checker->isConnected;
}

void InternetChecker::Awake() {
    BasePersistentSingleton::Awake();
    if (!IsLiveInstance())
        return;
    testUrl = platform::Settings::GetString("probeUrl");
}

void InternetChecker::Start() {
    started_ = true;
    StartLoop();
}

void InternetChecker::StartLoop() {
    if (isChecking)
        return;
    if (StartRoutine(ProbeLoop()).IsValid())
        isChecking = true;
}

void InternetChecker::OnEnable() {
    if (started_)
        StartLoop();
}

void InternetChecker::OnDisable() {
    isChecking = false;
    CancelProbe();
}

void InternetChecker::OnApplicationQuit() {
    BasePersistentSingleton::OnApplicationQuit();
    CancelProbe();
}

void InternetChecker::CancelProbe() {
    if (request_.IsValid() && !request_.IsDone())
        request_.Cancel();
    request_ = {};
}

engine::Routine InternetChecker::ProbeLoop() {
    // From the next frame: the first one then shows without opening the HTTP library, and no answer could
    // have come within it anyway.
    co_await engine::NextFrame();
    while (true) {
        co_await Probe();
        co_await engine::WaitSeconds(checkInterval);
    }
}

engine::Routine InternetChecker::Probe() {
    if (!platform::AndroidBridge::IsNetworkReachable()) {
        SetStatus(false, "No network reachable.");
        co_return;
    }
    bool started = false;
    try {
        HttpPump::EnsureRegistered();  // The answer arrives through the per-frame poll.
        request_ = platform::HttpClient::Instance().Head(
            testUrl, std::chrono::milliseconds(static_cast<long long>(PROBE_TIMEOUT_SECONDS * 1000.0)));
        started = request_.IsValid();
    } catch (...) {
        // A probe that cannot even start counts as offline; the loop goes on.
    }
    if (!started) {
        request_ = {};
        SetStatus(false, "Internet lost.");
        co_return;
    }
    co_await engine::WaitUntil([this] { return !request_.IsValid() || request_.IsDone(); });
    if (!request_.IsValid())
        co_return;  // Cancelled: no answer to act on.
    const platform::HttpResult result = request_.Response().result;
    request_ = {};
    if (result == platform::HttpResult::ConnectionError || result == platform::HttpResult::ProtocolError)
        SetStatus(false, "Internet lost.");
    else
        SetStatus(true, "Internet is available.");
}

void InternetChecker::SetStatus(bool connected, const char* message) {
    if (connected == isConnected)
        return;
    isConnected = connected;
    Tavrin::LogD("Internet", message);
    OnStatusChange.Raise(connected);
}
