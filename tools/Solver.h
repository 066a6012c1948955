// The exact solver: depth-first search over bitmask candidates, most-constrained cell first. It proves a
// puzzle unique by looking for a second solution, and it builds the random full grids puzzles start from.
#pragma once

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

    // A complete grid drawn from rng: the empty board solved with candidates tried in random order.
    static Grid RandomFullGrid(Rng& rng);
};

}  // namespace storegen
