// A first launch played through headless: the splash and terms, the menu's play button, a whole classic
// game filled in to the win dialog, and the dialog's menu button back to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "board/Game_Events.h"
#include "board/GridCell_Layout.h"
#include "board/Grid_Layout.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/SceneMgr.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "platform/AdNetworkSdk.h"
#include "platform/LinkOpener.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/PuzzleStoreSupport.h"

namespace {

using engine::SceneManager;
using engine::UiDriver;
using Mode = GameModeMgr::Mode;

// Limit for one wait, not for the whole test: a scene that never comes fails its assertion instead
// of looping forever. ReachMainMenu waits twice, so it may use up to 2400 frames.
constexpr int kMaxFrames = 1200;
constexpr const char* kGridPath = "Canvas/SafeArea/BoardArea/Square/Grid";
constexpr const char* kPopup = "UnlockPopups/AchievementMonitor/AchievementUnlockedPanel";

std::string ActiveScene() {
    return SceneManager::GetActiveScene().Name();
}

struct FirstGame : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the store exists before the app
    // and outlives it.
    pexla_test::OnePuzzleStore store;
    engine::Headless app;

    void SetUp() override { platform::LinkOpener::ResetForTest(); }

    // Waits in two stages, since the scene's name can be active before its controller has started
    // or the loader has finished. False means that one of the stages ran out of frames.
    bool ReachMainMenu() {
        if (!app.StepUntil([] { return ActiveScene() == "MAIN_MENU"; }, kMaxFrames))
            return false;
        return app.StepUntil(
            [] {
                const MainScene* menu = engine::FindObjectOfType<MainScene>();
                return menu != nullptr && menu->HasStarted() && !SceneMgr::Instance()->IsLoading();
            },
            kMaxFrames);
    }
};

TEST_F(FirstGame, NewcomerPlaysAClassicGameToTheWinDialogAndBackToTheMenu) {
    // Stored before Start, so the variant is already in place when the first scene runs.
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);  // No tutorial prompt.
    app.Start();
    ASSERT_TRUE(app.StepUntil([] { return UiDriver::IsShown("Canvas/TermsGatePanel"); }, kMaxFrames));
    ASSERT_TRUE(UiDriver::Press("Canvas/TermsGatePanel/Panel/AcceptButton")) << UiDriver::LastFailure();
    ASSERT_TRUE(ReachMainMenu());

    GameModeMgr::SetPlayButtonMode(Mode::CLASSIC);
    ASSERT_TRUE(UiDriver::Press("Canvas/PlayButton")) << UiDriver::LastFailure();
    // The menu's interstitial opens before the board; the player closes it.
    app.StepUntil([] { return platform::AdNetworkSdk::IsFullScreenAdShowing(); }, 4);
    // The wait above lasts at most four frames and its result is not checked, so this call is made
    // whether or not an ad came up.
    platform::AdNetworkSdk::CloseFullScreenAd();
    Grid_Layout* grid = nullptr;
    ASSERT_TRUE(app.StepUntil(
        [&] {
            // Looked up afresh on each frame and null outside GAMEPLAY; when the wait succeeds,
            // the captured pointer is the grid that the loop below uses.
            grid = ActiveScene() == "GAMEPLAY" ? UiDriver::Find<Grid_Layout>(kGridPath) : nullptr;
            return grid != nullptr && grid->IsGridInited() && !SceneMgr::Instance()->IsLoading();
        },
        kMaxFrames));
    app.Step(2);

    // The player fills the board: select a cell, then its digit.
    const std::vector<int>& solution = *GameData::Instance().boardData.solved;
    for (int i = 0; i < 81; ++i) {
        // Cells that already hold their right digit, such as the puzzle's givens, are neither
        // selected nor written.
        if (grid->Cell(i)->Is_Correct_Number_Set())
            continue;
        ASSERT_TRUE(UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(i)))
            << UiDriver::LastFailure();
        // The digit goes in through the board's event, not a number button. It carries no cell
        // index, so the press above must come first.
        Game_Events::Update_Cell_Number_Method(solution[static_cast<std::size_t>(i)]);
    }
    // No frame is stepped after the last digit, so the win has to be registered within that call.
    ASSERT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::CLASSIC), 1);
    EXPECT_EQ(UserMgr::GetStars(Mode::CLASSIC), 3);
    EXPECT_EQ(UserMgr::GetUserHighScore(GameData::Instance().difficulty),
              GameData::Instance().GetFinalTotalScore());
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/WinPanel"));
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/WinPanel/Panel/Star0"));
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/WinPanel/Panel/Star1"));
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/WinPanel/Panel/Star2"));

    // A first win unlocks achievements, shown over the dialog until closed.
    for (int i = 0; i < 20 && (app.Step(2), UiDriver::IsShown(kPopup)); ++i)
        ASSERT_TRUE(UiDriver::Press(std::string(kPopup) + "/Card/Close")) << UiDriver::LastFailure();
    // The loop above steps two frames before each look for a panel: with three unlocks it closes
    // at i = 0, 1 and 2, then stops at i = 3.
    ASSERT_TRUE(UiDriver::Press("Dialogs/WinPanel/Panel/MenuButton")) << UiDriver::LastFailure();
    ASSERT_TRUE(ReachMainMenu());
    EXPECT_FALSE(LevelData::FileExists(Mode::CLASSIC));  // The won game is not offered to continue.
    // Asked again after the return: leaving through the dialog must not count the same win twice.
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::CLASSIC), 1);
}

}  // namespace
