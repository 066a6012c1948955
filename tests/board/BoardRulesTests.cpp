// Board rules beyond the played game: the geometry, the input modes, the cells' edge cases, the level
// label, a restored board that is already won, and the autosave's quiet time.
#include <algorithm>

#include "board/Line_Indicator.h"
#include "core/TavrinPrefs.h"
#include "engine/ui/RectTransform.h"
#include "progress/UserMgr.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using Line = Line_Indicator::Line;

// Cells are numbered 0 to 80 row by row, so 40 is row 4, column 4 (4 * 9 + 4). Its column steps by
// 9 and its box starts at 30, which is row 3, column 3. The indices must come in rising order, as
// the comparison is element by element.
TEST(LineIndicator, RowsColumnsAndBoxes) {
    EXPECT_EQ(Line_Indicator::Get_Horizontal_Line(40), (Line{36, 37, 38, 39, 40, 41, 42, 43, 44}));
    EXPECT_EQ(Line_Indicator::Get_Vertical_Line(40), (Line{4, 13, 22, 31, 40, 49, 58, 67, 76}));
    EXPECT_EQ(Line_Indicator::Get_Region(40), (Line{30, 31, 32, 39, 40, 41, 48, 49, 50}));
    EXPECT_EQ(Line_Indicator::Get_Region(0), (Line{0, 1, 2, 9, 10, 11, 18, 19, 20}));
    EXPECT_EQ(Line_Indicator::Get_Region(80), (Line{60, 61, 62, 69, 70, 71, 78, 79, 80}));
    EXPECT_EQ(Line_Indicator::Get_Square_Pos(80), std::make_pair(8, 8));
    // Index 81 is the first one past the board. The position lookup answers it with (-1, -1),
    // while the row lookup throws.
    EXPECT_EQ(Line_Indicator::Get_Square_Pos(81), std::make_pair(-1, -1));
    EXPECT_THROW(Line_Indicator::Get_Horizontal_Line(81), std::out_of_range);
    // These cells lie in the four boxes that share an edge with the centre box: 12 is row 1,
    // column 3, in the top middle box, and 27 is row 3, column 0, in the middle left one.
    const int primary[] = {3, 5, 12, 14, 21, 23, 27, 29, 33, 38, 42, 47, 51, 53, 57, 59, 66, 68, 75, 77};
    for (int i : primary)
        EXPECT_TRUE(Grid_Layout::IsPrimaryBackground(i)) << i;
    // Cells of corner boxes and of the centre box: 60 is row 6, column 6, in the bottom right box,
    // and 30, 40 and 50 are the centre box's diagonal.
    const int secondary[] = {0, 2, 6, 8, 30, 40, 50, 60, 80};
    for (int i : secondary)
        EXPECT_FALSE(Grid_Layout::IsPrimaryBackground(i)) << i;
}

TEST_F(BoardFixture, InputModesSwitchBackAndForthAndAreKept) {
    std::vector<std::pair<InputModeMgr::Mode, int>> heard;
    Game_Events::On_Input_Mode_Change.Add([&](InputModeMgr::Mode m, int n) { heard.emplace_back(m, n); });
    InputModeMgr& input = InputModeMgr::GetInstance();
    EXPECT_TRUE(input.IsInCellSelectionMode());
    EXPECT_EQ(input.GetActiveNumber(), 1);
    input.ChangeInputMethod();
    input.SetActiveNumber(7);
    input.ChangeInputMethod();
    // Setting the active number raises the event as well, which makes three with the two mode
    // switches. The first still carries the starting number 1, the last the new 7.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], std::make_pair(InputModeMgr::Mode::NumberSelection, 1));
    EXPECT_EQ(heard[2], std::make_pair(InputModeMgr::Mode::CellSelection, 7));
    InputModeMgr::ResetForTest();
    EXPECT_TRUE(InputModeMgr::GetInstance().IsInCellSelectionMode());
    EXPECT_EQ(InputModeMgr::GetInstance().GetActiveNumber(), 7);
}

TEST_F(BoardFixture, CellEdgeCases) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    Record();
    const int cell = EmptyCell();
    const int wrong = WrongDigit(cell);
    // Steps to the next digit, with 9 wrapping to 1, and steps once more if that is the solution.
    // With wrong 8 and solution 9, 8 % 9 + 1 is 9, so the second form gives (8 + 1) % 9 + 1 = 1.
    const int otherWrong = wrong % 9 + 1 == Right(cell) ? (wrong + 1) % 9 + 1 : wrong % 9 + 1;
    ASSERT_TRUE(PressCell(cell));

    // The notes a filled cell hides come back once its digit is erased.
    Game_Events::On_Note_Active_Method(true);
    // This note stays hidden under the wrong digits that follow, until the eraser clears it in
    // notes mode.
    Game_Events::Update_Cell_Number_Method(Right(cell));
    Game_Events::On_Note_Active_Method(false);
    engine::Object* notes = grid->Cell(cell)->GetObject()->FindChild("Notes");
    ASSERT_NE(notes, nullptr);
    // The digit has to be a wrong one: a cell showing its solution is final and would ignore the
    // later steps.
    Game_Events::Update_Cell_Number_Method(wrong);
    EXPECT_FALSE(notes->ActiveSelf());
    // A second wrong digit is another mistake; the same digit again does nothing.
    raised.clear();
    Game_Events::Update_Cell_Number_Method(otherWrong);
    Game_Events::Update_Cell_Number_Method(otherWrong);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "wrong"), 1);
    // In notes mode a wrong cell takes no note, and the eraser clears only its notes.
    Game_Events::On_Note_Active_Method(true);
    raised.clear();
    // The refused note still raises "check" and "changed", but neither "usage" nor "wrong", since
    // the digit stays.
    Game_Events::Update_Cell_Number_Method(wrong);
    EXPECT_EQ(grid->Cell(cell)->Get_Cell_Number(), otherWrong);
    EXPECT_EQ(grid->Cell(cell)->Get_Cell_Notes()[static_cast<std::size_t>(wrong - 1)], " ");
    EXPECT_EQ(raised, (std::vector<std::string>{"check", "changed:" + std::to_string(cell)}));
    Game_Events::On_Clear_Number_Method();
    EXPECT_EQ(grid->Cell(cell)->Get_Cell_Number(), otherWrong);
    EXPECT_EQ(grid->Cell(cell)->Get_Cell_Notes()[static_cast<std::size_t>(Right(cell) - 1)], " ");
    Game_Events::On_Note_Active_Method(false);

    // Number-first mode with the eraser: a tap erases and tells the change twice.
    InputModeMgr::GetInstance().ChangeInputMethod();
    InputModeMgr::GetInstance().SetActiveNumber(0);
    raised.clear();
    ASSERT_TRUE(PressCell(cell));
    EXPECT_EQ(grid->Cell(cell)->Get_Cell_Number(), 0);
    // The notes object follows the digit, not its own content: it is active again although its
    // note was cleared above.
    EXPECT_TRUE(notes->ActiveSelf());
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "changed:" + std::to_string(cell)), 2);

    // A given can be selected but never changes, in either mode.
    InputModeMgr::GetInstance().SetActiveNumber(WrongDigit(GivenCell()));
    raised.clear();
    ASSERT_TRUE(PressCell(GivenCell()));
    EXPECT_TRUE(grid->Cell(GivenCell())->IsSelected());
    EXPECT_TRUE(raised.empty());
}

TEST_F(BoardFixture, MapLevelLabelsAndARestoredWonBoard) {
    struct Case {
        int level;
        const char* label;
    };
    const Case cases[] = {{7, "# 007"}, {1234, "# 1234"}};
    for (const Case& c : cases) {
        StartLevel(Mode::MAP, Difficulty::NORMAL, c.level);
        ASSERT_NE(OpenBoard(), nullptr);
        EXPECT_EQ(engine::UiDriver::ReadText("Canvas/SafeArea/LevelLabel"), c.label);
        // The board is left before its file is deleted, because leaving can itself write a save.
        // Deleting first could let that save bring the old level back for the next case.
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
        app.Step(1);
        LevelData::DeleteFile(Mode::MAP);
    }

    // A saved board whose cells are all right is won as it loads.
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    // The dereference relies on StartLevel having stored a board for this mode and difficulty.
    GameData::Board_Data board = *LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL);
    board.unsolved = GameData::Board_Data::MakeCells(*board.solved);
    LevelData::SaveData(Mode::MAP, 120, Difficulty::NORMAL, 3, "10", board, std::nullopt);
    GameData::Instance().SetData(Mode::MAP, Difficulty::NORMAL, 120);
    int completed = 0;
    // The listener is added before the board opens, since completion is raised during the opening.
    Game_Events::On_Board_Complete.Add([&] { ++completed; });
    ASSERT_NE(OpenBoard(), nullptr);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::WON);
}

TEST_F(BoardFixture, AHintFillsOneEmptyCellForAGemAndNothingWhenNoCellIsEmpty) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    Record();
    // Two gems leave one after the first hint, so the refusal at the end comes from the lack of an
    // empty cell and not from a lack of gems.
    UserMgr::SetGems(2);
    auto emptyCount = [&] {
        int n = 0;
        for (int i = 0; i < 81; ++i)
            n += grid->Cell(i)->Get_Cell_Number() == 0 ? 1 : 0;
        return n;
    };
    const int before = emptyCount();
    Game_Events::On_Give_Hint_Method(1);
    EXPECT_EQ(emptyCount(), before - 1);
    EXPECT_EQ(UserMgr::GetGems(), 1);
    ASSERT_EQ(std::count_if(raised.begin(), raised.end(),
                            [](const std::string& e) { return e.rfind("right:", 0) == 0; }),
              1);
    // The effects sit on the hinted cell and end themselves.
    int hinted = -1;
    // A "right:42" entry holds the cell index after its six-character prefix. Calling rfind with
    // position 0 matches only at the start of the text.
    for (const std::string& e : raised)
        if (e.rfind("right:", 0) == 0)
            hinted = std::stoi(e.substr(6));
    ASSERT_GE(hinted, 0);
    // World rectangles make the two centres comparable whatever the parents and scales of the cell
    // and the effect.
    const engine::Vector2 cellCentre =
        grid->Cell(hinted)->GetComponent<engine::RectTransform>()->WorldRect().Center();
    for (const char* name : {"HintEffectLight", "HintEffectStars"}) {
        engine::Object* fx = grid->GetObject()->FindChild(name);
        ASSERT_NE(fx, nullptr) << name;
        const engine::Vector2 centre = fx->GetComponent<engine::RectTransform>()->WorldRect().Center();
        EXPECT_NEAR(centre.x, cellCentre.x, 1.0f) << name;
        EXPECT_NEAR(centre.y, cellCentre.y, 1.0f) << name;
    }
    app.StepSeconds(1.5);
    EXPECT_EQ(grid->GetObject()->FindChild("HintEffectLight"), nullptr);
    EXPECT_EQ(grid->GetObject()->FindChild("HintEffectStars"), nullptr);

    // Only wrong digits left to fix: no candidate, nothing paid.
    for (int i = 0; i < 81; ++i) {
        if (grid->Cell(i)->Get_Cell_Number() != 0)
            continue;
        // Dozens of wrong digits follow one another here, so the earlier ones are forgiven before
        // each new one.
        ForgiveWrongDigits();
        ASSERT_TRUE(PressCell(i));
        Game_Events::Update_Cell_Number_Method(WrongDigit(i));
    }
    ForgiveWrongDigits();
    const int gems = UserMgr::GetGems();
    raised.clear();
    Game_Events::On_Give_Hint_Method(1);
    EXPECT_EQ(UserMgr::GetGems(), gems);
    EXPECT_TRUE(std::none_of(raised.begin(), raised.end(),
                             [](const std::string& e) { return e.rfind("right:", 0) == 0; }));
}

TEST_F(BoardFixture, LeavingTheScreenSavesTheBoardWithItsLivesAndTime) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    const int cell = EmptyCell();
    ASSERT_TRUE(PressCell(cell));
    Game_Events::Update_Cell_Number_Method(Right(cell));
    // Lives and time are set directly to values that can be recognised in the file. The test never
    // waits out the three seconds of the autosave, so the save must come from leaving.
    Lives::Instance()->lives = 2;
    Timer::Instance()->delay_time = 42.25f;
    const std::size_t errors = log.Lines(platform::LogLevel::Error).size();
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    app.Step(1);
    EXPECT_EQ(log.Lines(platform::LogLevel::Error).size(), errors);
    auto board = LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ((*board->unsolved)[static_cast<std::size_t>(cell)], Right(cell));
    EXPECT_EQ(LevelData::ReadData_Lives(Mode::MAP), 2);
    EXPECT_FLOAT_EQ(LevelData::ReadData_Time(Mode::MAP), 42.25f);
}

TEST_F(BoardFixture, ACachedSideBuildsTheBoardInTheFirstFrameAndTheMeasuredOneTakesOver) {
    TavrinPrefs::SetFloat(Grid_Layout::SP_GRID_SMALLEST_SIDE, 500.0f, true);
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    // The scene is loaded directly and stepped once, so that the checks see the first frame,
    // before the measured side replaces the cached one.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::GAMEPLAY));
    app.Step(1);
    auto* grid = engine::UiDriver::Find<Grid_Layout>(pexla_test::kGridPath);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->IsGridInited());
    EXPECT_FLOAT_EQ(grid->SmallestSide(), 500.0f);
    // Kept to show that the new side rescales the existing cells instead of building new ones.
    GridCell_Layout* first = grid->Cell(0);
    app.Step(3);  // The fitted square, measured the same on two frames.
    EXPECT_FLOAT_EQ(grid->SmallestSide(), 1040.0f);
    EXPECT_EQ(grid->Cell(0), first);
    // The scale comes to 1012 / 900, about 1.1244. The same sum with the cached side of 500 would
    // give about 0.5244.
    EXPECT_NEAR(grid->Cell(0)->GetComponent<engine::RectTransform>()->LocalScale().x,
                (1040.0f - 12.0f - 16.0f) / 900.0f, 1e-4);
}

TEST_F(BoardFixture, TenChangesASecondApartAreSavedThreeSecondsAfterTheFirstUnsavedOne) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    Grid_Layout* grid = OpenBoard();
    ASSERT_NE(grid, nullptr);
    app.StepSeconds(3.5);  // The fresh board's first save (its notes were cleared).
    EXPECT_FALSE(grid->HasPendingSave());
    // Saves are counted by their debug log line, so the count depends on that line's wording and
    // on level 120.
    auto saves = [&] {
        const auto lines = log.Lines(platform::LogLevel::Debug);
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Level 120 Successfully Saved") != std::string::npos;
        });
    };
    const auto before = saves();
    int done = 0;
    for (int i = 0; i < 81 && done < 10; ++i) {
        if (Initial()[static_cast<std::size_t>(i)] != 0)
            continue;
        ASSERT_TRUE(PressCell(i));
        Game_Events::Update_Cell_Number_Method(Right(i));
        ++done;
        // One second is shorter than the autosave delay. If each change restarted the delay, no
        // save would happen during this loop.
        app.StepSeconds(1.0);
    }
    // A save at most three seconds after each first unsaved change, each holding several changes...
    EXPECT_GE(saves() - before, 2);
    app.StepSeconds(3.1);
    EXPECT_FALSE(grid->HasPendingSave());
    const auto settled = saves();
    // Changes come at about seconds 0 to 9. If the save at 3 just misses the change at 3, saves
    // fall at 3, 6, 9 and 12, which is four. If it includes that change, the next one waiting is
    // at 4, and saves fall at 3, 7 and 11, which is three.
    EXPECT_GE(settled - before, 3);
    EXPECT_LE(settled - before, 4);
    // ...and none once the changes stop.
    app.StepSeconds(5.0);
    EXPECT_EQ(saves(), settled);
}

}  // namespace
