// The guarded boundary: a failure in a hook, a listener, a routine step, a delayed call, a frame system or a
// pointer press reaches the one reporter with its context, and the frame goes on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/FrameSystems.h"
#include "engine/Guard.h"
#include "engine/Headless.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/anim/Tweens.h"

namespace {

using engine::Object;

// Each test installs a reporter that turns a caught failure into a Report and appends it to the
// shared list, which SetUp empties first. The main test plants failures in several places, runs a
// frame, raises an event and compares the list with an expected sequence, so the order of the
// reports matters as well as their text. Components that count their own calls show what still ran
// after a throw. The second test swaps in a reporter that itself throws.
struct Report {
    std::string what;  // "(none)" for something that is not a std::exception.
    std::string context;
};
std::vector<Report> reports;

class Faulty : public engine::Component {
  public:
    int updates = 0;
    int lateUpdates = 0;

    engine::Routine FailLater() {
        co_await engine::NextFrame();
        throw std::runtime_error("routine broke");
    }

  protected:
    void Update() override {
        // Counted before the throw, so the failing call counts too: 1 after the first frame, 2
        // after the second.
        ++updates;
        if (updates == 1)
            throw std::runtime_error("update broke");
    }
    void LateUpdate() override { ++lateUpdates; }
};

class Counter : public engine::Component {
  public:
    int updates = 0;

  protected:
    void Update() override { ++updates; }
};

class GuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reports.clear();
        // Copies both texts, because the exception and the viewed context need not outlive this
        // call.
        engine::SetExceptionReporter([](const std::exception* e, std::string_view context) {
            reports.push_back({e != nullptr ? e->what() : "(none)", std::string(context)});
        });
    }
    void TearDown() override {
        // Neither handler belongs to the test's app, so one left set could reach a later test.
        engine::SetExceptionReporter(nullptr);
        engine::Input::SetPointerHandler(nullptr);
    }
};

TEST_F(GuardTest, FailuresAreReportedWithTheirContextAndTheFrameGoesOn) {
    engine::Headless app;
    Object* o = Object::Create("Canvas")->CreateChild("Board");
    auto* faulty = o->AddComponent<Faulty>();
    auto* after = Object::Create("After")->AddComponent<Counter>();
    faulty->StartRoutine(faulty->FailLater());

    engine::Event<int> event("Game_Events::On_Test");
    int secondListener = 0;
    event.Add([](int) { throw 42; });
    event.Add([&](int) { ++secondListener; });
    engine::Tweens::DelayedCall(0.0f, [] { throw std::logic_error("delayed broke"); });
    const auto system =
        engine::FrameSystems::Register("test system", 5, [] { throw std::runtime_error("tick"); });
    engine::Input::SetPointerHandler([](float, float) { throw std::runtime_error("press broke"); });
    app.PressPointer(10.0f, 20.0f);

    app.Step(1);
    event.Raise(1);
    // Without this the second Step would report "tick" again, making seven reports instead of six.
    engine::FrameSystems::Unregister(system);

    EXPECT_EQ(after->updates, 1);  // Updated after the failing component.
    EXPECT_EQ(faulty->lateUpdates, 1);
    EXPECT_EQ(secondListener, 1);
    // In the order they are raised. Two contexts hold the object's path and class name, so
    // renaming Canvas, Board or Faulty means changing them here.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"press broke", "pointer press"},
        {"update broke", "Update of Canvas/Board ((anonymous namespace)::Faulty)"},
        {"routine broke", "routine of Canvas/Board ((anonymous namespace)::Faulty)"},
        {"tick", "test system"},
        {"delayed broke", "tween OnComplete"},
        {"(none)", "Game_Events::On_Test"},
    };
    std::vector<std::pair<std::string, std::string>> actual;
    for (const Report& r : reports)
        actual.emplace_back(r.what, r.context);
    EXPECT_EQ(actual, expected);

    app.Step(1);
    EXPECT_EQ(faulty->updates, 2);  // Still updated: a failure does not disable the component.
    EXPECT_EQ(reports.size(), expected.size());
}

TEST_F(GuardTest, AReporterThatThrowsFallsBackToTheLog) {
    engine::SetExceptionReporter(
        [](const std::exception*, std::string_view) { throw std::runtime_error("x"); });
    // False tells that the body threw; the reporter's own exception must not escape from Guarded
    // either.
    EXPECT_FALSE(engine::Guarded("test", [] { throw std::runtime_error("first"); }));
    EXPECT_TRUE(engine::Guarded("test", [] {}));
}

}  // namespace
