// The scene loader: one load at a time, the overlay and bar, the callback form, names the engine does not
// know, and the hand-over to a newer loader that arrives with the loaded scene.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/MyScenes.h"
#include "core/SceneMgr.h"
#include "core/SceneMgrHelper.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Slider.h"

namespace {

using engine::Object;
using engine::SceneManager;

constexpr int kMaxFrames = 600;

int gameplayBuilds = 0;
bool gameplayBringsLoader = false;

void RegisterTestScenes() {
    gameplayBuilds = 0;
    gameplayBringsLoader = false;
    SceneManager::RegisterScene(static_cast<int>(MyScenes::MAIN_MENU), "MAIN_MENU",
                                [](engine::Scene& s) { s.CreateObject("Canvas"); });
    SceneManager::RegisterScene(static_cast<int>(MyScenes::GAMEPLAY), "GAMEPLAY", [](engine::Scene& s) {
        ++gameplayBuilds;
        s.CreateObject("Board");
        if (gameplayBringsLoader)
            s.CreateObject("SceneMgr")->AddComponent<SceneMgr>();
    });
}

struct LoaderFixture : ::testing::Test {
    engine::Headless app;
    SceneMgr* loader = nullptr;

    void SetUp() override {
        RegisterTestScenes();
        SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
        loader = Object::Create("SceneMgr")->AddComponent<SceneMgr>();
    }
    bool StepUntilIdle(SceneMgr* mgr) {
        return app.StepUntil([mgr] { return !mgr->IsLoading(); }, kMaxFrames);
    }
    std::string ActiveScene() const { return SceneManager::GetActiveScene().Name(); }
};

// Also without an overlay and a bar: both are optional.
class TwoLoadsInOneFrame : public LoaderFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoLoadsInOneFrame, TheSecondIsRefusedAndTheSceneLoadsOnce) {
    const bool withUi = GetParam();
    Object* overlay = nullptr;
    engine::Slider* bar = nullptr;
    if (withUi) {
        overlay = Object::Create("LoadGroup");
        engine::DontDestroyOnLoad(overlay);
        overlay->SetActive(false);
        loader->LoadGroup = overlay;
        Object* barObject = Object::Create("LoadingBar");
        engine::DontDestroyOnLoad(barObject);
        bar = barObject->AddComponent<engine::Slider>();
        loader->loadingBar = bar;
    }

    EXPECT_TRUE(loader->LoadScene(MyScenes::GAMEPLAY));
    EXPECT_FALSE(loader->LoadScene(MyScenes::GAMEPLAY));
    EXPECT_TRUE(loader->IsLoading());
    if (withUi) {
        EXPECT_TRUE(overlay->ActiveSelf());
    }

    ASSERT_TRUE(StepUntilIdle(loader));
    EXPECT_EQ(ActiveScene(), "GAMEPLAY");
    EXPECT_EQ(gameplayBuilds, 1);
    app.Step(30);
    EXPECT_EQ(gameplayBuilds, 1);
    EXPECT_EQ(SceneMgr::Instance(), loader);  // The loader survives its own load.
    if (withUi) {
        EXPECT_FALSE(overlay->ActiveSelf());
        EXPECT_FLOAT_EQ(bar->Value(), 0.9f);  // Where the held load waited for its activation.
    }
    EXPECT_TRUE(loader->LoadScene(MyScenes::MAIN_MENU));  // Idle again.
}

INSTANTIATE_TEST_SUITE_P(SceneMgr, TwoLoadsInOneFrame, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithOverlayAndBar" : "Bare"; });

TEST_F(LoaderFixture, CallbackRunsOnceAfterTheSceneIsDoneAndALaterLoadRunsNone) {
    int calls = 0;
    std::string sceneAtCall;
    ASSERT_TRUE(loader->LoadScene(MyScenes::GAMEPLAY, [&] {
        ++calls;
        sceneAtCall = SceneManager::GetActiveScene().Name();
    }));
    ASSERT_TRUE(StepUntilIdle(loader));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sceneAtCall, "GAMEPLAY");

    ASSERT_TRUE(loader->LoadScene(MyScenes::MAIN_MENU));
    ASSERT_TRUE(StepUntilIdle(loader));
    EXPECT_EQ(ActiveScene(), "MAIN_MENU");
    EXPECT_EQ(calls, 1);
}

TEST_F(LoaderFixture, AFailingCallbackStillEndsTheLoad) {
    ASSERT_TRUE(loader->LoadScene(MyScenes::GAMEPLAY, [] { throw std::runtime_error("callback broke"); }));
    ASSERT_TRUE(StepUntilIdle(loader));
    EXPECT_TRUE(loader->LoadScene(MyScenes::MAIN_MENU));
}

TEST_F(LoaderFixture, NamesAndIndicesTheEngineDoesNotKnowAreRefusedAndLeaveTheLoaderIdle) {
    EXPECT_FALSE(loader->LoadScene(std::string_view("NO_SUCH_SCENE")));
    EXPECT_FALSE(loader->LoadScene(static_cast<MyScenes>(99)));
    EXPECT_FALSE(loader->IsLoading());

    EXPECT_TRUE(loader->LoadScene(std::string_view("GAMEPLAY")));
    ASSERT_TRUE(StepUntilIdle(loader));
    EXPECT_EQ(ActiveScene(), "GAMEPLAY");
}

TEST_F(LoaderFixture, HelperNamesTheSceneOfAButton) {
    Object* button = Object::Create("PlayButton");
    SceneMgrHelper* helper = button->AddComponent<SceneMgrHelper>();
    helper->selectedScene = MyScenes::MAIN_MENU;
    loader->LoadScene_OnClick(helper);
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_FALSE(loader->LoadScene(helper));
    ASSERT_TRUE(StepUntilIdle(loader));
    EXPECT_EQ(ActiveScene(), "MAIN_MENU");
    EXPECT_FALSE(loader->LoadScene(static_cast<SceneMgrHelper*>(nullptr)));
}

// The scene's own loader replaces the running one as it wakes; the running one's callback and overlay
// must not die with it.
TEST_F(LoaderFixture, ANewerLoaderTakesOverThePendingCallbackAndOverlay) {
    gameplayBringsLoader = true;
    Object* overlay = Object::Create("SharedLoadGroup");
    engine::DontDestroyOnLoad(overlay);
    loader->LoadGroup = overlay;
    const engine::Handle<Object> olderObject(loader->GetObject());
    int calls = 0;
    ASSERT_TRUE(loader->LoadScene(MyScenes::GAMEPLAY, [&] { ++calls; }));

    ASSERT_TRUE(app.StepUntil([&] { return SceneMgr::Instance() != loader; }, kMaxFrames));
    SceneMgr* newer = SceneMgr::Instance();
    ASSERT_NE(newer, nullptr);
    EXPECT_FALSE(olderObject);
    EXPECT_TRUE(newer->IsLoading());  // Until the load it took over reports done.
    EXPECT_EQ(calls, 0);

    ASSERT_TRUE(StepUntilIdle(newer));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(overlay->ActiveSelf());
    app.Step(30);
    EXPECT_EQ(calls, 1);

    // The newer loader lives on across later loads.
    gameplayBringsLoader = false;
    ASSERT_TRUE(newer->LoadScene(MyScenes::MAIN_MENU));
    ASSERT_TRUE(StepUntilIdle(newer));
    EXPECT_EQ(SceneMgr::Instance(), newer);
    EXPECT_EQ(ActiveScene(), "MAIN_MENU");
}

}  // namespace

namespace {

// The older loader's background load had not started (its overlay lead time was running) when a direct
// load brought a scene with a newer loader: the newer one runs the older one's callback, once.
TEST_F(LoaderFixture, ANewerLoaderRunsTheCallbackOfALoadThatHadNotStartedOnce) {
    gameplayBringsLoader = true;
    Object* overlay = Object::Create("SharedLoadGroup");
    engine::DontDestroyOnLoad(overlay);
    loader->LoadGroup = overlay;
    int calls = 0;
    ASSERT_TRUE(loader->LoadScene(MyScenes::MAIN_MENU, [&] { ++calls; }));
    EXPECT_TRUE(overlay->ActiveSelf());
    SceneManager::LoadScene(static_cast<int>(MyScenes::GAMEPLAY));  // Direct, before the lead time ends.
    SceneMgr* newer = SceneMgr::Instance();
    ASSERT_NE(newer, loader);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_FALSE(newer->IsLoading());
    app.Step(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ActiveScene(), "GAMEPLAY");
}

}  // namespace
