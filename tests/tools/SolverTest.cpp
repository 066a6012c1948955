// The exact solver: solution counts, the solution found, and random full grids.
#include <gtest/gtest.h>

#include "tools/Grid.h"
#include "tools/Solver.h"

namespace storegen {
namespace {

// A well-known puzzle with one solution.
constexpr const char* kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

Grid Parse(const char* text) {
    const auto grid = ParseGrid(text);
    EXPECT_TRUE(grid.has_value()) << text;
    return grid.value_or(Grid{});
}

TEST(SolverTest, FindsTheOnlySolution) {
    Grid solution{};
    EXPECT_EQ(Solver::CountSolutions(Parse(kPuzzle), 2, &solution), 1);
    EXPECT_EQ(FormatGrid(solution), kSolution);
    EXPECT_TRUE(Solver::HasUniqueSolution(Parse(kSolution)));
}

TEST(SolverTest, CountsUpToTheLimit) {
    EXPECT_EQ(Solver::CountSolutions(Grid{}, 2), 2);
    EXPECT_EQ(Solver::CountSolutions(Grid{}, 7), 7);
    EXPECT_EQ(Solver::CountSolutions(Grid{}, 0), 1) << "a limit below 1 still finds one";
}

// Emptying the four corners of a rectangle whose two digits can swap leaves exactly two solutions.
TEST(SolverTest, SeesTheSecondSolutionOfASwappableRectangle) {
    const Grid full = Parse(kSolution);
    bool tested = false;
    for (int r1 = 0; r1 < 9 && !tested; ++r1)
        for (int r2 = r1 + 1; r2 < 9 && r2 / 3 == r1 / 3 && !tested; ++r2)
            for (int c1 = 0; c1 < 9 && !tested; ++c1)
                for (int c2 = (c1 / 3 + 1) * 3; c2 < 9 && !tested; ++c2) {
                    if (full[r1 * 9 + c1] != full[r2 * 9 + c2] || full[r1 * 9 + c2] != full[r2 * 9 + c1])
                        continue;
                    Grid puzzle = full;
                    for (int cell : {r1 * 9 + c1, r1 * 9 + c2, r2 * 9 + c1, r2 * 9 + c2})
                        puzzle[cell] = 0;
                    EXPECT_EQ(Solver::CountSolutions(puzzle, 5), 2);
                    EXPECT_FALSE(Solver::HasUniqueSolution(puzzle));
                    tested = true;
                }
    EXPECT_TRUE(tested) << "the grid has no swappable rectangle to test with";
}

TEST(SolverTest, ImpossibleGivensHaveNoSolution) {
    Grid clash = Parse(kPuzzle);
    clash[2] = 5;  // Row 0 already holds a 5.
    EXPECT_EQ(Solver::CountSolutions(clash, 2), 0);

    // No clash, but cell 0 has no digit left: row 0 holds 1-4, column 0 holds 5-8 and box 0 holds 9.
    Grid stuck{};
    for (int d = 1; d <= 4; ++d)
        stuck[d + 4] = static_cast<std::uint8_t>(d);
    for (int d = 5; d <= 8; ++d)
        stuck[(d - 2) * 9] = static_cast<std::uint8_t>(d);
    stuck[10] = 9;
    EXPECT_EQ(Solver::CountSolutions(stuck, 2), 0);
}

TEST(SolverTest, RandomFullGridsAreValidAndFollowTheSeed) {
    Rng a(42), b(42), c(43);
    const Grid first = Solver::RandomFullGrid(a);
    EXPECT_TRUE(IsCompleteSolution(first));
    EXPECT_EQ(first, Solver::RandomFullGrid(b));
    EXPECT_NE(first, Solver::RandomFullGrid(c));
    EXPECT_NE(first, Solver::RandomFullGrid(a)) << "the next draw is another grid";
}

TEST(SolverTest, GridTextsRoundTripAndRejectJunk) {
    EXPECT_EQ(FormatGrid(Parse(kPuzzle)), kPuzzle);
    EXPECT_EQ(FormatGrid(Parse(kPuzzle), '0').find('.'), std::string::npos);
    EXPECT_FALSE(ParseGrid("123").has_value());
    EXPECT_FALSE(ParseGrid(std::string(80, '.') + "x").has_value());
    Grid wrong = Parse(kSolution);
    std::swap(wrong[0], wrong[1]);
    EXPECT_FALSE(IsCompleteSolution(wrong));
}

}  // namespace
}  // namespace storegen
