// The board's known faults, each mended: a failing listener, a side change, a board without a puzzle, a
// damaged board file, stored settings out of range, saving a won board, the culture of the saved time,
// and the mode whose file the board touches.
#include <algorithm>
#include <optional>

#include "board/Line_Indicator.h"
#include "core/CryptoMgr.h"
#include "core/GameModeMgr.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/ui/RectTransform.h"
#include "platform/Culture.h"
#include "progress/UserMgr.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/fixtures/SaveFileSupport.h"

namespace {

using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

// The deciphered value of the file's line with the tag, if any.
std::optional<std::string> StoredValue(Mode mode, const std::string& tag) {
    // Lines are deciphered one at a time until one carries the tag, so with a repeated tag the
    // first line wins.
    for (const std::string& line : pexla_test::ReadLines(LevelData::GetFullPathName(mode))) {
        const std::string plain = CryptoMgr::Instance().Decrypt(line);
        // rfind with position 0 is a prefix test, and the colon keeps a tag from matching a longer
        // one that begins with it. For the tag "ab", the line "ab:61.5" gives "61.5", taken from
        // index 3.
        if (plain.rfind(tag + ":", 0) == 0)
            return plain.substr(tag.size() + 1);
    }
    // No line with the tag is told apart from a line with an empty value, which gives an empty
    // string.
    return std::nullopt;
}

TEST_F(BoardFixture, AFailingListenerIsReportedByItsEventAndTheOthersStillHear) {
    int later = 0;
    // The throwing listener is added first, so the count below shows that the event goes on to the
    // next one after a failure.
    Game_Events::On_Cell_Selected.Add([](int) { throw std::runtime_error("listener broke"); });
    Game_Events::On_Cell_Selected.Add([&](int) { ++later; });
    Game_Events::Cell_Selected_Method(4);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(Reported("Game_Events.On_Cell_Selected"));
    EXPECT_TRUE(Reported("listener broke"));
    // No listener at all, and the event nobody raises or hears: nothing happens.
    Game_Events::On_Give_Hint_After_Ad_Method();
    Game_Events::On_Board_Complete_Method();
}

TEST_F(BoardFixture, ASideChangeRescalesTheCellsKeepsTheEntriesAndNeverWinsTwice) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    // Recording starts before the win, since the number of "complete" events is checked at the
    // end.
    Record();
    const int empty = EmptyCell();
    ASSERT_TRUE(PressCell(empty));
    Game_Events::Update_Cell_Number_Method(Right(empty));  // Not saved yet.
    GridCell_Layout* before = grid->Cell(empty);
    const float oldScale = before->GetComponent<engine::RectTransform>()->LocalScale().x;

    // The side is changed through the square's own size, and the frames stepped after it let the
    // board take up the new side.
    auto* square = engine::UiDriver::Find<engine::RectTransform>(pexla_test::kSquarePath);
    square->SetSizeDelta({900.0f, 900.0f});
    app.Step(3);
    EXPECT_FLOAT_EQ(grid->SmallestSide(), 900.0f);
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat(Grid_Layout::SP_GRID_SMALLEST_SIDE, 0.0f), 900.0f);
    EXPECT_EQ(grid->Cell(empty), before);  // The same cell, not a new one.
    EXPECT_EQ(grid->Cell(empty)->Get_Cell_Number(), Right(empty));
    const float newScale = before->GetComponent<engine::RectTransform>()->LocalScale().x;
    // The 28 units taken off do not scale with the side, so the ratio is 872 / 1012, about 0.862,
    // and not 900 / 1040, about 0.865.
    EXPECT_NEAR(newScale, oldScale * (900.0f - 12.0f - 16.0f) / (1040.0f - 12.0f - 16.0f), 1e-4);
    // Cell 80 is the last of the 81. Its position plus its scaled width of 100 units must end
    // exactly on the new side, so the grid fills the square.
    auto* last = grid->Cell(80)->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(last->AnchoredPosition().x + 100.0f * newScale, 900.0f, 1e-2);

    // After the win a pause deletes the file and a further side change reloads nothing.
    grid->Solve_Sudoku();
    app.SendPause(true);
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    app.SendPause(false);
    // A third side, different from 900, so that the won board really meets another change.
    square->SetSizeDelta({800.0f, 800.0f});
    app.Step(4);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "complete"), 1);
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);
}

TEST_F(BoardFixture, ABoardWithoutAPuzzleGivesNoHintShowsAnErrorAndIsNeverWon) {
    // A daily-challenge id that no calendar can build: the load fails and the board stays empty.
    GameData::Instance().SetData(Mode::DAILY_CHALLENGE, Difficulty::EASY, 1234);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(Reported("InitGrid missing board data"));
    // A usage of -1 means there is no board to count, which differs from 0, a digit not placed
    // yet.
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(grid->GetNumberUsageSnapshot()[d], -1);
    Record();
    // The balance is kept to show that neither hint request below costs a gem when no hint can be
    // given.
    const int gems = UserMgr::GetGems();
    Game_Events::On_Give_Hint_Method(1);
    Game_Events::On_Give_Hint_Method(0);
    EXPECT_EQ(UserMgr::GetGems(), gems);
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(grid->Cell(i)->Get_Cell_Number(), 0);
    // The toast may already be on screen or still be first in the queue, so either place counts.
    // The key on screen joins type and text with a bar, while a waiting message is compared by its
    // text alone.
    ToastMgr* toasts = ToastMgr::Instance();
    const bool shown =
        (toasts->CurrentMessageKey() && *toasts->CurrentMessageKey() == "ERROR|Invalid data") ||
        (!toasts->WaitingMessages().empty() && toasts->WaitingMessages().front().text == "Invalid data");
    EXPECT_TRUE(shown);
    // The completion check is asked for outright: a board whose 81 cells are all zero must not
    // pass it.
    Game_Events::On_Check_Board_Complete_Method();
    EXPECT_NE(GameData::Instance().gameStatus, GameData::GameStatus::WON);
    EXPECT_TRUE(std::find(raised.begin(), raised.end(), "complete") == raised.end());
}

TEST_F(BoardFixture, ADamagedBoardFileIsReportedDeletedAndTheLevelStartsAfresh) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 121);
    // The bad lines go in after the level is set up and before the board opens, so that the
    // board's own load meets them.
    pexla_test::WriteLines(LevelData::GetFullPathName(Mode::MAP), {"not a cipher text", "nor this"});
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(Reported("Invalid level file"));
    EXPECT_EQ(grid->CellCount(), 81);
    EXPECT_EQ(grid->LevelID(), 121);
    EXPECT_TRUE(GameData::IsValidBoardData(GameData::Instance().boardData));
    EXPECT_FALSE(GameData::Instance().continue_previous_game);
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 121);  // A fresh file of the same level.
    // The errors of the load are counted first. Ten more frames must add none, so the damage is
    // not reported again on every frame.
    const std::size_t errors = log.Lines(platform::LogLevel::Error).size();
    app.Step(10);
    EXPECT_EQ(log.Lines(platform::LogLevel::Error).size(), errors);
}

TEST_F(BoardFixture, StoredInputSettingsOutsideTheirRangesReadAsDefaults) {
    struct Case {
        int mode;
        int number;
        InputModeMgr::Mode expectedMode;
        int expectedNumber;
    };
    // The first two rows are out of range above and below, and fall back to cell selection and
    // number 1. The last two hold the limits 0 and 9, which are kept; 0 is the eraser, so it must
    // not be taken for a missing number.
    const Case cases[] = {
        {5, 12, InputModeMgr::Mode::CellSelection, 1},
        {-1, -3, InputModeMgr::Mode::CellSelection, 1},
        {1, 0, InputModeMgr::Mode::NumberSelection, 0},
        {0, 9, InputModeMgr::Mode::CellSelection, 9},
    };
    for (const Case& c : cases) {
        TavrinPrefs::SetInt(InputModeMgr::SP_ACTIVE_INPUT_METHOD, c.mode, false);
        TavrinPrefs::SetInt(InputModeMgr::SP_ACTIVE_NUMBER, c.number, false);
        // The reset comes after both values are stored, so that the next GetInstance reads them
        // instead of keeping the previous case's state.
        InputModeMgr::ResetForTest();
        EXPECT_EQ(InputModeMgr::GetInstance().getActiveInputMode(), c.expectedMode) << c.mode;
        EXPECT_EQ(InputModeMgr::GetInstance().GetActiveNumber(), c.expectedNumber) << c.number;
    }
}

TEST_F(BoardFixture, AWonBoardIsNeverSavedByAPauseOrAFocusLoss) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    grid->Solve_Sudoku();
    ASSERT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);
    // The focus loss is checked before the pause, because a pause deletes a won board's file and
    // would hide one written here.
    app.SendFocus(false);
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    app.SendFocus(true);
    app.SendPause(true);
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    app.StepSeconds(4.0);  // Nor by the debounce of the last entries.
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
}

TEST_F(BoardFixture, TheSavedTimeIsWrittenInTheInvariantForm) {
    // German writes a decimal comma, so a time formatted by the current culture would be stored as
    // "61,5".
    platform::Culture::SetCurrent("de-DE");
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    // The time is set directly and no frame is stepped before the pause, so exactly 61.5 is saved.
    Timer::Instance()->delay_time = 61.5f;
    app.SendPause(true);
    // The raw text is checked as well as the value read back, since a writer and a reader that
    // both used the comma would still agree.
    EXPECT_EQ(StoredValue(Mode::MAP, LevelData::TAG_TIME), "61.5");
    EXPECT_FLOAT_EQ(LevelData::ReadData_Time(Mode::MAP), 61.5f);
}

TEST_F(BoardFixture, TheBoardTouchesOnlyTheFileOfItsOwnGamesMode) {
    ASSERT_TRUE(LevelData::EnsureLevelData(Mode::CLASSIC, Difficulty::EASY, 5));
    const std::vector<std::string> classicFile =
        pexla_test::ReadLines(LevelData::GetFullPathName(Mode::CLASSIC));
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    // Both stored modes now point to CLASSIC while the game being opened is a MAP one, so a board
    // that went by them would touch the wrong file.
    GameModeMgr::SetGameMode(Mode::CLASSIC);
    GameModeMgr::SetPlayButtonMode(Mode::CLASSIC);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    const int empty = EmptyCell();
    ASSERT_TRUE(PressCell(empty));
    Game_Events::Update_Cell_Number_Method(Right(empty));
    app.SendPause(true);
    // The entry is looked for in the MAP file, which shows that the pause saved to the game's own
    // mode.
    auto board = LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ((*board->unsolved)[static_cast<std::size_t>(empty)], Right(empty));
    grid->Solve_Sudoku();
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    app.Step(1);
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
    // The lines are compared as stored, still enciphered, with those read before the board opened;
    // neither the save, the win nor leaving the board may alter them.
    EXPECT_EQ(pexla_test::ReadLines(LevelData::GetFullPathName(Mode::CLASSIC)), classicFile);
}

}  // namespace
