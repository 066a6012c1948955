// The grader: each technique on a pattern set up by hand (an open board whose candidates are cut down
// until only the pattern is left), and whole puzzles rated end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/Generator.h"
#include "tools/Grader.h"
#include "tools/Solver.h"

namespace storegen {
namespace {

// Rows and columns count from 0, row by row: Cell(4, 8) is 4 * 9 + 8 = 44.
int Cell(int row, int col) {
    return row * 9 + col;
}

// Builds a candidate set with one bit per digit, so sets can be joined and cut with bit
// operations.
DigitMask Digits(std::initializer_list<int> digits) {
    DigitMask mask = 0;
    for (int d : digits)
        mask |= DigitBit(d);
    return mask;
}

// Can only take candidates away: a digit in keep that the cell has already lost stays lost. The
// complement is an int with its high bits set, so it is cut to the nine digit bits before the
// cast. Keeping {1, 2} removes 3 to 9.
void KeepOnly(Grader& board, int cell, DigitMask keep) {
    board.RemoveCandidates(cell, static_cast<DigitMask>(~keep & kAllDigits));
}

// Drops digit d from every cell of the row except the given columns.
void ConfineInRow(Grader& board, int digit, int row, std::initializer_list<int> cols) {
    // The listed columns are left as they are, and so is the digit in the other rows. Calls for
    // different digits or rows can therefore be stacked to build one pattern.
    for (int c = 0; c < 9; ++c)
        if (std::find(cols.begin(), cols.end(), c) == cols.end())
            board.RemoveCandidates(Cell(row, c), DigitBit(digit));
}

// The same cut for a column: the digit stays in the given rows and in the other columns.
void ConfineInCol(Grader& board, int digit, int col, std::initializer_list<int> rows) {
    for (int r = 0; r < 9; ++r)
        if (std::find(rows.begin(), rows.end(), r) == rows.end())
            board.RemoveCandidates(Cell(r, col), DigitBit(digit));
}

// One pattern and samples of its effect. The two lists need not name each cell the step touches;
// they pick telling ones, often a cell that sees the whole pattern against one that sees just part
// of it.
struct PatternCase {
    const char* name;
    Technique technique;
    // Receives a board on which each empty cell still has nine candidates, and cuts it down to the
    // pattern.
    std::function<void(Grader&)> setUp;
    std::vector<std::pair<int, int>> removed;  // (cell, digit) the step must remove.
    std::vector<std::pair<int, int>> kept;     // (cell, digit) it must leave alone.
};

// The case's name as one word, so that test listings read ".../naked_pair_in_a_row". CTest takes the name
// from the printed parameter, and keeps the whole comment when a name generator is given instead.
void PrintTo(const PatternCase& c, std::ostream* out) {
    // GoogleTest finds this function by the namespace of its argument, so it has to stay beside
    // PatternCase. The cast is needed because isalnum is undefined for negative char values.
    for (const char* ch = c.name; *ch != '\0'; ++ch)
        *out << (std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_');
}

class GraderPatternTest : public ::testing::TestWithParam<PatternCase> {};

// Runs one case in a fixed order: set up, snapshot, apply, compare. With the snapshot taken after
// the set-up, a missing candidate can be put down to the step and not to the preparation.
TEST_P(GraderPatternTest, RemovesExactlyWhatThePatternProves) {
    const PatternCase& c = GetParam();
    // No solution is passed, so the grader does not check the step against one. An open board has
    // many solutions, and a pattern set up by hand need not agree with any given grid.
    Grader board(Grid{});
    c.setUp(board);
    std::array<DigitMask, 81> before{};
    for (int cell = 0; cell < 81; ++cell)
        before[cell] = board.Candidates(cell);

    // Apply tells whether the technique made progress. Without progress the comparisons below
    // would mean nothing, so the test stops here.
    ASSERT_TRUE(board.Apply(c.technique)) << c.name;
    for (auto [cell, digit] : c.removed) {
        // The candidate must have been there before the step; otherwise the check after it would
        // pass for a removal that never happened.
        EXPECT_TRUE(before[cell] & DigitBit(digit)) << c.name << ": set-up lost " << digit << " at " << cell;
        EXPECT_FALSE(board.Candidates(cell) & DigitBit(digit))
            << c.name << ": " << digit << " stays at " << cell;
    }
    for (auto [cell, digit] : c.kept)
        EXPECT_TRUE(board.Candidates(cell) & DigitBit(digit))
            << c.name << ": " << digit << " went at " << cell;
    // The expression leaves the bits that are set now and were not before. It must be 0 in all 81
    // cells, since a step may narrow candidates but not restore them.
    for (int cell = 0; cell < 81; ++cell)
        EXPECT_EQ(board.Candidates(cell) & ~before[cell], 0)
            << c.name << ": a candidate came back at " << cell;
}

INSTANTIATE_TEST_SUITE_P(
    Techniques, GraderPatternTest,
    ::testing::Values(
        PatternCase{"pointing", Technique::Pointing,
                    [](Grader& b) {
                        // In box 0 the digit 5 is left in row 0 alone, so one of r0c0 to r0c2
                        // takes it and the rest of the row loses it. Row 1 outside the box and
                        // column 0 below it are untouched.
                        for (int cell : {Cell(1, 0), Cell(1, 1), Cell(1, 2), Cell(2, 0), Cell(2, 1), Cell(2, 2)})
                            b.RemoveCandidates(cell, DigitBit(5));
                    },
                    {{Cell(0, 3), 5}, {Cell(0, 8), 5}},
                    {{Cell(0, 0), 5}, {Cell(1, 3), 5}, {Cell(3, 0), 5}}},
        PatternCase{"claiming", Technique::Claiming, [](Grader& b) { ConfineInRow(b, 7, 0, {0, 1, 2}); },
                    {{Cell(1, 0), 7}, {Cell(2, 2), 7}},
                    {{Cell(0, 1), 7}, {Cell(3, 0), 7}, {Cell(1, 3), 7}}},
        PatternCase{"naked pair in a row", Technique::NakedPair,
                    [](Grader& b) {
                        // The two cells share a row but no box, so 1 and 2 go from row 0 alone.
                        // r1c0 sees just one of them and keeps its 1.
                        KeepOnly(b, Cell(0, 0), Digits({1, 2}));
                        KeepOnly(b, Cell(0, 4), Digits({1, 2}));
                    },
                    {{Cell(0, 1), 1}, {Cell(0, 8), 2}},
                    {{Cell(1, 0), 1}, {Cell(1, 4), 2}, {Cell(0, 1), 3}}},
        PatternCase{"naked pair in a row and a box", Technique::NakedPair,
                    [](Grader& b) {
                        // Here the pair lies in row 0 and also in box 0, and one step must clear
                        // both units: r0c5 through the row, r2c2 through the box.
                        KeepOnly(b, Cell(0, 0), Digits({1, 2}));
                        KeepOnly(b, Cell(0, 1), Digits({1, 2}));
                    },
                    {{Cell(0, 5), 1}, {Cell(2, 2), 2}},
                    {{Cell(3, 0), 1}}},
        PatternCase{"hidden pair", Technique::HiddenPair,
                    [](Grader& b) {
                        // 8 and 9 have the same two places left in row 0, so those cells can hold
                        // nothing else. The removal falls inside the pair, and r0c1 keeps its 1.
                        ConfineInRow(b, 8, 0, {0, 4});
                        ConfineInRow(b, 9, 0, {0, 4});
                    },
                    {{Cell(0, 0), 1}, {Cell(0, 4), 7}},
                    {{Cell(0, 0), 8}, {Cell(0, 4), 9}, {Cell(0, 1), 1}}},
        PatternCase{"naked triple", Technique::NakedTriple,
                    [](Grader& b) {
                        // None of the three cells holds all of 1, 2 and 3. The step has to go by
                        // the union of their candidates, which is three digits over three cells.
                        KeepOnly(b, Cell(0, 0), Digits({1, 2}));
                        KeepOnly(b, Cell(0, 3), Digits({2, 3}));
                        KeepOnly(b, Cell(0, 6), Digits({1, 3}));
                    },
                    {{Cell(0, 1), 1}, {Cell(0, 4), 2}, {Cell(0, 8), 3}},
                    {{Cell(0, 1), 4}, {Cell(1, 0), 1}}},
        PatternCase{"hidden triple", Technique::HiddenTriple,
                    [](Grader& b) {
                        // 4, 5 and 6 fit in column 2 at rows 0, 4 and 8 alone, so those cells drop
                        // their other digits. The rows lie in three different boxes, which keeps
                        // the pattern to the column.
                        for (int d : {4, 5, 6}) ConfineInCol(b, d, 2, {0, 4, 8});
                    },
                    {{Cell(0, 2), 1}, {Cell(4, 2), 9}, {Cell(8, 2), 3}},
                    {{Cell(0, 2), 4}, {Cell(8, 2), 6}, {Cell(1, 2), 1}}},
        PatternCase{"naked quad", Technique::NakedQuad,
                    [](Grader& b) {
                        // The union is 1 to 4 over four cells. Any two of these cells span at
                        // least three digits and any three span all four, so no smaller pair or
                        // triple hides in the set.
                        KeepOnly(b, Cell(0, 0), Digits({1, 2}));
                        KeepOnly(b, Cell(0, 3), Digits({2, 3}));
                        KeepOnly(b, Cell(0, 6), Digits({3, 4}));
                        KeepOnly(b, Cell(0, 8), Digits({1, 4}));
                    },
                    {{Cell(0, 1), 1}, {Cell(0, 7), 4}},
                    {{Cell(0, 1), 5}, {Cell(1, 0), 1}}},
        PatternCase{"hidden quad", Technique::HiddenQuad,
                    [](Grader& b) {
                        // Four digits share the same four columns of row 5, so their cells lose 5
                        // to 9. r5c0 lies outside the set and keeps its 5.
                        for (int d : {1, 2, 3, 4}) ConfineInRow(b, d, 5, {1, 3, 5, 7});
                    },
                    {{Cell(5, 1), 9}, {Cell(5, 7), 5}},
                    {{Cell(5, 1), 1}, {Cell(5, 0), 5}}},
        PatternCase{"x-wing", Technique::XWing,
                    [](Grader& b) {
                        // In rows 1 and 5 the 4 goes in column 2 or 7, and the rows must use
                        // different columns. Both columns then have their 4, and the other rows
                        // lose it there. Column 3 is no part of this.
                        ConfineInRow(b, 4, 1, {2, 7});
                        ConfineInRow(b, 4, 5, {2, 7});
                    },
                    {{Cell(0, 2), 4}, {Cell(8, 7), 4}},
                    {{Cell(1, 2), 4}, {Cell(5, 7), 4}, {Cell(0, 3), 4}}},
        PatternCase{"swordfish", Technique::Swordfish,
                    [](Grader& b) {
                        // Three rows share columns 1, 4 and 7 although each row uses just two of
                        // them. A search that expects three places per row would miss this shape.
                        ConfineInRow(b, 6, 0, {1, 4});
                        ConfineInRow(b, 6, 4, {4, 7});
                        ConfineInRow(b, 6, 8, {1, 7});
                    },
                    {{Cell(2, 1), 6}, {Cell(3, 4), 6}, {Cell(6, 7), 6}},
                    {{Cell(0, 1), 6}, {Cell(2, 2), 6}}},
        PatternCase{"xy-wing", Technique::XYWing,
                    [](Grader& b) {
                        // If the pivot r0c0 is 1, r0c5 must be 3; if it is 2, r5c0 must be 3. r5c5
                        // sees both ends and loses its 3. r5c4 and r4c5 each see one end and keep
                        // theirs.
                        KeepOnly(b, Cell(0, 0), Digits({1, 2}));
                        KeepOnly(b, Cell(0, 5), Digits({1, 3}));
                        KeepOnly(b, Cell(5, 0), Digits({2, 3}));
                    },
                    {{Cell(5, 5), 3}},
                    {{Cell(5, 4), 3}, {Cell(4, 5), 3}}},
        PatternCase{"xyz-wing", Technique::XYZWing,
                    [](Grader& b) {
                        // The pivot may itself be the 3, so a cell must see all three cells to
                        // lose it. r0c1 and r0c2 do, through the row and the box. r0c3 misses
                        // r1c1, and r1c0 misses r0c4.
                        KeepOnly(b, Cell(0, 0), Digits({1, 2, 3}));
                        KeepOnly(b, Cell(0, 4), Digits({1, 3}));
                        KeepOnly(b, Cell(1, 1), Digits({2, 3}));
                    },
                    {{Cell(0, 1), 3}, {Cell(0, 2), 3}},
                    {{Cell(0, 3), 3}, {Cell(1, 0), 3}}},
        // Conjugate pairs of 9: r0c0-r0c8, r0c8-r8c8, r8c8-r8c0; the ends of the cluster see column 0.
        PatternCase{"simple colouring trap", Technique::SimpleColouring,
                    [](Grader& b) {
                        // Colours alternate along the three links, so r0c0 and r8c0 have opposite
                        // colours and one of them holds the 9. Cells between them in column 0 see
                        // both colours; r4c4 sees neither end.
                        ConfineInRow(b, 9, 0, {0, 8});
                        ConfineInCol(b, 9, 8, {0, 8});
                        ConfineInRow(b, 9, 8, {0, 8});
                    },
                    {{Cell(4, 0), 9}, {Cell(7, 0), 9}},
                    {{Cell(0, 0), 9}, {Cell(8, 0), 9}, {Cell(4, 4), 9}}},
        PatternCase{"x-chain", Technique::XChain,
                    [](Grader& b) {
                        // The chain argument on the same links: if r0c0 is not 9, r0c8 is, r8c8 is
                        // not, and r8c0 is. One end holds the 9, so r4c0 cannot.
                        ConfineInRow(b, 9, 0, {0, 8});
                        ConfineInCol(b, 9, 8, {0, 8});
                        ConfineInRow(b, 9, 8, {0, 8});
                    },
                    {{Cell(4, 0), 9}},
                    {{Cell(0, 0), 9}, {Cell(8, 0), 9}, {Cell(4, 4), 9}}},
        // r0c0 {1,2} - r0c4 {2,3} - r4c4 {3,4} - r4c8 {4,1}: one end holds the 1.
        PatternCase{"xy-chain", Technique::XYChain,
                    [](Grader& b) {
                        // If r0c0 is not 1 it is 2, which makes r0c4 3, r4c4 4 and r4c8 1. r0c8
                        // and r4c0 see both ends and lose the 1, while r0c1 and r4c1 see one end
                        // each.
                        KeepOnly(b, Cell(0, 0), Digits({1, 2}));
                        KeepOnly(b, Cell(0, 4), Digits({2, 3}));
                        KeepOnly(b, Cell(4, 4), Digits({3, 4}));
                        KeepOnly(b, Cell(4, 8), Digits({1, 4}));
                    },
                    {{Cell(0, 8), 1}, {Cell(4, 0), 1}},
                    {{Cell(0, 1), 1}, {Cell(4, 1), 1}}},
        // 5 only at r0c0 and r0c8, 6 only at r0c8 and r8c8 in column 8, r8c0 holds {5,6}: r0c0 or r8c0 is 5.
        PatternCase{"alternating chain", Technique::AlternatingChain,
                    [](Grader& b) {
                        // If r0c0 is not 5, r0c8 is 5 and cannot be 6. Then r8c8 is 6, r8c0 is
                        // not, and so r8c0 is 5. The chain changes digit inside r0c8 and r8c0,
                        // which single-digit techniques cannot follow.
                        ConfineInRow(b, 5, 0, {0, 8});
                        ConfineInCol(b, 6, 8, {0, 8});
                        KeepOnly(b, Cell(8, 0), Digits({5, 6}));
                    },
                    {{Cell(3, 0), 5}, {Cell(7, 0), 5}},
                    {{Cell(0, 0), 5}, {Cell(8, 0), 5}, {Cell(3, 1), 5}}}));

// An open board has no pattern to use, so each technique must report no progress. A fresh board
// per round keeps one technique from preparing the ground for the next.
TEST(GraderTest, NothingToFindIsNoProgress) {
    for (int t = 0; t < kTechniqueCount; ++t) {
        Grader open(Grid{});
        EXPECT_FALSE(open.Apply(static_cast<Technique>(t))) << TechniqueName(static_cast<Technique>(t));
    }
}

// The soundness check itself: a step that contradicts the solution throws, and so does a solution that
// could not stand behind the checks (incomplete, broken, or at odds with a given).
TEST(GraderTest, StepsAndSolutionsThatContradictEachOtherThrow) {
    const Grid puzzle =
        *ParseGrid("53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79");
    Grid solution{};
    ASSERT_TRUE(Solver::HasUniqueSolution(puzzle, &solution));

    // On the open board every candidate is there, so a state the solution rules out is easy to make:
    // cell 0 cut to cell 1's digit, or cells 0 and 1 cut to a pair holding cell 2's digit.
    const int s1 = solution[1], s2 = solution[2];
    struct StepCase {
        const char* name;
        Technique technique;
        std::function<void(Grader&)> setUp;
    };
    // Row 0 of the solution starts 5, 3, 4, so s1 is 3 and s2 is 4. The wrong single would place 3
    // in cell 0, where the solution has 5.
    const StepCase steps[] = {
        {"wrong single", Technique::NakedSingle, [&](Grader& b) { KeepOnly(b, 0, DigitBit(s1)); }},
        {"false pair", Technique::NakedPair,
         [&](Grader& b) {
             // Cells 0 and 1 limited to {3, 4} look like a pair, and using it would strike 4 from
             // cell 2, where the solution has it.
             KeepOnly(b, 0, DigitBit(s1) | DigitBit(s2));
             KeepOnly(b, 1, DigitBit(s1) | DigitBit(s2));
         }},
    };
    for (const StepCase& c : steps) {
        Grader board(Grid{}, &solution);
        c.setUp(board);
        // The set-up has already removed the true digit from cell 0 without a throw; the
        // contradiction has to surface when a technique acts.
        EXPECT_THROW(board.Apply(c.technique), std::logic_error) << c.name;
        // A second board gets the same cuts but no solution. The step is then accepted, which
        // shows that the throw above comes from the comparison and not from the pattern.
        Grader unchecked(Grid{});
        c.setUp(unchecked);
        EXPECT_TRUE(unchecked.Apply(c.technique)) << c.name << ": only a known solution is checked";
    }

    // The three grids fail for different reasons: an empty centre, a digit repeated within a
    // column, and a complete valid grid that disagrees with the givens.
    Grid incomplete = solution;
    incomplete[40] = 0;
    Grid broken = solution;
    // Swapping two neighbours in row 0 leaves the row and the box intact but repeats a digit in
    // columns 0 and 1, so a check of rows and boxes alone would let it through.
    std::swap(broken[0], broken[1]);
    Grid otherGrid = solution;  // A valid grid, but its 1s and 2s are swapped against the givens.
    // Both digits are exchanged in one expression. Replacing the 1s first and the 2s afterwards
    // would turn them all into 1s.
    for (auto& v : otherGrid)
        v = v == 1 ? 2 : v == 2 ? 1 : v;
    for (const Grid& wrong : {incomplete, broken, otherGrid})
        EXPECT_THROW(Grader::Rate(puzzle, wrong), std::invalid_argument);
}

TEST(GraderTest, SinglesOnlyPuzzleTakesOneSingleACell) {
    const Grid puzzle =
        *ParseGrid("53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79");
    Grid solution{};
    ASSERT_TRUE(Solver::HasUniqueSolution(puzzle, &solution));
    const Rating rating = Grader::Rate(puzzle, solution);
    EXPECT_EQ(rating.HardestLevel(), Level::Singles);
    // The puzzle has 30 givens, so the measure is level 0 with 81 - 30 = 51 steps: one per empty
    // cell and none wasted.
    EXPECT_EQ(rating.GetMeasure(), (Measure{0, 81 - CountGivens(puzzle)}));
    EXPECT_FALSE(rating.NeedsGuess());
}

// Generated puzzles cover every level; the grader checks each of its steps against the solution and
// throws on an unsound one, so rating them is itself the soundness test.
TEST(GraderTest, GeneratedPuzzlesAreSolvedSoundlyAtEveryLevel) {
    std::array<int, 6> levels{};
    for (const GradedPuzzle& p :
         Generator::MakeBatch(99, Stream::Minimal, 0, 400, Generator::DefaultThreads())) {
        // Rates the puzzle a second time from the stored puzzle and solution alone, which must
        // reproduce the use counts the generator kept.
        const Rating again = Grader::Rate(p.puzzle, p.solution);
        EXPECT_EQ(again.uses, p.rating.uses) << "grading is deterministic";
        int total = 0;
        for (int u : again.uses)
            total += u;
        // A lower bound and not an equality, because steps that merely drop candidates add to the
        // total without filling a cell.
        EXPECT_GE(total, 81 - CountGivens(p.puzzle)) << "every empty cell is filled by some step";
        ++levels[static_cast<int>(again.HardestLevel())];
    }
    // The batch comes from a fixed seed, so whether the levels are covered does not vary between
    // runs. A change to the generator or to the order of techniques can leave a level empty.
    for (int level = 0; level <= static_cast<int>(Level::Chains); ++level)
        EXPECT_GT(levels[level], 0) << LevelName(static_cast<Level>(level));
}

TEST(GraderTest, MeasureOrdersByLevelThenSteps) {
    Rating pointing;
    pointing.uses[static_cast<int>(Technique::NakedSingle)] = 60;
    pointing.uses[static_cast<int>(Technique::Pointing)] = 1;
    pointing.uses[static_cast<int>(Technique::Claiming)] = 2;
    pointing.hardest = Technique::Claiming;
    // Pointing and Claiming share level 1, so the steps are 1 + 2 = 3. The 60 naked singles belong
    // to a lower level and are left out.
    EXPECT_EQ(pointing.GetMeasure(), (Measure{1, 3}))
        << "steps count the hardest level's techniques together";

    Rating singles;
    singles.uses[static_cast<int>(Technique::HiddenSingle)] = 64;
    singles.hardest = Technique::HiddenSingle;
    // The level is compared first: 64 steps at level 0 still rank below 3 steps at level 1.
    EXPECT_LT(singles.GetMeasure(), pointing.GetMeasure());
}

}  // namespace
}  // namespace storegen
