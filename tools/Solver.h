// The exact solver every tool uses: solving, counting solutions up to a limit (a count of 1 with limit 2
// proves a puzzle unique), checking a grid, and the random full grids puzzles start from.
#pragma once

#include <cstdint>

#include "tools/Grid.h"
#include "tools/Rng.h"

namespace storegen {

class Solver {
  public:
    // The number of solutions, counted up to limit (>= 1); the first one found goes to *solution.
    // Givens that clash (a digit twice in a unit) give 0.
    static int CountSolutions(const Grid& puzzle, int limit, Grid* solution = nullptr);

    static bool HasUniqueSolution(const Grid& puzzle, Grid* solution = nullptr) {
        return CountSolutions(puzzle, 2, solution) == 1;
    }

    // Whether grid is a solution of puzzle: complete, every unit holding each digit once, every given kept.
    static bool IsSolutionOf(const Grid& puzzle, const Grid& grid);

    // Cells branched on (guesses, each with two or more candidates left after propagation) by this thread's
    // CountSolutions calls so far; for the benchmarks.
    static std::uint64_t BranchCount();

    // A complete grid drawn from rng: the empty board solved with candidates tried in random order. Its
    // sequence of draws is fixed (the store depends on it), so it keeps a plain search of its own.
    static Grid RandomFullGrid(Rng& rng);
};

}  // namespace storegen
