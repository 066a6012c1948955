// Start-up and the headless run: hooks before and after the first scene in their order, scene 0 loaded
// between them, then frames, the app's notifications and the back key, as `pexla --headless` runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Headless.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "platform/Clock.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using engine::StartupPhase;

// Order log shared by the hooks, the scene-loaded listener and Watcher::Awake. It outlives each
// test, so the test that compares it clears it first.
std::vector<std::string> calls;

class Watcher : public engine::Component {
  public:
    std::vector<std::string> seen;

  protected:
    void Awake() override { calls.push_back("Awake of " + GetObject()->Name()); }
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Back))
            seen.push_back("back down");
        if (engine::Input::GetKey(engine::KeyCode::Back))
            seen.push_back("back held");
    }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "paused" : "resumed"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focused" : "unfocused"); }
};

TEST(Startup, HooksRunInOrderAroundTheFirstSceneWhichWakesInBetween) {
    calls.clear();
    engine::Headless app;
    // Listed out of order in both phase and number, so the sequence checked below cannot come from
    // the order of registration.
    const std::vector<std::pair<StartupPhase, std::pair<int, std::string>>> hooks = {
        {StartupPhase::AfterFirstScene, {5, "after 5"}},
        {StartupPhase::BeforeFirstScene, {20, "before 20"}},
        {StartupPhase::BeforeFirstScene, {10, "before 10"}},
        {StartupPhase::AfterFirstScene, {1, "after 1"}},
    };
    for (const auto& [phase, hook] : hooks) {
        const std::string name = hook.second;
        engine::StartupHooks::Register(phase, hook.first, name, [name] { calls.push_back(name); });
    }
    // A persistent object made by a before-hook, the way the game's managers make theirs.
    engine::StartupHooks::Register(StartupPhase::BeforeFirstScene, 15, "maker", [] {
        // At 15 this hook falls between 10 and 20. Adding the Watcher wakes it at once, so its
        // Awake entry lands ahead of "before 20".
        engine::Object* o = engine::Object::Create("Manager");
        engine::DontDestroyOnLoad(o);
        o->AddComponent<Watcher>();
    });
    engine::SceneManager::SceneLoaded().Add([](engine::Scene& s) { calls.push_back("loaded " + s.Name()); });

    app.Start();
    app.Start();  // A second start does nothing.
    // Hooks are registered through static functions and not on this app, so they are removed by
    // phase and name to keep them out of later starts.
    for (const auto& [phase, hook] : hooks)
        engine::StartupHooks::Unregister(phase, hook.second);
    engine::StartupHooks::Unregister(StartupPhase::BeforeFirstScene, "maker");

    // Two starts, yet each entry appears once. The numbers order the hooks within a phase: 10, 15,
    // 20, then the scene, then 1 and 5.
    EXPECT_EQ(calls, (std::vector<std::string>{"before 10", "Awake of Manager", "before 20", "loaded SPLASH",
                                               "after 1", "after 5"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 0);
}

TEST(Startup, HeadlessRunStepsFramesPassesNotificationsAndQuits) {
    engine::Headless app(0.5);
    app.Start();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().Name(), "SPLASH");
    ASSERT_NE(engine::Object::Find("Canvas"), nullptr);
    auto* watcher = engine::Object::Find("Canvas")->AddComponent<Watcher>();

    app.SetDeviceDate(pexla_test::kFixedNowUtcMs);
    // Four frames of 0.5 s make 2.0 s, and the device clock moves on from the date set above by
    // the same 2000 ms.
    EXPECT_EQ(app.Step(4), 4);
    EXPECT_EQ(engine::Time::FrameCount(), 4);
    EXPECT_DOUBLE_EQ(engine::Time::TimeSinceStart(), 2.0);
    EXPECT_EQ(platform::DeviceClock::NowUtcMs(), pexla_test::kFixedNowUtcMs + 2000);

    app.PressBack();
    // Two frames, but one down and one held entry in all: a press neither lasts nor repeats.
    app.Step(2);
    // These reach the watcher during the call itself; no frame is stepped before its list is
    // compared.
    app.SendPause(true);
    app.SendPause(false);
    app.SendFocus(false);
    EXPECT_EQ(watcher->seen,
              (std::vector<std::string>{"back down", "back held", "paused", "resumed", "unfocused"}));

    engine::Application::Quit();  // Game code asks; the driver stops stepping.
    EXPECT_EQ(app.Step(3), 0);
    // Quitting leaves no object alive, so the watcher pointer must not be used from here on.
    app.Quit();
    EXPECT_TRUE(engine::Application::IsQuitting());
    EXPECT_EQ(engine::AllObjects(true).size(), 0u);
}

}  // namespace
