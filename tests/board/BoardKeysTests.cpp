// The arrow keys on the board: they move the selection as taps would, with the highlights, hold at the
// edges, start at the top-left cell, and do nothing in number-first mode or while something covers the board.
#include "board/Board_Keys.h"
#include "board/Line_Indicator.h"
#include "engine/Input.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using engine::KeyCode;
using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

TEST(BoardKeysNeighbour, MovesOneCellAndHoldsAtTheEdges) {
    struct Case {
        int from;
        KeyCode key;
        int to;
    };
    const Case cases[] = {
        {40, KeyCode::Up, 31},    {40, KeyCode::Down, 49}, {40, KeyCode::Left, 39}, {40, KeyCode::Right, 41},
        {0, KeyCode::Up, 0},      {0, KeyCode::Left, 0},   {8, KeyCode::Right, 8},  {9, KeyCode::Left, 9},
        {17, KeyCode::Right, 17}, {80, KeyCode::Down, 80}, {72, KeyCode::Down, 72}, {76, KeyCode::Up, 67},
        {-1, KeyCode::Down, 0},   {-1, KeyCode::Right, 0}, {81, KeyCode::Up, 0},    {40, KeyCode::Digit5, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Board_Keys::Neighbour(c.from, c.key), c.to) << c.from << " key " << static_cast<int>(c.key);
}

struct BoardKeys : BoardFixture {
    Grid_Layout* grid = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
        grid = OpenBoard();
        ASSERT_NE(grid, nullptr);
    }
    void Tap(KeyCode key) {
        engine::Input::TapKey(key);
        app.Step(2);
    }
    int Selected() const {
        int selected = -1;
        for (int i = 0; i < 81; ++i) {
            if (grid->Cell(i)->IsSelected()) {
                EXPECT_EQ(selected, -1) << "two cells selected";
                selected = i;
            }
        }
        return selected;
    }
};

TEST_F(BoardKeys, ArrowsMoveTheSelectionWithItsHighlights) {
    ASSERT_EQ(Selected(), -1);
    Tap(KeyCode::Down);
    EXPECT_EQ(Selected(), 0);  // Nothing selected: the first arrow picks the top-left cell.

    const int empty = EmptyCell(30);
    ASSERT_TRUE(PressCell(empty));
    const int target = empty % 9 == 8 ? empty - 1 : empty + 1;
    Tap(empty % 9 == 8 ? KeyCode::Left : KeyCode::Right);
    EXPECT_EQ(Selected(), target);
    if (!grid->Cell(target)->HasNumber()) {
        for (int i : Line_Indicator::Get_Vertical_Line(target))
            EXPECT_TRUE(grid->Cell(i)->IsHighlighted()) << i;
    }
    Tap(KeyCode::Up);
    EXPECT_EQ(Selected(), target - 9);

    // The edge holds: the selection stays put however often the arrow is pressed.
    ASSERT_TRUE(PressCell(8));
    Tap(KeyCode::Right);
    Tap(KeyCode::Up);
    EXPECT_EQ(Selected(), 8);
    EXPECT_FALSE(grid->Cell(empty)->HasNumber());  // Moving never writes a digit.
}

TEST_F(BoardKeys, ArrowsDoNothingInNumberFirstModeOrUnderACover) {
    ASSERT_TRUE(PressCell(40));
    InputModeMgr::GetInstance().ChangeInputMethod();
    ASSERT_FALSE(InputModeMgr::GetInstance().IsInCellSelectionMode());
    const std::vector<int> before = [&] {
        std::vector<int> digits;
        for (int i = 0; i < 81; ++i)
            digits.push_back(grid->Cell(i)->Get_Cell_Number());
        return digits;
    }();
    Tap(KeyCode::Right);
    Tap(KeyCode::Down);
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(grid->Cell(i)->Get_Cell_Number(), before[static_cast<std::size_t>(i)]) << i;
    InputModeMgr::GetInstance().ChangeInputMethod();

    ASSERT_TRUE(PressCell(40));
    ASSERT_EQ(Selected(), 40);
    grid->screenLocker.Get()->SetActive(true);  // The board is busy: a tap would not reach a cell.
    Tap(KeyCode::Right);
    EXPECT_EQ(Selected(), 40);
    grid->screenLocker.Get()->SetActive(false);
    Tap(KeyCode::Right);
    EXPECT_EQ(Selected(), 41);
}

}  // namespace
