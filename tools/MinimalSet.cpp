// Minimal puzzles: plain digging in random order, then trades (one or two givens out, one other cell in)
// that keep the solution unique, each followed by digging again, until the puzzle is small enough.
#include "tools/MinimalSet.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "tools/Rng.h"
#include "tools/Solver.h"

namespace storegen {

namespace {

// The stream number the set's seeds are mixed with, apart from the store's two.
constexpr std::uint64_t kStream = 7;

// Empties every given that can go, in the order rng draws, keeping the solution unique.
void DigAll(Grid& puzzle, Rng& rng) {
    std::array<std::uint8_t, 81> order{};
    int n = 0;
    for (int cell = 0; cell < 81; ++cell)
        if (puzzle[cell] != 0)
            order[n++] = static_cast<std::uint8_t>(cell);
    rng.Shuffle(order, n);
    for (int i = 0; i < n; ++i) {
        const int cell = order[i];
        const std::uint8_t digit = puzzle[cell];
        puzzle[cell] = 0;
        if (!Solver::HasUniqueSolution(puzzle))
            puzzle[cell] = digit;
    }
}

}  // namespace

std::optional<Grid> MinimalSet::MakeCandidate(std::uint64_t seed, std::uint64_t index) {
    Rng rng(MixSeed(seed, kStream, index));
    const Grid solution = Solver::RandomFullGrid(rng);
    Grid puzzle = solution;
    DigAll(puzzle, rng);
    for (int trade = 0; trade < kTradeBudget && CountGivens(puzzle) > kMaxGivens; ++trade) {
        std::array<std::uint8_t, 81> givens{}, empties{};
        int g = 0, e = 0;
        for (int cell = 0; cell < 81; ++cell) {
            if (puzzle[cell] != 0)
                givens[g++] = static_cast<std::uint8_t>(cell);
            else
                empties[e++] = static_cast<std::uint8_t>(cell);
        }
        // One given out, half the time a second too, and one other cell in: trading one for one walks
        // among puzzles of the same size, from which digging finds lower ones far more often than from
        // two-for-one trades alone.
        Grid next = puzzle;
        const int a = givens[rng.Below(g)];
        next[a] = 0;
        if (rng.Below(2) == 0) {
            int b = givens[rng.Below(g - 1)];
            if (b == a)
                b = givens[g - 1];
            next[b] = 0;
        }
        const int in = empties[rng.Below(e)];
        next[in] = solution[in];
        if (!Solver::HasUniqueSolution(next))
            continue;
        DigAll(next, rng);
        puzzle = next;
    }
    if (CountGivens(puzzle) > kMaxGivens)
        return std::nullopt;
    return puzzle;
}

std::vector<Grid> MinimalSet::Make(std::uint64_t seed, int count, int threads) {
    std::vector<Grid> out;
    const int workers = std::max(1, threads);
    const int batchSize = 64 * workers;
    std::uint64_t first = 0;
    while (static_cast<int>(out.size()) < count) {
        std::vector<std::optional<Grid>> batch(static_cast<std::size_t>(batchSize));
        std::atomic<int> next{0};
        // A failure on a worker stops the batch and is rethrown here, instead of ending the process.
        std::mutex failureMutex;
        std::exception_ptr failure;
        auto work = [&] {
            try {
                for (int i = next++; i < batchSize; i = next++)
                    batch[static_cast<std::size_t>(i)] =
                        MakeCandidate(seed, first + static_cast<std::uint64_t>(i));
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
                next = batchSize;
            }
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < workers; ++t)
            pool.emplace_back(work);
        work();
        for (auto& thread : pool)
            thread.join();
        if (failure)
            std::rethrow_exception(failure);
        for (const auto& puzzle : batch)
            if (puzzle && static_cast<int>(out.size()) < count)
                out.push_back(*puzzle);
        first += static_cast<std::uint64_t>(batchSize);
    }
    return out;
}

}  // namespace storegen
