// The board in play from its keypad: both input modes and notes, typed digits, lives lost and the game at
// zero, a star bought back, paid and free hints with the gem-refill dialog, the completion waves, the
// auto-complete run, the clock, themes and board options.
#include <algorithm>

#include "ads/FirebaseMgr.h"
#include "board/BoardOptionsMgr.h"
#include "board/GridThemeMgr.h"
#include "board/Hint_Button.h"
#include "board/KeypadKeys.h"
#include "board/KeypadMgr.h"
#include "board/ThemeMgr.h"
#include "board/WatchAd_Button.h"
#include "board/YozAssistMgr.h"
#include "core/TavrinPrefs.h"
#include "engine/Input.h"
#include "engine/ui/KeyShortcut.h"
#include "platform/AnalyticsService.h"
#include "progress/UserMgr.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using engine::UiDriver;

constexpr const char* kKeypad = "Canvas/SafeArea/Keypad_CLASSIC";

std::string Key(const std::string& name) {
    return std::string(kKeypad) + "/" + name;
}

// Hints and gems can unlock an achievement, whose pop-up covers the keypad until it is closed.
void DismissUnlockPopup() {
    if (engine::Object* popup =
            engine::Object::Find("UnlockPopups/AchievementMonitor/AchievementUnlockedPanel", true))
        popup->SetActive(false);
}

bool PressKey(const std::string& name) {
    return UiDriver::Press(Key(name));
}

bool PressDigit(int digit) {
    return PressKey("Key" + std::to_string(digit));
}

int EmptyCount(const Grid_Layout& grid) {
    int n = 0;
    for (int i = 0; i < 81; ++i)
        n += grid.Cell(i)->Get_Cell_Number() == 0 ? 1 : 0;
    return n;
}

int HintEvents() {
    const auto events = platform::AnalyticsService::Instance().Events();
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [](const auto& e) { return e.name == "tvr_btn_hint"; }));
}

struct BoardInPlay : BoardFixture {
    void SetUp() override {
        BoardFixture::SetUp();
        TavrinPrefs::DeleteKey(KeypadMgr::SP_LAYOUT);
        TavrinPrefs::DeleteKey(BoardOptionsMgr::SP_TIMER);
        TavrinPrefs::DeleteKey(BoardOptionsMgr::SP_NUMBER_USAGE);
        TavrinPrefs::Save();
        YozAssistMgr::Instance().ClearAll();
    }
    // A level of its own: boards won here leave their stars in the player's progress.
    Grid_Layout* Open(Mode mode = Mode::MAP, int level = 333) {
        StartLevel(mode, Difficulty::NORMAL, level);
        return OpenBoard();
    }
    // Fills every empty cell but the given ones with its solution, directly on the cells.
    void SolveAllBut(Grid_Layout& grid, const std::vector<int>& keep) {
        for (int i = 0; i < 81; ++i) {
            if (grid.Cell(i)->Get_Cell_Number() == 0 && std::find(keep.begin(), keep.end(), i) == keep.end())
                grid.Cell(i)->Set_Correct_Number();
        }
    }
};

TEST_F(BoardInPlay, PlaysFromTheKeypadInBothModesWithNotesAndTypedDigits) {
    Grid_Layout* grid = Open();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(UiDriver::IsShown(kKeypad));
    for (const char* other : {"Keypad_RETRO", "Keypad_LEGACY", "Keypad_PRO"})
        EXPECT_FALSE(UiDriver::IsShown(std::string("Canvas/SafeArea/") + other)) << other;

    // Cell first: select, then the digit key.
    const int a = EmptyCell();
    ASSERT_TRUE(PressCell(a));
    ASSERT_TRUE(PressDigit(Right(a))) << UiDriver::LastFailure();
    EXPECT_EQ(grid->Cell(a)->Get_Cell_Number(), Right(a));

    // Notes on: the key toggles a note; the notes key recolours the digit keys.
    const int b = EmptyCell(a + 1);
    ASSERT_TRUE(PressCell(b));
    auto* five = UiDriver::Find<Number_Button>(Key("Key5"));
    const engine::Color normal = five->CurrentBackgroundColor();
    ASSERT_TRUE(PressKey("Notes"));
    EXPECT_TRUE(GameData::Instance().IsNotesActive());
    EXPECT_NE(five->CurrentBackgroundColor(), normal);
    ASSERT_TRUE(PressDigit(Right(b)));
    EXPECT_EQ(grid->Cell(b)->Get_Cell_Number(), 0);
    EXPECT_EQ(grid->Cell(b)->Get_Cell_Notes()[static_cast<std::size_t>(Right(b) - 1)],
              std::to_string(Right(b)));
    ASSERT_TRUE(PressKey("Notes"));
    EXPECT_FALSE(GameData::Instance().IsNotesActive());

    // A desktop player types the digit; Delete erases a wrong one.
    engine::Input::TapKey(
        static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit1) + WrongDigit(b) - 1));
    app.Step(2);
    EXPECT_EQ(grid->Cell(b)->Get_Cell_Number(), WrongDigit(b));
    ForgiveWrongDigits();
    ASSERT_TRUE(PressCell(b));
    engine::Input::TapKey(engine::KeyCode::Delete);
    app.Step(2);
    EXPECT_EQ(grid->Cell(b)->Get_Cell_Number(), 0);

    // Number first: the digit key picks the active number (its key highlighted), a tap fills the cell.
    ASSERT_TRUE(PressKey("InputMode"));
    EXPECT_FALSE(InputModeMgr::GetInstance().IsInCellSelectionMode());
    EXPECT_EQ(UiDriver::ReadText(Key("InputMode")), "Number Sel.");
    ASSERT_TRUE(PressDigit(Right(b)));
    EXPECT_EQ(InputModeMgr::GetInstance().GetActiveNumber(), Right(b));
    EXPECT_EQ(UiDriver::Find<Number_Button>(Key("Key" + std::to_string(Right(b))))->CurrentBackgroundColor(),
              ThemeMgr::activeTheme.keypadBackgroundColorSelected);
    ASSERT_TRUE(PressCell(b));
    EXPECT_EQ(grid->Cell(b)->Get_Cell_Number(), Right(b));
    // The eraser becomes the active tool.
    ASSERT_TRUE(PressKey("Eraser"));
    EXPECT_EQ(InputModeMgr::GetInstance().GetActiveNumber(), 0);
    EXPECT_EQ(UiDriver::Find<Rubber_Button>(Key("Eraser"))->CurrentBackgroundColor(),
              ThemeMgr::activeTheme.keypadBackgroundColorSelected);
    ASSERT_TRUE(PressKey("InputMode"));

    // A digit standing nine times is dimmed and ignores presses.
    SolveAllBut(*grid, {});
    app.Step(1);
    auto* full = UiDriver::Find<Number_Button>(Key("Key1"));
    EXPECT_EQ(full->CurrentUsage(), 9);
    EXPECT_LT(full->CurrentBackgroundColor().a, 1.0f);
}

TEST_F(BoardInPlay, WrongDigitsCostLivesTheGameEndsAtZeroAndABoughtStarResumesIt) {
    Grid_Layout* grid = Open();
    ASSERT_NE(grid, nullptr);
    int gameOvers = 0;
    Game_Events::On_GameOver.Add([&] { ++gameOvers; });
    const int cell = EmptyCell();
    for (int lost = 1; lost <= 3; ++lost) {
        ASSERT_TRUE(PressCell(cell)) << lost;
        ASSERT_TRUE(PressDigit(WrongDigit(cell))) << lost;
        EXPECT_EQ(Lives::Instance()->GetLives(), 3 - lost);
        app.Step(2);
        if (lost < 3) {
            EXPECT_TRUE(UiDriver::IsShown("Canvas/StarBackPanel")) << lost;
            EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/StatusBar/BuyStarHorizontal"));
            ASSERT_TRUE(UiDriver::Press("Canvas/StarBackPanel/Box/Close"));
            Game_Events::On_Clear_Number_Method();
        }
    }
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::LOST);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(UiDriver::IsShown("Canvas/GameOverPanel"));
    // A star bought on the game-over panel resumes the board with one life.
    UserMgr::AddGems(1);
    ASSERT_TRUE(UiDriver::Press("Canvas/GameOverPanel/Box/BuyStar")) << UiDriver::LastFailure();
    app.Step(2);
    EXPECT_EQ(Lives::Instance()->GetLives(), 1);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/GameOverPanel"));
    // At one life the star-back offer comes again, and the board waits while it is open.
    EXPECT_TRUE(UiDriver::IsShown("Canvas/StarBackPanel"));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PAUSED);
    ASSERT_TRUE(UiDriver::Press("Canvas/StarBackPanel/Box/Close"));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
    // A free star on the game-over panel, after the next game over.
    Lives::Instance()->lives = 1;
    Game_Events::On_Wrong_Number_Method();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown("Canvas/GameOverPanel"));
    ASSERT_TRUE(UiDriver::Press("Canvas/GameOverPanel/Box/FreeStar")) << UiDriver::LastFailure();
    app.Step(2);
    EXPECT_EQ(Lives::Instance()->GetLives(), 1);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/GameOverPanel"));
    // At one life the star-back offer comes again, and the board waits while it is open.
    EXPECT_TRUE(UiDriver::IsShown("Canvas/StarBackPanel"));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PAUSED);
    ASSERT_TRUE(UiDriver::Press("Canvas/StarBackPanel/Box/Close"));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
    EXPECT_FALSE(YozAssistMgr::Instance().IsFreeAvailable(YozAssistMgr::AssistType::RecoverStar, Mode::MAP));

    // An ad that cannot come leaves a lost game lost, not playing behind its panel.
    Lives::Instance()->lives = 1;
    Game_Events::On_Wrong_Number_Method();
    ASSERT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::LOST);
    auto* watchAd = UiDriver::Find<WatchAd_Button>("Canvas/GameOverPanel/Box/WatchAd");
    ASSERT_NE(watchAd, nullptr);
    watchAd->OnClick();
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::LOST);
    EXPECT_FALSE(watchAd->IsPending());
    GameData::Instance().SetGameStatus(GameData::GameStatus::PLAYING);
    Lives::Instance()->lives = 1;

    // Without gems a star is refused.
    UserMgr::UseGems(UserMgr::GetGems());
    UiDriver::Find<BuyStar_Button>("Canvas/StarBackPanel/Box/BuyStar")->OnClick();
    EXPECT_EQ(Lives::Instance()->GetLives(), 1);
}

TEST_F(BoardInPlay, TheClassicModePlaysOnWithoutLives) {
    Grid_Layout* grid = Open(Mode::CLASSIC, 333);
    ASSERT_NE(grid, nullptr);
    GameModeMgr::SetGameMode(Mode::CLASSIC);
    for (int i = 0; i < 4; ++i)
        Game_Events::On_Wrong_Number_Method();
    EXPECT_EQ(Lives::Instance()->GetLives(), 0);
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
}

TEST_F(BoardInPlay, AFreeHintThenAPaidOneAndTheRefillDialogResumesTheBoardWhenClosed) {
    FirebaseMgr::Instance();
    app.StepSeconds(3.0);
    ASSERT_TRUE(FirebaseMgr::IsFirebaseReady());
    Grid_Layout* grid = Open();
    ASSERT_NE(grid, nullptr);
    UserMgr::UseGems(UserMgr::GetGems());
    UserMgr::AddGems(1);
    app.StepSeconds(1.2);  // The balance counts to its new value.
    EXPECT_EQ(UiDriver::ReadText("Canvas/SafeArea/StatusBar/Gems"), "1/30");
    const int empty = EmptyCount(*grid);
    const int hintEvents = HintEvents();

    // A game starts with a free hint: no gem is taken, and the key counts down afterwards.
    EXPECT_EQ(UiDriver::ReadText(Key("Hint/State")), "Free");
    DismissUnlockPopup();
    ASSERT_TRUE(PressKey("Hint")) << UiDriver::LastFailure();
    EXPECT_EQ(EmptyCount(*grid), empty - 1);
    EXPECT_EQ(UserMgr::GetGems(), 1);
    EXPECT_EQ(HintEvents(), hintEvents + 1);
    app.Step(1);
    EXPECT_EQ(UiDriver::ReadText(Key("Hint/State")), "1m");

    // The next one costs a gem.
    DismissUnlockPopup();
    ASSERT_TRUE(PressKey("Hint")) << UiDriver::LastFailure();
    EXPECT_EQ(EmptyCount(*grid), empty - 2);
    EXPECT_EQ(UserMgr::GetGems(), 0);
    EXPECT_EQ(HintEvents(), hintEvents + 2);
    app.StepSeconds(1.2);
    EXPECT_EQ(UiDriver::ReadText("Canvas/SafeArea/StatusBar/Gems"), "0/30");

    // No gems, no free hint: the board pauses behind the refill dialog; no hint, no event.
    DismissUnlockPopup();
    ASSERT_TRUE(PressKey("Hint"));
    EXPECT_EQ(EmptyCount(*grid), empty - 2);
    EXPECT_EQ(HintEvents(), hintEvents + 2);
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PAUSED);
    ASSERT_TRUE(UiDriver::IsShown("Canvas/RefillGemsPanel"));
    const float clock = Timer::GetCurrentTime();
    app.Step(3);
    EXPECT_FLOAT_EQ(Timer::GetCurrentTime(), clock);
    // Closed without buying: the board plays on and the clock runs again.
    ASSERT_TRUE(UiDriver::Press("Canvas/RefillGemsPanel/Box/Close"));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
    app.Step(3);
    EXPECT_GT(Timer::GetCurrentTime(), clock);

    // A hint the board cannot give (nothing to fill) sends no event.
    SolveAllBut(*grid, {});
    UserMgr::AddGems(1);
    const int before = HintEvents();
    UiDriver::Find<Hint_Button>(Key("Hint"))->Press();
    EXPECT_EQ(HintEvents(), before);
}

TEST_F(BoardInPlay, ARowCompletedPlaysItsWaveOutwardFromThePlacedCell) {
    Grid_Layout* grid = Open();
    ASSERT_NE(grid, nullptr);
    // The schedule: a row completed by its fifth cell, then a box after a row.
    Grid_Layout::CompletedUnitAnimation row;
    row.Type = Grid_Layout::CompletedUnitType::Row;
    row.Cells = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    row.FlashStrength = 1.0f;
    std::map<int, Grid_Layout::ScheduledCellAnimation> schedule;
    grid->CollectCompletedUnitAnimation(row, 4, schedule);
    EXPECT_FLOAT_EQ(schedule[4].Delay, 0.0f);
    EXPECT_FLOAT_EQ(schedule[3].Delay, 0.022f);
    EXPECT_FLOAT_EQ(schedule[5].Delay, 0.044f);
    EXPECT_FLOAT_EQ(schedule[8].Delay, 0.176f);
    Grid_Layout::CompletedUnitAnimation box;
    box.Type = Grid_Layout::CompletedUnitType::Region;
    box.Cells = {3, 4, 5, 12, 13, 14, 21, 22, 23};
    box.StartDelay = 0.07f;
    box.FlashStrength = 0.9f;
    grid->CollectCompletedUnitAnimation(box, 4, schedule);
    EXPECT_FLOAT_EQ(schedule[4].Delay, 0.0f);  // The earlier delay and the stronger flash stay.
    EXPECT_FLOAT_EQ(schedule[4].FlashStrength, 1.0f);
    EXPECT_FLOAT_EQ(schedule[13].Delay, 0.07f + 3 * 0.022f);  // Fourth by distance, after 3 and 5.

    // On the board: the last gap of a row, filled from the keypad, waves the whole row.
    int rowStart = -1;
    for (int r = 0; r < 9 && rowStart < 0; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (Initial()[static_cast<std::size_t>(r * 9 + c)] == 0) {
                rowStart = r * 9;
                break;
            }
        }
    }
    int last = -1;
    for (int i = rowStart; i < rowStart + 9; ++i) {
        if (grid->Cell(i)->Get_Cell_Number() != 0)
            continue;
        if (last >= 0)
            grid->Cell(last)->Set_Correct_Number();
        last = i;
    }
    ASSERT_TRUE(PressCell(last));
    ASSERT_TRUE(PressDigit(Right(last)));
    app.StepSeconds(0.5);
    for (int i = rowStart; i < rowStart + 9; ++i)
        EXPECT_GE(grid->Cell(i)->CompletionWavesPlayed(), 1) << i;
    // The cells come back to their rest pose.
    EXPECT_FLOAT_EQ(
        grid->Cell(last)->GetComponent<engine::RectTransform>()->LocalScale().x,
        grid->Cell(rowStart == 0 ? 80 : 0)->GetComponent<engine::RectTransform>()->LocalScale().x);
}

TEST_F(BoardInPlay, AutoCompleteFillsANearlySolvedBoardInNumberFirstModeWithNotesOn) {
    Grid_Layout* grid = Open();
    ASSERT_NE(grid, nullptr);
    std::vector<int> keep;
    for (int i = 0; i < 81 && keep.size() < 3; ++i) {
        if (Initial()[static_cast<std::size_t>(i)] == 0 && (keep.empty() || i / 9 != keep.back() / 9))
            keep.push_back(i);
    }
    SolveAllBut(*grid, keep);
    ASSERT_TRUE(grid->IsAutoCompleteReady());
    int completes = 0;
    Game_Events::On_Board_Complete.Add([&] { ++completes; });
    InputModeMgr::GetInstance().ChangeInputMethod();
    ASSERT_TRUE(PressKey("Notes"));
    // The cells were set directly, so the readiness the board tells after a right digit is told here; the
    // offer shows, and pressing it starts the run.
    Game_Events::On_AutoComplete_Ready_Method();
    const char* offer = "Canvas/SafeArea/AutoComplete/Panel";
    ASSERT_TRUE(UiDriver::IsShown(offer));
    ASSERT_TRUE(UiDriver::Press(offer));
    EXPECT_TRUE(grid->IsAutoCompleteRunning());
    EXPECT_TRUE(UiDriver::IsShown(std::string(pexla_test::kSquarePath) + "/ScreenLocker"));
    app.StepSeconds(0.4);
    EXPECT_EQ(EmptyCount(*grid), 2);  // One filled, then a pause of 0.75 s.
    app.StepSeconds(2.5);
    EXPECT_EQ(EmptyCount(*grid), 0);
    for (int i : keep)
        EXPECT_TRUE(grid->Cell(i)->Is_Correct_Number_Set()) << i;
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);
    EXPECT_FALSE(grid->IsAutoCompleteRunning());
    EXPECT_FALSE(UiDriver::IsShown(std::string(pexla_test::kSquarePath) + "/ScreenLocker"));
}

TEST_F(BoardInPlay, ThemesAndBoardOptionsApply) {
    Grid_Layout* grid = Open();
    ASSERT_NE(grid, nullptr);
    Theme dark = ThemeMgr::activeTheme;
    dark.keypadBackgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
    dark.gridTextColorHighlighted = {0.9f, 0.2f, 0.2f, 1.0f};
    dark.gridTextColorHighlightedUser = engine::Color::Clear();
    ASSERT_NE(ThemeMgr::Instance, nullptr);
    ThemeMgr::Instance->themes[static_cast<std::size_t>(ThemeMgr::ThemeID::DARK)] = dark;
    ThemeMgr::Instance->ChangeTheme(static_cast<int>(ThemeMgr::ThemeID::DARK));
    EXPECT_EQ(UiDriver::Find<Number_Button>(Key("Key3"))->CurrentBackgroundColor(),
              dark.keypadBackgroundColor);
    EXPECT_EQ(GridThemeMgr::gridTextColorHighlightedUser, dark.gridTextColorHighlighted);

    auto* options = engine::FindObjectOfType<BoardOptionsMgr>();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/SafeArea/StatusBar/Clock"));  // Off by default.
    options->ChangeTimer();
    EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/StatusBar/Clock"));
    EXPECT_TRUE(BoardOptionsMgr::IsTimerVisible());
    options->ChangeOpaqueGrid();
    EXPECT_FALSE(grid->OpaqueGridOption());
    EXPECT_EQ(TavrinPrefs::GetString(BoardOptionsMgr::SP_OPAQUE_GRID, std::nullopt).has_value(), true);
    options->ChangeOpaqueGrid();
    EXPECT_FALSE(TavrinPrefs::GetString(BoardOptionsMgr::SP_OPAQUE_GRID, std::nullopt).has_value());
    options->ChangeNumberUsage();
    EXPECT_EQ(UiDriver::ReadText(Key("Key1/Usage")),
              "(" + std::to_string(grid->GetNumberUsageSnapshot()[1]) + ")");
    KeypadMgr::SetActiveKeypad(static_cast<int>(KeypadMgr::KeypadID::PRO));
    options->LoadActiveKeypad();
    EXPECT_EQ(KeypadMgr::GetActiveKeypad(), KeypadMgr::KeypadID::PRO);
    EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/Keypad_PRO"));
    EXPECT_FALSE(UiDriver::IsShown(kKeypad));
}

}  // namespace
