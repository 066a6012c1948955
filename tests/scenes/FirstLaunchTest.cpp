// A first launch driven headless through the real scenes: the splash with its hint and bar, the terms gate,
// the hand-over to the main menu (offline at once, online after the ads grace), the start-up dialogs in
// their order through the pop-up queue, and a classic game asked for from the menu's play button.
#include <gtest/gtest.h>

#include <string>

#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/InternetChecker.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/PopupQueueMgr.h"
#include "core/SceneMgr.h"
#include "core/TavrinPrefs.h"
#include "core/TermsGate.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "platform/AdNetworkSdk.h"
#include "platform/Clock.h"
#include "platform/LinkOpener.h"
#include "platform/Settings.h"
#include "shell/AppUpdateTracker.h"
#include "shell/DeferredPopupTracker.h"
#include "shell/MainScene.h"
#include "shell/SplashScene.h"
#include "shell/TutorialExperiment.h"
#include "shell/TutorialProgress.h"
#include "tests/fixtures/PuzzleStoreSupport.h"

namespace {

using engine::SceneManager;
using engine::UiDriver;

constexpr int kMaxFrames = 1200;

std::string ActiveScene() {
    return SceneManager::GetActiveScene().Name();
}

struct FirstLaunch : ::testing::Test {
    pexla_test::OnePuzzleStore store;  // The carried store is enciphered with the deployed passphrase.
    engine::Headless app;

    void SetUp() override { platform::LinkOpener::ResetForTest(); }

    SplashScene* Splash() const { return engine::FindObjectOfType<SplashScene>(); }

    bool ReachMainMenu() {
        if (!app.StepUntil([] { return ActiveScene() == "MAIN_MENU"; }, kMaxFrames))
            return false;
        // The menu's controller starts in the frame after the scene woke; the loader's overlay goes when
        // its load has finished.
        return app.StepUntil(
            [] {
                const MainScene* menu = engine::FindObjectOfType<MainScene>();
                return menu != nullptr && menu->HasStarted() && !SceneMgr::Instance()->IsLoading();
            },
            kMaxFrames);
    }
};

TEST_F(FirstLaunch, NewcomerGoesThroughTheTermsToTheMenuAndIntoAClassicGame) {
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);  // No tutorial prompt.
    app.Start();
    app.Step(1);
    ASSERT_EQ(ActiveScene(), "SPLASH");
    const auto hint = UiDriver::ReadText("Canvas/BarArea/Hint");
    ASSERT_TRUE(hint.has_value());
    EXPECT_FALSE(hint->empty());
    auto* bar = UiDriver::Find<engine::Slider>("Canvas/BarArea/ProgressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_LT(bar->Value(), 0.05f);
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_VERSION_CODE, 0), 284);  // Fresh install: version stored.
    EXPECT_EQ(DeferredPopupTracker::CurrentLaunchId(), 1);

    app.StepSeconds(1.5);
    EXPECT_NEAR(bar->Value(), 0.5f, 0.05f);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/TermsGatePanel"));

    app.StepSeconds(1.6);
    ASSERT_TRUE(Splash()->splashEnded);
    EXPECT_TRUE(UiDriver::IsShown("Canvas/TermsGatePanel"));
    app.StepSeconds(10.0);  // The terms hold the player, offline or not, however long the wait.
    EXPECT_EQ(ActiveScene(), "SPLASH");
    EXPECT_FALSE(Splash()->mainMenuCalled);

    ASSERT_TRUE(UiDriver::Press("Canvas/TermsGatePanel/Panel/AcceptButton")) << UiDriver::LastFailure();
    EXPECT_TRUE(TermsGate::IsAccepted());
    EXPECT_FALSE(UiDriver::IsShown("Canvas/TermsGatePanel"));
    app.Step(2);
    EXPECT_TRUE(Splash()->mainMenuCalled);  // Offline (nothing answers the probe): no wait for the ads.
    ASSERT_TRUE(ReachMainMenu());

    EXPECT_TRUE(TutorialProgress::IsOnboardingSkipped());  // The control group is never prompted.
    EXPECT_EQ(PopupQueueMgr::Instance()->ActivePanel(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<MainScene>()->btnEventBehaviour,
              MainScene::ButtonEventBehaviour::SIGN_IN);

    // The game-mode panel turns the play button to classic games.
    GameModeMgr::SetPlayButtonMode(GameModeMgr::Mode::CLASSIC);
    DifficultyMgr::SetDifficulty(GameModeMgr::Mode::CLASSIC, DifficultyMgr::Difficulty::HARD);
    ASSERT_TRUE(UiDriver::Press("Canvas/PlayButton")) << UiDriver::LastFailure();
    // The menu's interstitial, loaded once ads were ready, opens first; the board waits for its close.
    ASSERT_TRUE(app.StepUntil([] { return platform::AdNetworkSdk::IsFullScreenAdShowing(); }, 4));
    app.Step(10);
    EXPECT_EQ(ActiveScene(), "MAIN_MENU");
    platform::AdNetworkSdk::CloseFullScreenAd();
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "GAMEPLAY"; }, kMaxFrames));
    const GameData& game = GameData::Instance();
    EXPECT_EQ(game.GetGameMode(), GameModeMgr::Mode::CLASSIC);
    EXPECT_EQ(GameModeMgr::GetGameMode(), GameModeMgr::Mode::CLASSIC);
    EXPECT_EQ(game.GetDifficulty(), DifficultyMgr::Difficulty::HARD);
    EXPECT_GT(game.GetLevelID(), 0);
    // The board reads its puzzle from the classic board file, made for this level.
    EXPECT_EQ(LevelData::ReadData_Level_ID(GameModeMgr::Mode::CLASSIC), game.GetLevelID());
    EXPECT_EQ(LevelData::ReadData_Difficulty(GameModeMgr::Mode::CLASSIC),
              static_cast<int>(game.GetDifficulty()));
}

TEST_F(FirstLaunch, OnlineWithoutReadyAdsTheMenuWaitsForTheGraceAfterTheBar) {
    platform::Settings::SetForTest("adNetwork.initStatus",
                                   "none");  // The ad network's start never completes.
    TermsGate::Accept();                     // Accepted in an earlier launch: the panel never shows.
    app.Start();
    // Without a connectivity checker the phone counts as online.
    engine::Destroy(engine::FindObjectOfType<InternetChecker>()->GetObject());
    ASSERT_TRUE(app.StepUntil([this] { return Splash()->splashEnded; }, kMaxFrames));
    EXPECT_FALSE(UiDriver::IsShown("Canvas/TermsGatePanel"));
    const std::int64_t ended = Splash()->splashEndedAtMillis;
    ASSERT_GT(ended, 0);
    app.StepSeconds(7.95);
    EXPECT_FALSE(Splash()->mainMenuCalled);
    ASSERT_TRUE(app.StepUntil([this] { return Splash()->mainMenuCalled; }, 10));
    EXPECT_GE(platform::DeviceClock::NowUtcMs() - ended, SplashScene::ADS_INIT_GRACE_MILLIS);
    EXPECT_TRUE(ReachMainMenu());
}

TEST_F(FirstLaunch, StartupDialogsComeOneAtATimeInTheirOrder) {
    // What earlier launches left: a migration reward, a known update, a sign-up request, the tutorial group.
    TermsGate::Accept();
    MainScene::SetStartupAction(MainScene::StartupAction::ShowTransmutationDialog);
    AppUpdateTracker::ProcessVersionResponse(290, 0, "");
    DeferredPopupTracker::RequestSignUpPopup();
    DeferredPopupTracker::ResetForTest();  // A new launch.
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "tutorial", true);

    app.Start();
    ASSERT_TRUE(ReachMainMenu());
    PopupQueueMgr* queue = PopupQueueMgr::Instance();
    const auto shown = [queue] {
        engine::Object* panel = queue->ActivePanel();
        return panel != nullptr ? panel->Name() : std::string();
    };
    EXPECT_EQ(shown(), "MigrationTransmutationPanel");
    EXPECT_EQ(TavrinPrefs::GetInt(MainScene::SP_STARTUP_ACTION, -1), -1);  // Offered once.
    // Its continue button comes once the opening animation has played and the (empty) coins are counted.
    ASSERT_TRUE(app.StepUntil(
        [] { return UiDriver::IsInteractable("Dialogs/MigrationTransmutationPanel/Panel/Button"); }, 120));
    ASSERT_TRUE(UiDriver::Press("Dialogs/MigrationTransmutationPanel/Panel/Button"));

    EXPECT_EQ(shown(), "AppUpdatePanel");
    EXPECT_EQ(UiDriver::ReadText("Dialogs/AppUpdatePanel/Panel/Title"), "Update available");
    ASSERT_TRUE(UiDriver::Press("Dialogs/AppUpdatePanel/Panel/Button"));
    ASSERT_EQ(platform::LinkOpener::OpenedForTest().size(), 1u);
    EXPECT_EQ(platform::LinkOpener::OpenedForTest().back(), platform::Settings::GetString("shareUrl"));

    EXPECT_EQ(shown(), "TutorialPromptPanel");
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/TutorialPromptPanel/Panel/PlayButton"));
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/TutorialPromptPanel/Panel/CloseButton"));
    engine::Object* signUp = engine::Object::Find("Dialogs/SignUpPanel", true);
    EXPECT_TRUE(queue->IsPending(signUp));
    // Leaving the prompt (a first run's choices lead to other scenes) makes room for the sign-up prompt.
    engine::Object::Find("Dialogs/TutorialPromptPanel")->SetActive(false);
    EXPECT_EQ(shown(), "SignUpPanel");
    EXPECT_FALSE(DeferredPopupTracker::TryConsumeSignUpPopup());  // Taken.
}

}  // namespace
