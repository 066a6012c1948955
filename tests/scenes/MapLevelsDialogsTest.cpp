// The level map's dialogs met as a player meets them, headless from the main menu: a level pressed while
// another level's board is saved asks first; No (or the back key) keeps the saved board, Yes starts the
// pressed level, and a new board that cannot be built leaves the saved one as it was. The difficulty
// dialog the player record asks for opens over the map with the neighbours of the difficulty of the moment.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/SceneMgr.h"
#include "core/SudokuTokenizer.h"
#include "core/TavrinPrefs.h"
#include "core/TermsGate.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "map/MapDifficultyPanel.h"
#include "map/MapSmokeFx.h"
#include "progress/UserMgr.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/map/MapPagesHost.h"

namespace {

using engine::UiDriver;
using Difficulty = DifficultyMgr::Difficulty;
using Mode = GameModeMgr::Mode;

constexpr int kMaxFrames = 1200;
constexpr const char* kOverwrite = "Dialogs/OverwriteLevel/OverwritePanel";
constexpr const char* kDifficulty = "Dialogs/MapDifficultyPanel";

std::string ActiveScene() {
    return engine::SceneManager::GetActiveScene().Name();
}

std::string Toast() {
    ToastMgr* toasts = ToastMgr::Instance();
    if (toasts->CurrentMessageKey())
        return *toasts->CurrentMessageKey();
    return toasts->WaitingMessages().empty() ? "" : ToastMgr::MessageKey(toasts->WaitingMessages().front());
}

std::string BoardFileText() {
    return LevelData::ReadRawFileSnippet(LevelData::GetFullPathName(Mode::MAP), 100000, 100);
}

struct MapLevelsDialogs : ::testing::Test {
    pexla_test::OnePuzzleStore store;
    map_test::MapPagesHost view;  // Only its readers: the scene builds the scroll view.

    void SetUp() override {
        TavrinPrefs::SetBool(TermsGate::SP_TERMS_ACCEPTED, true, true);
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    }
    void TearDown() override { SudokuTokenizer::SetTokenSourceForTest({}); }

    // From the start through the menu's play button to the map, settled, with the rank reached announced
    // and closed.
    bool OpenMap(engine::Headless& app) {
        app.Start();
        if (!app.StepUntil(
                [] {
                    const MainScene* menu = engine::FindObjectOfType<MainScene>();
                    return ActiveScene() == "MAIN_MENU" && menu != nullptr && menu->HasStarted() &&
                           !SceneMgr::Instance()->IsLoading();
                },
                kMaxFrames))
            return false;
        if (GameModeMgr::GetPlayButtonMode() != Mode::MAP || !UiDriver::Press("Canvas/PlayButton"))
            return false;
        if (!app.StepUntil([] { return ActiveScene() == "MAP_LEVELS" && !SceneMgr::Instance()->IsLoading(); },
                           kMaxFrames))
            return false;
        app.Step(3);
        view.pages = UiDriver::Find<PooledScrollRectBase>("Canvas/ScrollView");
        return view.pages != nullptr;
    }
    // A tap on the level's button, through whatever covers it.
    bool Tap(int level) const {
        const LevelButton* button = view.Button(level);
        return button != nullptr && UiDriver::Press(button->button->GetObject()->Path());
    }
    static void SaveMapBoard(int level, Difficulty difficulty) {
        const GameData::Board_Data board =
            LevelData::BoardFromPuzzleTexts(pexla_test::kPuzzleDigits, pexla_test::kSolutionDigits);
        LevelData::SaveData(Mode::MAP, level, difficulty, 2, "61", board, std::nullopt);
    }
    static void CloseRankPanel(engine::Headless& app) {
        if (UiDriver::IsShown("Dialogs/RankPanel")) {
            UiDriver::Press("Dialogs/RankPanel/Dialog/CloseButton");
            app.Step(60);
        }
    }
};

TEST_F(MapLevelsDialogs, AnotherSavedLevelAsksFirstNoKeepsItsBoardAndYesStartsThePressedLevel) {
    map_test::StoreProgress("33");         // Levels 1 and 2 passed, 3 to play.
    UserMgr::ClearShowDifficultyDialog();  // Reaching level 3 asks for the difficulty: not this test's.
    SaveMapBoard(1, Difficulty::EASY);
    const std::string saved = BoardFileText();
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    CloseRankPanel(app);
    ASSERT_FALSE(UiDriver::IsShown(kOverwrite));
    ASSERT_FALSE(UiDriver::IsShown(kDifficulty));
    ASSERT_EQ(MapSmokeFx::blockers, 0);

    ASSERT_TRUE(Tap(3)) << UiDriver::LastFailure();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown(kOverwrite));
    EXPECT_EQ(MapSmokeFx::blockers, 1);  // The map's smoke hides under the dialog.
    EXPECT_EQ(ActiveScene(), "MAP_LEVELS");
    EXPECT_FALSE(SceneMgr::Instance()->IsLoading());
    const std::string text = UiDriver::ReadText(std::string(kOverwrite) + "/Dialog/Description").value_or("");
    EXPECT_NE(text.find("progress in level <color=\"yellow\">1</color> will be overwritten."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_FALSE(Tap(2)) << "the map under the open dialog took a press";

    // The back key closes the dialog, not the map.
    engine::Input::PressKey(engine::KeyCode::Back);
    app.Step(2);
    engine::Input::ReleaseKey(engine::KeyCode::Back);
    app.Step(2);
    EXPECT_FALSE(UiDriver::IsShown(kOverwrite));
    EXPECT_EQ(ActiveScene(), "MAP_LEVELS");
    EXPECT_FALSE(SceneMgr::Instance()->IsLoading());
    ASSERT_TRUE(Tap(3)) << UiDriver::LastFailure();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown(kOverwrite));

    // No: the dialog goes, the saved board stays untouched and the map takes presses again.
    ASSERT_TRUE(UiDriver::Press(std::string(kOverwrite) + "/Dialog/NoButton")) << UiDriver::LastFailure();
    app.Step(2);
    EXPECT_FALSE(UiDriver::IsShown(kOverwrite));
    EXPECT_EQ(MapSmokeFx::blockers, 0);
    EXPECT_EQ(ActiveScene(), "MAP_LEVELS");
    EXPECT_EQ(BoardFileText(), saved);

    // Asked again; Yes builds the pressed level at the difficulty of the moment, not the saved board's.
    DifficultyMgr::SetDifficulty(Mode::MAP, Difficulty::VERY_EASY);
    ASSERT_TRUE(Tap(3)) << UiDriver::LastFailure();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown(kOverwrite));
    ASSERT_TRUE(UiDriver::Press(std::string(kOverwrite) + "/Dialog/YesButton")) << UiDriver::LastFailure();
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 3);
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::MAP), static_cast<int>(Difficulty::VERY_EASY));
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "GAMEPLAY"; }, kMaxFrames));
    EXPECT_EQ(GameData::Instance().GetLevelID(), 3);
    EXPECT_EQ(GameModeMgr::GetGameMode(), Mode::MAP);
}

TEST_F(MapLevelsDialogs, AnOverwriteThatCannotBuildKeepsTheSavedBoardAndItStillResumes) {
    pexla_test::ReportLog log;
    map_test::StoreProgress("33");
    UserMgr::ClearShowDifficultyDialog();
    SaveMapBoard(1, Difficulty::EASY);
    const std::string saved = BoardFileText();
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    CloseRankPanel(app);
    ASSERT_TRUE(Tap(3)) << UiDriver::LastFailure();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown(kOverwrite));
    // The puzzle store answers nothing usable now: level 3 cannot be built.
    SudokuTokenizer::SetTokenSourceForTest([](Difficulty, int) { return std::string("broken"); });
    log.errors.clear();
    ASSERT_TRUE(UiDriver::Press(std::string(kOverwrite) + "/Dialog/YesButton")) << UiDriver::LastFailure();
    SudokuTokenizer::SetTokenSourceForTest({});
    app.Step(5);
    EXPECT_EQ(Toast(), "ERROR|Invalid data");
    EXPECT_EQ(ActiveScene(), "MAP_LEVELS");
    EXPECT_FALSE(SceneMgr::Instance()->IsLoading());
    EXPECT_EQ(BoardFileText(), saved);
    EXPECT_FALSE(pexla_test::ReportLog::Has(log.errors, "Invalid level data"));

    // The kept board is the one the saved level resumes.
    ASSERT_TRUE(UiDriver::Press(std::string(kOverwrite) + "/Dialog/NoButton")) << UiDriver::LastFailure();
    app.Step(2);
    ASSERT_TRUE(Tap(1)) << UiDriver::LastFailure();
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "GAMEPLAY"; }, kMaxFrames));
    EXPECT_EQ(GameData::Instance().GetLevelID(), 1);
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 1);
}

TEST_F(MapLevelsDialogs, ReachingLevelThreeOpensTheDifficultyDialogOverTheMapOnce) {
    map_test::StoreProgress("33");  // Level 3 reached: the first check of the map difficulty.
    ASSERT_TRUE(UserMgr::GetShowDifficultyDialog());
    DifficultyMgr::SetDifficulty(Mode::MAP, Difficulty::EASY);
    const std::string row = std::string(kDifficulty) + "/Dialog/Rows/Difficulty";
    engine::Headless app;
    ASSERT_TRUE(OpenMap(app));
    ASSERT_TRUE(UiDriver::IsShown(kDifficulty));
    EXPECT_FALSE(UserMgr::GetShowDifficultyDialog());
    const int smokeBlockers = MapSmokeFx::blockers;  // The rank-up announcement may be open beneath.
    EXPECT_GE(smokeBlockers, 1);
    std::vector<int> shown;
    for (int v = 0; v <= static_cast<int>(Difficulty::MASTER); ++v)
        if (UiDriver::IsShown(row + std::to_string(v)))
            shown.push_back(v);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    auto* panel = UiDriver::Find<MapDifficultyPanel>(kDifficulty);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(*UiDriver::ReadColor(row + "1"), panel->backgroundSelected);
    // It covers the map and the rank-up announcement that opens with it.
    EXPECT_FALSE(Tap(3));
    ASSERT_EQ(UserMgr::GetMapDifficultyLastChangeLevel(), 1);
    ASSERT_TRUE(UiDriver::Press(row + "0")) << UiDriver::LastFailure();
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), Difficulty::VERY_EASY);
    EXPECT_EQ(UserMgr::GetMapDifficultyLastChangeLevel(), 3);
    EXPECT_EQ(*UiDriver::ReadColor(row + "0"), panel->backgroundSelected);
    EXPECT_EQ(*UiDriver::ReadColor(row + "1"), panel->background);
    EXPECT_TRUE(UiDriver::IsShown(row + "2"));  // Still the neighbours of the first value.
    ASSERT_TRUE(UiDriver::Press(std::string(kDifficulty) + "/Dialog/Close")) << UiDriver::LastFailure();
    app.Step(2);
    EXPECT_FALSE(UiDriver::IsShown(kDifficulty));
    EXPECT_EQ(MapSmokeFx::blockers, smokeBlockers - 1);
    CloseRankPanel(app);
    EXPECT_EQ(MapSmokeFx::blockers, 0);
    ASSERT_TRUE(Tap(3)) << UiDriver::LastFailure();
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "GAMEPLAY"; }, kMaxFrames));
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::MAP), static_cast<int>(Difficulty::VERY_EASY));
    // Back on the map: the request was taken, the dialog stays closed.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAP_LEVELS));
    ASSERT_TRUE(app.StepUntil(
        [] { return ActiveScene() == "MAP_LEVELS" && !SceneMgr::Instance()->IsLoading(); }, kMaxFrames));
    app.Step(3);
    EXPECT_FALSE(UiDriver::IsShown(kDifficulty));
}

}  // namespace
