// Minimal puzzles of few givens for the solver's benchmarks: the generator's full grids, dug without
// symmetry until no given can go, then pushed lower by trading givens for other cells while the solution
// stays unique. Each puzzle is a pure function of (seed, index), so a seed gives the same set on any number
// of threads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/Grid.h"

namespace storegen {

class MinimalSet {
  public:
    // Puzzles with at most this many givens are kept.
    static constexpr int kMaxGivens = 20;
    // Trades tried per grid before it is given up.
    static constexpr int kTradeBudget = 50000;

    // Candidate index of seed: a minimal puzzle of at most kMaxGivens givens, or nullopt when the budget
    // ran out first.
    static std::optional<Grid> MakeCandidate(std::uint64_t seed, std::uint64_t index);

    // The first count puzzles that candidates 0, 1, ... of seed give, in candidate order.
    static std::vector<Grid> Make(std::uint64_t seed, int count, int threads);
};

}  // namespace storegen
