// Faults found in review of the engine: a scene load from a press or raise outside a frame, a routine
// frame whose destructor stops its owner's routines, and a log sink that logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "platform/Log.h"

namespace {

using engine::Object;
using engine::SceneManager;

constexpr int kMenu = 90;
constexpr int kGame = 91;

// A menu scene with one full-screen button whose press loads the game scene directly.
void RegisterScenes() {
    SceneManager::RegisterScene(kMenu, "TEST_MENU", [](engine::Scene& s) {
        Object* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        Object* play = canvas->CreateChild("Play");
        auto* rt = play->AddComponent<engine::RectTransform>();
        rt->SetAnchors(engine::Vector2(0, 0), engine::Vector2(1, 1));
        play->AddComponent<engine::Image>();
        play->AddComponent<engine::Button>()->OnClick().Add([] { SceneManager::LoadScene(kGame); });
        // A second listener after the load: the raise goes on walking the freed button's list.
        play->GetComponent<engine::Button>()->OnClick().Add([] {});
    });
    SceneManager::RegisterScene(kGame, "TEST_GAME", [](engine::Scene& s) { s.CreateObject("Board"); });
}

TEST(EngineReview, ASceneLoadedFromAPressOutsideAFrameFreesTheButtonOnlyAfterThePress) {
    engine::Headless app;
    RegisterScenes();
    SceneManager::LoadScene(kMenu);
    app.Step(1);
    // Under ASan a free during the press is a heap use-after-free here.
    EXPECT_TRUE(engine::UiDriver::Press("Canvas/Play"));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "TEST_GAME");
    EXPECT_EQ(engine::World::PendingFreeCount(), 0u);  // Freed once the press returned.
    EXPECT_EQ(Object::Find("Canvas/Play", true), nullptr);
}

TEST(EngineReview, AnEventRaisedBetweenFramesThatDestroysItsOwnerFreesItAfterTheRaise) {
    engine::Headless app;
    RegisterScenes();
    SceneManager::LoadScene(kMenu);
    auto* button = Object::Find("Canvas/Play", true)->GetComponent<engine::Button>();
    int after = 0;
    button->OnClick().Add([&after] { ++after; });
    button->Press();  // Direct press, no event system.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "TEST_GAME");
    EXPECT_EQ(engine::World::PendingFreeCount(), 0u);
}

class Stopper : public engine::Component {
  public:
    // A local whose destructor stops every routine of its owner, as a scope guard might.
    struct StopOnExit {
        Stopper* owner;
        ~StopOnExit() { owner->StopAllRoutines(); }
    };
    engine::Routine Guarded() {
        StopOnExit guard{this};
        co_await engine::NextFrame();
        co_await engine::NextFrame();
    }
};

TEST(EngineReview, ARoutineFrameWhoseLocalStopsItsOwnersRoutinesIsDestroyedOnce) {
    engine::Headless app;
    auto* stopper = Object::Create("Stopper")->AddComponent<Stopper>();
    stopper->StartRoutine(stopper->Guarded());
    stopper->StartRoutine(stopper->Guarded());
    ASSERT_EQ(engine::RoutineRunner::Count(), 2u);
    stopper->StopAllRoutines();  // Each frame's guard stops the routines again while its frame dies.
    EXPECT_EQ(engine::RoutineRunner::Count(), 0u);

    stopper->StartRoutine(stopper->Guarded());
    app.Step(3);  // Ends normally: the guard runs as the finished frame is destroyed.
    EXPECT_EQ(engine::RoutineRunner::Count(), 0u);

    stopper->StartRoutine(stopper->Guarded());
    stopper->StartRoutine(stopper->Guarded());
    engine::RoutineRunner::Reset();  // Walks a snapshot, not the table the guards change.
    EXPECT_EQ(engine::RoutineRunner::Count(), 0u);
}

TEST(EngineReview, ALogSinkThatLogsDoesNotDeadlock) {
    std::vector<std::string> lines;
    platform::Log::SetSinkForTest([&lines](platform::LogLevel, std::string_view text) {
        lines.emplace_back(text);
        if (text == "outer")
            platform::Log::Write(platform::LogLevel::Debug, "inner");
    });
    platform::Log::Write(platform::LogLevel::Debug, "outer");
    platform::Log::SetSinkForTest({});
    EXPECT_EQ(lines, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
