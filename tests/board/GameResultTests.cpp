// The end of a game on the board screen, headless: a won map level, classic game and broken service,
// a lost game, the win dialog's contents and buttons, the pause panel's progress, confirmation, next
// level and restart, and the exit table.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsSetup.h"
#include "board/DifficultySelectorMgr.h"
#include "board/GameEventListener.h"
#include "board/GamePlayExit.h"
#include "board/Main_Menu_Button.h"
#include "board/Pause_Panel.h"
#include "board/WinPanel.h"
#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "challenges/FortunePanel.h"
#include "challenges/UserDCMgr.h"
#include "core/ClassicLevelMgr.h"
#include "core/DCData.h"
#include "core/SceneMgr.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "tests/board/BoardTestSupport.h"
#include "widgets/NumberCounter.h"
#include "widgets/ProgressBar.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using engine::UiDriver;

constexpr const char* kWin = "Dialogs/WinPanel";
constexpr const char* kWinBox = "Dialogs/WinPanel/Panel";
constexpr const char* kPause = "Dialogs/PausePanel";
constexpr const char* kPauseBox = "Dialogs/PausePanel/Panel";

std::string At(const char* root, const std::string& child) {
    return std::string(root) + "/" + child;
}

struct GameResult : pexla_test::BoardFixture {
    // Fills every cell right, which wins the board.
    void WinBoard(Grid_Layout* grid) {
        for (int i = 0; i < 81; ++i) {
            if (grid->Cell(i)->Is_Correct_Number_Set())
                continue;
            ASSERT_TRUE(PressCell(i));
            Game_Events::Update_Cell_Number_Method(Right(i));
        }
        ASSERT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);
    }
    static void StartClassic(Difficulty difficulty) {
        GameModeMgr::SetGameMode(Mode::CLASSIC);
        const int id = ClassicLevelMgr::CreateNewClassicLevel(difficulty);
        ASSERT_GT(id, 0);
        StartLevel(Mode::CLASSIC, difficulty, id);
    }
    static bool StarShown(int i) { return UiDriver::IsShown(At(kWinBox, "Star" + std::to_string(i))); }
    static bool SlotShown(const char* name) { return UiDriver::IsShown(At(kWinBox, name)); }
    static Pause_Panel* Pause() { return engine::FindObjectOfType<Pause_Panel>(true); }
    // Closes the achievement pop-ups the win brought, one after another.
    void CloseUnlockPopups() {
        constexpr const char* kPopup = "UnlockPopups/AchievementMonitor/AchievementUnlockedPanel";
        for (int i = 0; i < 20; ++i) {
            app.Step(2);
            if (!UiDriver::IsShown(kPopup))
                return;
            ASSERT_TRUE(UiDriver::Press(std::string(kPopup) + "/Card/Close")) << UiDriver::LastFailure();
        }
        FAIL() << "the unlock pop-ups do not close";
    }
    void WaitForScene(const char* name) {
        ASSERT_TRUE(
            app.StepUntil([name] { return engine::SceneManager::GetActiveScene().Name() == name; }, 200));
    }
};

TEST_F(GameResult, MapLevelWonWithTwoLivesIsRecordedOnceAndTheDialogLeadsToTheNextLevel) {
    GameModeMgr::SetGameMode(Mode::MAP);
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    UserMgr::SetMaxLevelUnlocked(120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    Lives::Instance()->lives = 2;
    Timer::Instance()->delay_time = 125.0f;
    EXPECT_FALSE(UiDriver::IsShown(kWin));

    WinBoard(grid);
    const GameData& game = GameData::Instance();
    const int total = game.GetFinalTotalScore();
    EXPECT_GT(total, 0);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 1);
    EXPECT_EQ(UserMgr::GetGameProgress()[120], '2');
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 2);
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 121);
    EXPECT_EQ(UserMgr::GetUserHighScore(Difficulty::NORMAL), total);
    EXPECT_EQ(UserMgr::GetStars(Mode::CLASSIC), 0);  // Only classic games add to the classic count.

    // The dialog: title from two lives and the score's last digit, the outer stars, the numbers.
    ASSERT_TRUE(UiDriver::IsShown(kWin));
    EXPECT_EQ(UiDriver::ReadText(At(kWinBox, "Title")), WinPanel::GetWinningTitle(total, 2));
    EXPECT_FALSE(StarShown(0));
    EXPECT_TRUE(StarShown(1));
    EXPECT_TRUE(StarShown(2));
    EXPECT_EQ(UiDriver::ReadText(At(kWinBox, "Info/Errors/Value")), "1");
    EXPECT_EQ(UiDriver::ReadText(At(kWinBox, "Info/Time/Value")), "02:05");
    EXPECT_EQ(UiDriver::ReadText(At(kWinBox, "Info/Booster/Value")), "+0%");
    EXPECT_EQ(UiDriver::ReadText(At(kWinBox, "Info/Difficulty/Value")),
              DifficultyMgr::GetDifficultyTranslation(Difficulty::NORMAL));
    EXPECT_TRUE(SlotShown("LevelsButton"));
    EXPECT_TRUE(SlotShown("NextButton"));
    EXPECT_FALSE(SlotShown("MenuButton"));
    EXPECT_FALSE(SlotShown("EventButton"));
    EXPECT_FALSE(SlotShown("WhyButton"));
    app.StepSeconds(1.5);  // The total counts up.
    EXPECT_EQ(engine::FindObjectOfType<WinPanel>()->animatedScoreCounters[0]->Value(), total);

    // The breakdown: base, time part, lives part, booster part and total.
    CloseUnlockPopups();  // The first map win unlocks an achievement, shown over the dialog.
    ASSERT_TRUE(UiDriver::Press(At(kWinBox, "DetailsButton"))) << UiDriver::LastFailure();
    app.StepSeconds(1.5);
    EXPECT_FALSE(UiDriver::IsShown(At(kWinBox, "ScoreResume")));
    const auto& parts = engine::FindObjectOfType<WinPanel>()->animatedScoreCounters;
    const GameData::FinalScore& slots = game.GetFinalScore();
    EXPECT_EQ(parts[1]->Value(), slots[0]);
    EXPECT_EQ(parts[2]->Value(), slots[2]);
    EXPECT_EQ(parts[3]->Value(), slots[1]);
    EXPECT_EQ(parts[4]->Value(), slots[3]);
    EXPECT_EQ(parts[5]->Value(), total);

    // Nothing records the win a second time.
    Game_Events::On_Check_Board_Complete_Method();
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 1);
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 2);

    // Next level: the highest unlocked level, built and written as the map's board file, full lives,
    // the clock at 0 and the board rebuilt.
    // The next level asks for an interstitial, which the player closes.
    ASSERT_TRUE(UiDriver::Press(At(kWinBox, "NextButton"))) << UiDriver::LastFailure();
    EXPECT_FALSE(UiDriver::IsShown(kWin));
    EXPECT_EQ(game.gameStatus, GameData::GameStatus::PAUSED);  // The clock waits under the ad.
    ASSERT_TRUE(CloseHouseInterstitial());
    EXPECT_EQ(game.levelID, 121);
    EXPECT_EQ(game.mode, Mode::MAP);
    EXPECT_EQ(game.gameStatus, GameData::GameStatus::PLAYING);
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 121);
    EXPECT_EQ(Lives::Instance()->lives, Lives::TOTAL_LIVES);
    EXPECT_EQ(Timer::Instance()->delay_time, 0.0f);
    EXPECT_EQ(grid->LevelID(), 121);
    EXPECT_GT(std::count(Initial().begin(), Initial().end(), 0), 0);
    EXPECT_FALSE(grid->Cell(EmptyCell())->Is_Correct_Number_Set());
}

TEST_F(GameResult, ClassicGameWonWithoutLivesAddsNoStarsAndRestartsTheSameBoard) {
    StartClassic(Difficulty::EASY);
    const int level = GameData::Instance().levelID;
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    Lives::Instance()->lives = 0;  // The classic mode goes on without lives.
    WinBoard(grid);
    const int total = GameData::Instance().GetFinalTotalScore();
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::CLASSIC), 1);
    EXPECT_EQ(UserMgr::GetStars(Mode::CLASSIC), 0);
    EXPECT_EQ(UserMgr::GetUserHighScore(Difficulty::EASY), total);

    ASSERT_TRUE(UiDriver::IsShown(kWin));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(StarShown(i)) << i;
        EXPECT_FALSE(UiDriver::IsShown(At(kWinBox, "Firework" + std::to_string(i)))) << i;
    }
    EXPECT_EQ(UiDriver::ReadText(At(kWinBox, "Info/Errors/Value")), "3");
    EXPECT_EQ(UiDriver::ReadText(At(kWinBox, "Title")), WinPanel::GetWinningTitle(total, 0));
    EXPECT_TRUE(SlotShown("MenuButton"));
    EXPECT_TRUE(SlotShown("NextButton"));
    EXPECT_FALSE(SlotShown("LevelsButton"));

    // Restart: the same board from the start in a reloaded board screen.
    ASSERT_TRUE(UiDriver::Press(At(kWinBox, "RestartButton"))) << UiDriver::LastFailure();
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
    app.StepUntil([] { return !SceneMgr::Instance()->IsLoading(); }, 300);
    grid = engine::UiDriver::Find<Grid_Layout>(pexla_test::kGridPath);
    ASSERT_TRUE(app.StepUntil(
        [&] {
            grid = engine::UiDriver::Find<Grid_Layout>(pexla_test::kGridPath);
            return grid != nullptr && grid->IsGridInited();
        },
        300));
    EXPECT_EQ(GameData::Instance().levelID, level);
    EXPECT_FALSE(grid->Cell(EmptyCell())->Is_Correct_Number_Set());
    EXPECT_FALSE(UiDriver::IsShown(kWin));
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::CLASSIC), 1);

    // Winning again counts a second win. The dialog's interstitial (the house one: the tests load no
    // network ad) covers it until the player closes it; then the menu slot goes to the main menu.
    WinBoard(grid);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::CLASSIC), 2);
    ASSERT_TRUE(CloseHouseInterstitial());
    EXPECT_TRUE(UiDriver::IsShown(kWin));
    ASSERT_TRUE(UiDriver::Press(At(kWinBox, "MenuButton"))) << UiDriver::LastFailure();
    WaitForScene("MAIN_MENU");
    EXPECT_FALSE(LevelData::FileExists(Mode::CLASSIC));
}

// A service that fails in the middle of the win used to skip every later record and the dialog; leaving
// then deleted the board, so the level's stars and unlock were lost for good.
TEST_F(GameResult, AFailingStepIsReportedAndTheOtherRecordsAndTheDialogStillCome) {
    GameModeMgr::SetGameMode(Mode::MAP);
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    UserMgr::SetMaxLevelUnlocked(120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    engine::Destroy(Timer::Instance()->GetObject());  // The clock's seconds now throw.
    app.Step(1);
    ASSERT_EQ(Timer::Instance(), nullptr);

    WinBoard(grid);
    EXPECT_TRUE(Reported("GameEventListener.Seconds"));
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 1);
    EXPECT_EQ(UserMgr::GetGameProgress()[120], '3');
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 121);
    EXPECT_TRUE(UiDriver::IsShown(kWin));

    // Leaving deletes the won board; what the win recorded stays.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    app.Step(1);
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 121);
}

TEST_F(GameResult, ALostGameRecordsNoWinAndShowsTheGameOverPanelOnly) {
    GameModeMgr::SetGameMode(Mode::MAP);
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    engine::Object* gameOver = engine::Object::Find("Dialogs", true)->CreateChild("GameOverPanel");
    gameOver->SetActive(false);
    engine::FindObjectOfType<GameEventListener>()->gameOverPanel = gameOver;

    const char before = UserMgr::GetGameProgress()[120];
    Lives::Instance()->lives = 0;
    GameData::Instance().SetGameStatus(GameData::GameStatus::LOST);
    Game_Events::On_GameOver_Method();
    EXPECT_TRUE(gameOver->ActiveSelf());
    EXPECT_FALSE(UiDriver::IsShown(kWin));
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 0);
    EXPECT_EQ(UserMgr::GetStars(Mode::MAP), 0);
    EXPECT_EQ(UserMgr::GetUserHighScore(Difficulty::NORMAL), 0);
    EXPECT_EQ(UserMgr::GetGameProgress()[120], before);
}

TEST_F(GameResult, PausePanelCountsTheCellsAsTheyStandNotTheLastSave) {
    StartClassic(Difficulty::EASY);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    const int atStart = static_cast<int>(std::count(Initial().begin(), Initial().end(), 0));
    for (int n = 0, from = 0; n < 5; ++n) {
        const int cell = EmptyCell(from);
        ASSERT_TRUE(PressCell(cell));
        Game_Events::Update_Cell_Number_Method(Right(cell));
        from = cell + 1;
    }
    // Opened at once: the autosave has not run yet.
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/PauseButton")) << UiDriver::LastFailure();
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PAUSED);
    ASSERT_TRUE(UiDriver::IsShown(kPause));
    const int left = atStart - 5;
    EXPECT_EQ(UiDriver::ReadText(At(kPauseBox, "EmptyCells")), std::to_string(left));
    EXPECT_EQ(UiDriver::ReadText(At(kPauseBox, "ProgressText")),
              std::to_string(100 - left * 100 / atStart) + "%");
    const ProgressBar* bar = UiDriver::Find<ProgressBar>(At(kPauseBox, "Progress"));
    EXPECT_EQ(bar->minimum, 81 - atStart);
    EXPECT_EQ(bar->maximum, 81);
    EXPECT_EQ(bar->current, 81 - left);
    EXPECT_TRUE(UiDriver::IsShown(At(kPauseBox, "NextButton")));  // A classic game offers a new one.

    ASSERT_TRUE(UiDriver::Press(At(kPauseBox, "ResumeButton")));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
    EXPECT_FALSE(UiDriver::IsShown(kPause));
}

// The yes of the shared confirmation dialog used to replay the last next or restart ever pressed, also
// when another question was answered or the same answer came twice.
TEST_F(GameResult, PausePanelActsOnlyOnItsOwnQuestionAndOnlyOnce) {
    StartClassic(Difficulty::EASY);
    const int level = GameData::Instance().levelID;
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    const int cell = EmptyCell();
    ASSERT_TRUE(PressCell(cell));
    Game_Events::Update_Cell_Number_Method(Right(cell));
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/PauseButton"));

    // Restart asks; no leaves the board as it is.
    ASSERT_TRUE(UiDriver::Press(At(kPauseBox, "RestartButton")));
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/ConfirmationPanel"));
    ASSERT_TRUE(UiDriver::Press("Dialogs/ConfirmationPanel/Panel/NoButton"));
    EXPECT_TRUE(grid->Cell(cell)->Is_Correct_Number_Set());
    // A yes to some other question on the board does not restart it.
    Game_Events::On_ConfirmationPanel_Result_Method(true);
    EXPECT_TRUE(grid->Cell(cell)->Is_Correct_Number_Set());
    EXPECT_EQ(Pause()->buttonRequiresConfirmation_Pressed, Pause_Panel::PRESSED_NONE);

    // Asked and answered yes: restarted once, the panel closes, a stray yes later does nothing more.
    ASSERT_TRUE(UiDriver::Press(At(kPauseBox, "RestartButton")));
    ASSERT_TRUE(UiDriver::Press("Dialogs/ConfirmationPanel/Panel/YesButton"));
    EXPECT_FALSE(grid->Cell(cell)->Is_Correct_Number_Set());
    EXPECT_FALSE(UiDriver::IsShown(kPause));
    EXPECT_EQ(GameData::Instance().levelID, level);
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/PauseButton"));
    const int played = UserStatsMgr::GetPlayed(Mode::CLASSIC);
    Game_Events::On_ConfirmationPanel_Result_Method(true);
    EXPECT_EQ(UserStatsMgr::GetPlayed(Mode::CLASSIC), played);
    EXPECT_TRUE(UiDriver::IsShown(kPause));
}

TEST_F(GameResult, PauseNextStartsANewClassicGameAndRestartKeepsTheOtherModesBoard) {
    // A map level waits in its own file; the stored mode names the map while a classic game is played.
    ASSERT_TRUE(LevelData::EnsureLevelData(Mode::MAP, Difficulty::NORMAL, 120));
    StartClassic(Difficulty::HARD);
    const int first = GameData::Instance().levelID;
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    Lives::Instance()->lives = 1;
    Timer::Instance()->delay_time = 40.0f;

    // New game: the difficulty picker asks for the difficulty and starts the game at once.
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/PauseButton"));
    ASSERT_TRUE(UiDriver::Press(At(kPauseBox, "NextButton")));
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/DifficultyPicker"));
    ASSERT_TRUE(UiDriver::Press("Dialogs/DifficultyPicker/Panel/Difficulty5")) << UiDriver::LastFailure();
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/DifficultyPicker"));
    const GameData& game = GameData::Instance();
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::CLASSIC), Difficulty::MASTER);
    EXPECT_EQ(game.mode, Mode::CLASSIC);
    EXPECT_EQ(game.difficulty, Difficulty::MASTER);
    EXPECT_GT(game.levelID, 0);
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::CLASSIC), game.levelID);
    EXPECT_EQ(Lives::Instance()->lives, Lives::TOTAL_LIVES);
    EXPECT_EQ(Timer::Instance()->delay_time, 0.0f);
    EXPECT_EQ(grid->LevelID(), game.levelID);
    EXPECT_FALSE(UiDriver::IsShown(kPause));
    (void)first;

    GameModeMgr::SetGameMode(Mode::MAP);
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/PauseButton"));
    ASSERT_TRUE(UiDriver::Press(At(kPauseBox, "RestartButton")));
    ASSERT_TRUE(UiDriver::Press("Dialogs/ConfirmationPanel/Panel/YesButton"));
    EXPECT_TRUE(LevelData::FileExists(Mode::MAP));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 120);
}

// With ads ready before the board (as after the splash), a restart from the pause panel shows an
// interstitial: the panel stays open and the game paused under it, and after the ad the player resumes.
TEST_F(GameResult, AnInterstitialAfterARestartKeepsThePausePanelOpenUntilThePlayerResumes) {
    StartClassic(Difficulty::EASY);
    ASSERT_NE(AdsSetup::Instance(), nullptr);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    const int cell = EmptyCell();
    ASSERT_TRUE(PressCell(cell));
    Game_Events::Update_Cell_Number_Method(Right(cell));

    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/PauseButton"));
    ASSERT_TRUE(UiDriver::Press(At(kPauseBox, "RestartButton")));
    ASSERT_TRUE(UiDriver::Press("Dialogs/ConfirmationPanel/Panel/YesButton"));
    EXPECT_FALSE(grid->Cell(cell)->Is_Correct_Number_Set());
    EXPECT_FALSE(UiDriver::Press(At(kPauseBox, "ResumeButton")));  // Under the ad.
    ASSERT_TRUE(CloseHouseInterstitial());
    EXPECT_TRUE(UiDriver::IsShown(kPause));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PAUSED);

    ASSERT_TRUE(UiDriver::Press(At(kPauseBox, "ResumeButton"))) << UiDriver::LastFailure();
    EXPECT_FALSE(UiDriver::IsShown(kPause));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
}

TEST_F(GameResult, PausePanelSwapsTheMapButtonsOnceHoweverOftenItOpens) {
    GameModeMgr::SetGameMode(Mode::MAP);
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    ASSERT_NE(OpenBoard(), nullptr);
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/PauseButton"));
        EXPECT_TRUE(UiDriver::IsShown(At(kPauseBox, "ExitButton/MapLabel"))) << opening;
        EXPECT_FALSE(UiDriver::IsShown(At(kPauseBox, "ExitButton/Label"))) << opening;
        EXPECT_FALSE(UiDriver::IsShown(At(kPauseBox, "NextButton"))) << opening;
        ASSERT_TRUE(UiDriver::Press(At(kPauseBox, "ResumeButton")));
    }
}

TEST_F(GameResult, DifficultyPickerOpensOnTheWheelsChoiceAndHandsThePickToIt) {
    engine::Object* root = engine::Object::Create("Picker");
    auto* wheel = root->AddComponent<FortunePanel>();
    wheel->selectedRewardIndex = 2;
    engine::Object* holder = root->CreateChild("Selector");
    holder->SetActive(false);
    auto* picker = holder->AddComponent<DifficultySelectorMgr>();
    picker->fortunePanel = wheel;
    picker->colorActive = engine::Color::Red();
    picker->colorInactive = engine::Color::White();
    for (int k = 0; k < DifficultySelectorMgr::ITEM_COUNT; ++k)
        picker->difficultyItem[static_cast<std::size_t>(k)] =
            holder->CreateChild("Item" + std::to_string(k))->AddComponent<engine::Image>();
    holder->SetActive(true);
    EXPECT_EQ(picker->difficultyIndex, 3);  // HARD.
    for (int k = 0; k < DifficultySelectorMgr::ITEM_COUNT; ++k)
        EXPECT_EQ(picker->difficultyItem[static_cast<std::size_t>(k)]->GetColor() == engine::Color::Red(),
                  k == 2)
            << k;
    picker->DifficultySelector_OnClick(5);
    EXPECT_EQ(picker->difficultyIndex, 5);
    EXPECT_EQ(wheel->selectedRewardIndex, 4);  // MASTER.
    EXPECT_TRUE(picker->difficultyItem[4]->GetColor() == engine::Color::Red());
}

TEST_F(GameResult, MenuOperationsPauseFlagAndLoadTheSceneAfterTheirDelay) {
    GameModeMgr::SetGameMode(Mode::MAP);
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    ASSERT_NE(OpenBoard(), nullptr);
    auto* menu = engine::Object::Create("MenuButton")->AddComponent<Main_Menu_Button>();
    EXPECT_EQ(Main_Menu_Button::Instance(), menu);
    GameData& game = GameData::Instance();
    menu->Set_Pause(true);
    EXPECT_EQ(game.gameStatus, GameData::GameStatus::PAUSED);
    menu->Set_Pause(false);
    EXPECT_EQ(game.gameStatus, GameData::GameStatus::PLAYING);
    menu->Continue_Previous_Game(true);
    EXPECT_TRUE(game.continue_previous_game);
    menu->Exit_After_Won();
    EXPECT_FALSE(game.continue_previous_game);
    EXPECT_TRUE(game.exit_after_won);

    menu->_LoadScene(static_cast<int>(MyScenes::SPLASH));
    app.StepSeconds(0.6);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "GAMEPLAY");
    WaitForScene("SPLASH");
}

TEST_F(GameResult, DailyChallengeWinRaisesItsDayAndAnEventWinKeepsItsValidatedScore) {
    GameModeMgr::SetGameMode(Mode::DAILY_CHALLENGE);
    StartLevel(Mode::DAILY_CHALLENGE, Difficulty::HARD, 20261214);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    Lives::Instance()->lives = 2;
    WinBoard(grid);
    EXPECT_EQ(DCData::ReadData(2026, 12)[0][14], '2');
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::DAILY_CHALLENGE), 1);
    EXPECT_FALSE(EventCompetitiveIntegrityMgr::hasLastValidationResult);
    EXPECT_TRUE(SlotShown("LevelsButton"));
    EXPECT_FALSE(SlotShown("NextButton"));
    // A later win of the same day with fewer stars keeps the better digit.
    UserDCMgr::UpdateDCProgress(20261214, 1);
    EXPECT_EQ(DCData::ReadData(2026, 12)[0][14], '2');
    // The month's last day counts a trophy.
    const int trophies = UserDCMgr::GetTotalTrophyCount();
    UserDCMgr::UpdateDCProgress(20261231, 3);
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), trophies + 1);
    UserDCMgr::UpdateDCProgress(20261232, 3);  // No such day: reported, nothing stored.
    EXPECT_TRUE(Reported("UserDCMgr.UpdateDCProgress"));

    // An event win: without a tracked level the total stands for the leaderboard.
    GameData& game = GameData::Instance();
    game.SetGameMode(Mode::EVENT);
    const auto result = EventCompetitiveIntegrityMgr::FinalizeLevelScore(4213);
    EXPECT_TRUE(result.IsEligible);
    EXPECT_EQ(result.LeaderboardScore, 4213);
    EXPECT_TRUE(EventCompetitiveIntegrityMgr::hasLastValidationResult);
    WinPanel* win = engine::FindObjectOfType<WinPanel>(true);
    win->Show();
    EXPECT_TRUE(SlotShown("EventButton"));
    EXPECT_FALSE(SlotShown("WhyButton"));
    EXPECT_FALSE(UiDriver::IsShown(At(kWinBox, "ScoreRejected")));
    EXPECT_TRUE(win->animatedScoreCounters[0]->GetTextColor() == win->defaultScoreColor);
    // A rejected score shows in its colour with both marks and the explaining slot.
    EventCompetitiveIntegrityMgr::lastValidationResult.IsEligible = false;
    win->Show();
    EXPECT_TRUE(win->showScoreRejected);
    EXPECT_TRUE(SlotShown("WhyButton"));
    EXPECT_TRUE(UiDriver::IsShown(At(kWinBox, "ScoreRejected")));
    EXPECT_TRUE(UiDriver::IsShown(At(kWinBox, "ScoreRejectedDetail")));
    EXPECT_TRUE(win->animatedScoreCounters[0]->GetTextColor() == win->scoreRejectedColor);
    EventCompetitiveIntegrityMgr::ClearLastValidationResult();
}

TEST(WinPanelTitle, FollowsTheLivesAndTheScoresLastDigit) {
    struct Case {
        int total, lives;
        const char* expected;
    };
    const Case cases[] = {{4213, 3, "Woo Hoo!"},         {4218, 3, "Outstanding!"},
                          {4210, 3, "Awesome!"},         {4219, 2, "Amazing!"},
                          {4214, 2, "Very good!"},       {4200, 2, "Congratulations!"},
                          {4202, 1, "Congratulations!"}, {4203, 0, "Well done!"},
                          {4209, 0, "Very good!"},       {-4217, 3, "Magnificent!"}};
    for (const Case& c : cases)
        EXPECT_EQ(WinPanel::GetWinningTitle(c.total, c.lives), c.expected) << c.total << " " << c.lives;
}

TEST(GamePlayExitTable, EveryWayOfPlayLeavesToItsOwnScreen) {
    EXPECT_EQ(GamePlayExit::GetExitScene(Mode::MAP), MyScenes::MAP_LEVELS);
    EXPECT_EQ(GamePlayExit::GetExitScene(Mode::CLASSIC), MyScenes::MAIN_MENU);
    EXPECT_EQ(GamePlayExit::GetExitScene(Mode::DAILY_CHALLENGE), MyScenes::MAP_LEVELS_DC);
    EXPECT_EQ(GamePlayExit::GetExitScene(Mode::EVENT), MyScenes::EVENT);
    EXPECT_EQ(GamePlayExit::GetExitScene(Mode::ALL), MyScenes::SPLASH);
}

}  // namespace
