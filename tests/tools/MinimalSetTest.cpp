// The benchmarks' minimal puzzles: few givens, one solution, none of the givens can go, and each a
// function of (seed, index) alone.
#include <gtest/gtest.h>

#include "tools/MinimalSet.h"
#include "tools/Solver.h"

namespace storegen {
namespace {

TEST(MinimalSetTest, CandidatesAreSmallUniqueMinimalAndFollowTheSeed) {
    const auto puzzle = MinimalSet::MakeCandidate(2026, 0);
    ASSERT_TRUE(puzzle.has_value());
    // The first line of bench/minimal_puzzles.txt, which seed 2026 made.
    EXPECT_EQ(FormatGrid(*puzzle),
              "..13..........7..5......4.9....8....7.2.........23.1...3...1.....7..5.4.5...9...7");
    EXPECT_LE(CountGivens(*puzzle), MinimalSet::kMaxGivens);
    ASSERT_TRUE(Solver::HasUniqueSolution(*puzzle));
    for (int cell = 0; cell < 81; ++cell) {
        if ((*puzzle)[cell] == 0)
            continue;
        Grid fewer = *puzzle;
        fewer[cell] = 0;
        EXPECT_FALSE(Solver::HasUniqueSolution(fewer)) << "the given in cell " << cell << " could go";
    }
    EXPECT_NE(MinimalSet::MakeCandidate(2027, 0), puzzle);
}

}  // namespace
}  // namespace storegen
