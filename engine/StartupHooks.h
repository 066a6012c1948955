// Start-up hooks: functions the app runs once, before the first scene is loaded or after its objects have
// woken, lowest order number first (ties in the order registered, which across files is unspecified: give
// distinct numbers). Game code registers them with static StartupHook objects.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class StartupPhase { BeforeFirstScene, AfterFirstScene };

class StartupHooks {
  public:
    static void Register(StartupPhase phase, int order, std::string name, std::function<void()> hook);
    static void Unregister(StartupPhase phase, const std::string& name);  // Tests that register their own.
    // Application::Start: runs the phase's hooks, each through the guarded boundary.
    static void Run(StartupPhase phase);
    static std::vector<std::string> Names(StartupPhase phase);  // In run order (for tests).
};

// `static engine::StartupHook hook(engine::StartupPhase::BeforeFirstScene, 10, "SFX_Manager", &Init);`
// A file of a static library is linked only when something in it is referenced, so the app and the tests
// link the game library whole.
struct StartupHook {
    StartupHook(StartupPhase phase, int order, std::string name, std::function<void()> hook) {
        StartupHooks::Register(phase, order, std::move(name), std::move(hook));
    }
};

}  // namespace engine
