// A cell finds a note by the text of its slots (the first slot that holds exactly that number), and a
// digit key colours every label below it, a hidden one too.
#include <string>
#include <vector>

#include "board/GridCell_Layout.h"
#include "board/KeypadKeys.h"
#include "board/Theme.h"
#include "engine/Object.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using engine::Color;
using engine::UiDriver;

std::vector<std::string> Notes(const GridCell_Layout& cell) {
    return cell.Get_Cell_Notes();
}

TEST_F(BoardFixture, ANoteIsFoundInTheFirstSlotHoldingExactlyItsNumber) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    GridCell_Layout& cell = *grid->Cell(EmptyCell());
    const std::string blank = GridCell_Layout::EMPTY_NOTE;

    // Every slot holds 12: neither 1 nor 2 is a note there, 12 is, in the first slot.
    cell.Set_Note_Number_Value(12);
    cell.EraseNoteNumber(1);
    cell.EraseNoteNumber(2);
    EXPECT_EQ(Notes(cell), std::vector<std::string>(9, "12"));
    EXPECT_FALSE(cell.IsNoteInvalid(12));
    cell.SetNoteNumberInvalid(12);
    EXPECT_TRUE(cell.IsNoteInvalid(12));
    EXPECT_EQ(cell.NoteText(0)->GetColor(), Color::Red());
    EXPECT_NE(cell.NoteText(1)->GetColor(), Color::Red());
    cell.EraseNoteNumber(12);
    std::vector<std::string> expected(9, "12");
    expected[0] = blank;
    EXPECT_EQ(Notes(cell), expected);
    EXPECT_FALSE(cell.IsNoteInvalid(12));  // Slot 1 now holds the first 12, and it is not red.

    // A note the board lights stands out in its slot, and no longer once another digit is lit. Its own
    // solution digit is never a red note (no other cell of its lines may hold it).
    const int index = EmptyCell();
    const int mine = Right(index);
    int absent = 1;
    while (absent == mine || absent == WrongDigit(index))
        ++absent;
    cell.Set_Note_Number_Value(0);
    cell.SetNoteActive(true);
    cell.Set_Note_Single_Number_Value(mine, true);
    cell.Set_Note_Single_Number_Value(WrongDigit(index), true);
    cell.ShowHighlight(false, mine, true);
    EXPECT_EQ(cell.HighlightedNoteNumber(), mine);
    EXPECT_TRUE(cell.NoteImage(mine - 1)->IsEnabled());
    cell.ShowHighlight(false, absent, true);
    EXPECT_EQ(cell.HighlightedNoteNumber(), 0);
    EXPECT_FALSE(cell.NoteImage(mine - 1)->IsEnabled());
    cell.SetNoteActive(false);
}

TEST_F(BoardFixture, ADigitKeyColoursEveryLabelBelowItHiddenOnesToo) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    ASSERT_NE(OpenBoard(), nullptr);
    auto* key = UiDriver::Find<Number_Button>("Canvas/SafeArea/Keypad_CLASSIC/Key5");
    ASSERT_NE(key, nullptr);
    key->SetNumberUsage(false);  // Its usage count is hidden.
    Theme theme;
    theme.keypadTextColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    theme.keypadTextColorSelected = theme.keypadTextColor;
    theme.keypadTextColorNotes = theme.keypadTextColor;
    key->LoadTheme(theme);
    const std::vector<engine::Text*> labels = key->GetObject()->GetComponentsInChildren<engine::Text>(true);
    ASSERT_FALSE(labels.empty());
    bool sawHidden = false;
    for (engine::Text* label : labels) {
        EXPECT_EQ(label->GetColor(), key->CurrentTextColor()) << label->GetObject()->Name();
        sawHidden = sawHidden || !label->GetObject()->ActiveInHierarchy();
    }
    EXPECT_TRUE(sawHidden);
    EXPECT_EQ(key->CurrentTextColor().r, 0.1f);
}

}  // namespace
