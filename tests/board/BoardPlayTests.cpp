// A whole board played through the event hub and the cells: selection and highlights, right and wrong
// digits, notes in both input modes, erasing, digit counts, the completion test, the autosave three
// seconds after a change and on pause, and the board coming back with its notes.
#include <algorithm>
#include <functional>
#include <utility>

#include "board/Line_Indicator.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

int CountShowing(const Grid_Layout& grid, int digit) {
    int n = 0;
    for (int i = 0; i < 81; ++i)
        n += grid.Cell(i)->Get_Cell_Number() == digit ? 1 : 0;
    return n;
}

TEST_F(BoardFixture, PlaysAWholeBoardSavesItAndResumesItWithItsNotes) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->CellCount(), 81);
    EXPECT_EQ(engine::UiDriver::ReadText("Canvas/SafeArea/LevelLabel"), "# 120");
    Record();

    // Digit counts follow the board.
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(grid->GetNumberUsageSnapshot()[d], CountShowing(*grid, d)) << d;

    // Selecting an empty cell highlights its row, column and box; a given highlights its equal digits.
    const int empty = EmptyCell();
    ASSERT_TRUE(PressCell(empty));
    EXPECT_TRUE(grid->Cell(empty)->IsSelected());
    for (int i : Line_Indicator::Get_Horizontal_Line(empty))
        EXPECT_TRUE(grid->Cell(i)->IsHighlighted()) << i;
    for (int i : Line_Indicator::Get_Region(empty))
        EXPECT_TRUE(grid->Cell(i)->IsHighlighted()) << i;
    const int given = GivenCell();
    ASSERT_TRUE(PressCell(given));
    EXPECT_FALSE(grid->Cell(empty)->IsSelected());
    const int givenDigit = grid->Cell(given)->Get_Cell_Number();
    for (int i = 0; i < 81; ++i) {
        const bool same = grid->Cell(i)->Get_Cell_Number() == givenDigit;
        EXPECT_EQ(grid->Cell(i)->IsHighlighted(), same) << i;
    }
    Game_Events::Update_Cell_Number_Method(WrongDigit(given));  // A given never changes.
    EXPECT_EQ(grid->Cell(given)->Get_Cell_Number(), givenDigit);

    // A wrong digit, then the right one, with their events in order.
    ASSERT_TRUE(PressCell(empty));
    raised.clear();
    const int wrong = WrongDigit(empty);
    const int usageBefore = grid->GetNumberUsageSnapshot()[wrong];
    Game_Events::Update_Cell_Number_Method(wrong);
    EXPECT_EQ(raised,
              (std::vector<std::string>{"usage", "wrong", "check", "changed:" + std::to_string(empty)}));
    EXPECT_TRUE(grid->Cell(empty)->Has_Wrong_Value());
    EXPECT_EQ(grid->GetNumberUsageSnapshot()[wrong], usageBefore + 1);
    EXPECT_EQ(grid->Cell(empty)->NumberColor(), engine::Color::White());  // Wrong and selected.
    raised.clear();
    Game_Events::Update_Cell_Number_Method(Right(empty));
    EXPECT_EQ(raised, (std::vector<std::string>{"usage", "right:" + std::to_string(empty), "check",
                                                "changed:" + std::to_string(empty)}));
    EXPECT_FALSE(grid->Cell(empty)->Has_Wrong_Value());
    EXPECT_EQ(grid->GetNumberUsageSnapshot()[wrong], usageBefore);
    raised.clear();
    Game_Events::Update_Cell_Number_Method(wrong);  // A cell showing its solution is final.
    EXPECT_TRUE(raised.empty());

    // Notes in cell-first mode: toggled on and off; one that clashes with a right digit turns red.
    const int noted = EmptyCell(empty + 1);
    Game_Events::On_Note_Active_Method(true);
    ASSERT_TRUE(PressCell(noted));
    Game_Events::Update_Cell_Number_Method(Right(noted));
    const int clash = Right(empty);  // Right in a neighbour of the same row when both share it.
    Game_Events::Update_Cell_Number_Method(clash == Right(noted) ? WrongDigit(noted) : clash);
    std::vector<std::string> notes = grid->Cell(noted)->Get_Cell_Notes();
    EXPECT_EQ(notes[static_cast<std::size_t>(Right(noted) - 1)], std::to_string(Right(noted)));
    Game_Events::Update_Cell_Number_Method(Right(noted));
    notes = grid->Cell(noted)->Get_Cell_Notes();
    EXPECT_EQ(notes[static_cast<std::size_t>(Right(noted) - 1)], " ");
    Game_Events::Update_Cell_Number_Method(Right(noted));
    const bool shareRow =
        Line_Indicator::Get_Horizontal_Line(noted)[0] == Line_Indicator::Get_Horizontal_Line(empty)[0];
    if (shareRow && clash != Right(noted)) {
        EXPECT_TRUE(grid->Cell(noted)->IsNoteInvalid(clash));
    }
    EXPECT_EQ(grid->Cell(noted)->Get_Cell_Number(), 0);

    // Erasing in notes mode clears the notes; then notes go back on for the save.
    Game_Events::On_Clear_Number_Method();
    for (const std::string& text : grid->Cell(noted)->Get_Cell_Notes())
        EXPECT_EQ(text, " ");
    Game_Events::Update_Cell_Number_Method(Right(noted));
    Game_Events::Update_Cell_Number_Method(WrongDigit(noted));
    Game_Events::On_Note_Active_Method(false);

    // Erasing a wrong digit in cell-first mode.
    const int third = EmptyCell(noted + 1);
    ASSERT_TRUE(PressCell(third));
    Game_Events::Update_Cell_Number_Method(WrongDigit(third));
    EXPECT_TRUE(grid->Cell(third)->Has_Wrong_Value());
    Game_Events::On_Clear_Number_Method();
    EXPECT_EQ(grid->Cell(third)->Get_Cell_Number(), 0);
    EXPECT_FALSE(grid->Cell(third)->Has_Wrong_Value());

    // Number-first mode: the active number goes into every tapped cell; with notes on it toggles a note;
    // the eraser as the active tool erases.
    InputModeMgr& input = InputModeMgr::GetInstance();
    input.ChangeInputMethod();
    const int fourth = EmptyCell(third + 1);
    input.SetActiveNumber(WrongDigit(fourth));
    ForgiveWrongDigits();
    ASSERT_TRUE(PressCell(fourth));
    EXPECT_TRUE(grid->Cell(fourth)->Has_Wrong_Value());
    ForgiveWrongDigits();
    input.SetActiveNumber(0);
    ASSERT_TRUE(PressCell(fourth));
    EXPECT_EQ(grid->Cell(fourth)->Get_Cell_Number(), 0);
    Game_Events::On_Note_Active_Method(true);
    input.SetActiveNumber(Right(fourth));
    ASSERT_TRUE(PressCell(fourth));
    EXPECT_EQ(grid->Cell(fourth)->Get_Cell_Notes()[static_cast<std::size_t>(Right(fourth) - 1)],
              std::to_string(Right(fourth)));
    Game_Events::On_Note_Active_Method(false);
    input.ChangeInputMethod();

    // The save comes three seconds after the last change, not before.
    app.StepSeconds(2.5);
    EXPECT_TRUE(grid->HasPendingSave());
    app.StepSeconds(0.6);
    EXPECT_FALSE(grid->HasPendingSave());
    LevelData::BoardNotes saved = LevelData::ReadData_BoardNotes(Mode::MAP);
    EXPECT_EQ(saved[noted], (std::vector<int>{std::min(Right(noted), WrongDigit(noted)),
                                              std::max(Right(noted), WrongDigit(noted))}));
    EXPECT_EQ(saved[fourth], (std::vector<int>{Right(fourth)}));

    // A change and a pause: saved at once.
    ASSERT_TRUE(PressCell(third));
    Game_Events::Update_Cell_Number_Method(Right(third));
    app.SendPause(true);
    EXPECT_FALSE(grid->HasPendingSave());
    auto board = LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ((*board->unsolved)[static_cast<std::size_t>(third)], Right(third));
    app.SendPause(false);

    // Leaving and coming back resumes the board with its digits and notes.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    app.Step(1);
    GameData::Instance().SetData(Mode::MAP, Difficulty::NORMAL, 120);
    grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(GameData::Instance().continue_previous_game);
    EXPECT_EQ(grid->Cell(empty)->Get_Cell_Number(), Right(empty));
    EXPECT_EQ(grid->Cell(third)->Get_Cell_Number(), Right(third));
    EXPECT_EQ(grid->Cell(noted)->Get_Cell_Notes()[static_cast<std::size_t>(Right(noted) - 1)],
              std::to_string(Right(noted)));
    EXPECT_EQ(grid->Cell(fourth)->Get_Cell_Notes()[static_cast<std::size_t>(Right(fourth) - 1)],
              std::to_string(Right(fourth)));

    // Filling every cell right completes the board once; leaving deletes its file.
    raised.clear();
    for (int i = 0; i < 81; ++i) {
        if (grid->Cell(i)->Is_Correct_Number_Set())
            continue;
        ASSERT_TRUE(PressCell(i));
        Game_Events::Update_Cell_Number_Method(Right(i));
    }
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "complete"), 1);
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);
    EXPECT_TRUE(GameData::Instance().exit_after_won);
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(grid->GetNumberUsageSnapshot()[d], 9) << d;
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    app.Step(1);
    EXPECT_FALSE(LevelData::FileExists(Mode::MAP));
}

// The board redraws only the cells whose highlight changes, so after every tap and digit each cell must
// already look as a fresh redraw of its state would: colours of its tint, digit and notes.
TEST_F(BoardFixture, EveryCellLooksAsItsStateSaysAfterTapsDigitsAndNotes) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    auto look = [](GridCell_Layout& cell) {
        std::vector<engine::Color> colors = {cell.Colors().normalColor, cell.Colors().selectedColor,
                                             cell.NumberColor()};
        for (int slot = 0; slot < 9; ++slot) {
            if (engine::Text* text = cell.NoteText(slot))
                colors.push_back(text->GetColor());
            if (engine::Image* image = cell.NoteImage(slot))
                colors.push_back(image->IsEnabled() ? image->GetColor() : engine::Color::Clear());
        }
        return colors;
    };
    auto expectDrawn = [&](const std::string& step) {
        for (int i = 0; i < 81; ++i) {
            GridCell_Layout& cell = *grid->Cell(i);
            const std::vector<engine::Color> shown = look(cell);
            cell.ApplyTheme();
            EXPECT_EQ(shown, look(cell)) << step << ", cell " << i;
        }
    };

    const int a = EmptyCell();
    const int b = EmptyCell(a + 1);  // Often in a's row: some cells stay lit, others go dark.
    const int c = EmptyCell(b + 1);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"tap an empty cell", [&] { ASSERT_TRUE(PressCell(a)); }},
        {"tap another", [&] { ASSERT_TRUE(PressCell(b)); }},
        {"a wrong digit", [&] { Game_Events::Update_Cell_Number_Method(WrongDigit(b)); }},
        {"the right digit", [&] { Game_Events::Update_Cell_Number_Method(Right(b)); }},
        {"tap a given", [&] { ASSERT_TRUE(PressCell(GivenCell())); }},
        {"notes on a third cell",
         [&] {
             Game_Events::On_Note_Active_Method(true);
             ASSERT_TRUE(PressCell(c));
             Game_Events::Update_Cell_Number_Method(Right(c));
             Game_Events::Update_Cell_Number_Method(WrongDigit(c));
             Game_Events::On_Note_Active_Method(false);
         }},
        {"tap the cell of its note's digit", [&] { ASSERT_TRUE(PressCell(a)); }},
        {"the digit its note holds, next to it", [&] { Game_Events::Update_Cell_Number_Method(Right(a)); }},
        {"number first, a tap fills",
         [&] {
             InputModeMgr::GetInstance().ChangeInputMethod();
             InputModeMgr::GetInstance().SetActiveNumber(Right(c));
             ASSERT_TRUE(PressCell(c));
         }},
        {"nothing selected", [&] { Game_Events::Cell_Selected_Method(-1); }},
    };
    for (const auto& [step, run] : steps) {
        run();
        ForgiveWrongDigits();
        expectDrawn(step);
    }
}

}  // namespace
