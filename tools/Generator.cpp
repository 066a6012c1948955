// Store generation: symmetric digging, uniqueness, grading, and deterministic batched filling of the lists.
#include "tools/Generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "tools/Rng.h"
#include "tools/Solver.h"

namespace storegen {

namespace {

// Produces candidate puzzles in batches and sorts them into the lists until those are full.
// Generate runs the streams one after the other; for each it calls MakeBatch, which spreads
// MakeCandidate over threads, then merges the results on one thread. TierOf picks the list from
// the rating, and a candidate is dropped if that list is full, belongs to the other stream or
// already has the puzzle. The merge goes by index, so batch sizes and thread counts change the
// amount of work done, not the lists.
constexpr int kBatchEasy = 256;
constexpr int kBatchMinimal = 4096;

}  // namespace

// Steps are those of the hardest level only. For singles that is the number of empty cells: 45 is
// Easy, 46 to 49 fit no list, 50 is Normal.
std::optional<Tier> Generator::TierOf(const Rating& rating) {
    const Measure m = rating.GetMeasure();
    switch (rating.HardestLevel()) {
        case Level::Singles:
            if (m.steps <= kEasyMaxSteps)
                return Tier::Easy;
            if (m.steps >= kNormalMinSteps)
                return Tier::Normal;
            return std::nullopt;
        case Level::Intersections:
        case Level::Subsets:
            return Tier::Hard;
        case Level::FishAndWings:
            return Tier::VeryHard;
        case Level::Chains:
            if (m.steps >= kMasterMinSteps)
                return Tier::Master;
            return std::nullopt;
        case Level::Guessing:
            return std::nullopt;
    }
    return std::nullopt;
}

GradedPuzzle Generator::MakeCandidate(std::uint64_t seed, Stream stream, std::uint64_t index) {
    // Each candidate has its own generator, so no random state is shared between threads. The
    // order of draws below (grid, shuffle, target) is part of the result: changing it changes
    // every store.
    Rng rng(MixSeed(seed, static_cast<std::uint64_t>(stream), index));
    GradedPuzzle out;
    out.index = index;
    out.solution = Solver::RandomFullGrid(rng);

    // Cells go in pairs (i, 80 - i); cell 40, the centre, is its own partner.
    std::array<std::uint8_t, 41> order{};
    for (int i = 0; i < 41; ++i)
        order[i] = static_cast<std::uint8_t>(i);
    rng.Shuffle(order);
    const bool easy = stream == Stream::Easy;
    // Gives 36, 37 or 38 for the easy stream. A target of 0 is not reached, so the minimal stream
    // tries all 41 entries.
    const int target = easy ? kEasyMinGivens + rng.Below(kEasyMaxGivens - kEasyMinGivens + 1) : 0;

    Grid puzzle = out.solution;
    int givens = 81;
    for (int i : order) {
        if (givens <= target)
            break;
        const int j = 80 - i;
        const int size = i == j ? 1 : 2;
        // With 37 givens and a target of 36 a pair would leave 35, so it is passed over; the
        // centre, which costs one given, can still be dug.
        if (easy && givens - size < kEasyMinGivens)
            continue;
        puzzle[i] = 0;
        puzzle[j] = 0;
        // One pass is enough: emptying more cells can only add solutions, so a pair that had to be
        // put back would fail again later.
        if (Solver::HasUniqueSolution(puzzle)) {
            givens -= size;
        } else {
            puzzle[i] = out.solution[i];
            puzzle[j] = out.solution[j];
        }
    }
    out.puzzle = puzzle;
    out.rating = Grader::Rate(puzzle, out.solution);
    return out;
}

std::vector<GradedPuzzle> Generator::MakeBatch(std::uint64_t seed, Stream stream, std::uint64_t first,
                                               int count, int threads) {
    std::vector<GradedPuzzle> batch(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    // A failure on a worker (the grader's soundness check) stops the batch and is rethrown here, so it
    // reaches the caller instead of ending the process.
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            // The atomic counter hands out each index once, so every slot of batch has a single
            // writer and needs no lock.
            for (int i = next++; i < count; i = next++)
                batch[i] = MakeCandidate(seed, stream, first + i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            // Workers that ask for another index now get one past the end and finish.
            next = count;
        }
    };
    // The inner max keeps the upper bound at 1 or more when count is 0, as std::clamp needs low <=
    // high.
    const int workers = std::clamp(threads, 1, std::max(1, count));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too.
    for (int t = 1; t < workers; ++t)
        pool.emplace_back(work);
    work();
    for (auto& thread : pool)
        thread.join();
    // Read without the lock, since all workers have been joined.
    if (failure)
        std::rethrow_exception(failure);
    return batch;
}

Store Generator::Generate(std::uint64_t seed, int threads, std::ostream* log) {
    Store store;
    // Shared by both streams, so a puzzle is kept once in the whole store.
    std::set<std::string> seen;
    const auto started = std::chrono::steady_clock::now();

    for (Stream stream : {Stream::Easy, Stream::Minimal}) {
        auto unfilled = [&] {
            for (int t = 0; t < kTierCount; ++t)
                if (kTiers[t].stream == stream && static_cast<int>(store[t].size()) < kTiers[t].size)
                    return true;
            return false;
        };
        const int batchSize = stream == Stream::Easy ? kBatchEasy : kBatchMinimal;
        std::uint64_t first = 0;
        while (unfilled()) {
            for (GradedPuzzle& candidate : MakeBatch(seed, stream, first, batchSize, threads)) {
                const std::optional<Tier> tier = TierOf(candidate.rating);
                if (!tier || kTiers[static_cast<int>(*tier)].stream != stream)
                    continue;
                auto& list = store[static_cast<int>(*tier)];
                if (static_cast<int>(list.size()) >= kTiers[static_cast<int>(*tier)].size)
                    continue;
                // Comes after the check for a full list, so that seen holds kept puzzles only.
                if (!seen.insert(FormatGrid(candidate.puzzle)).second)
                    continue;
                list.push_back(std::move(candidate));
            }
            first += static_cast<std::uint64_t>(batchSize);
            if (log != nullptr) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                *log << "storegen: stream " << (stream == Stream::Easy ? "easy" : "minimal") << ", " << first
                     << " candidates, " << seconds << " s:";
                for (int t = 0; t < kTierCount; ++t)
                    if (kTiers[t].stream == stream)
                        *log << ' ' << kTiers[t].listName << ' ' << store[t].size();
                *log << '\n';
            }
        }
    }
    for (auto& list : store) {
        // Stable, so puzzles of equal measure stay in candidate order and the result is fully
        // determined.
        std::stable_sort(list.begin(), list.end(), [](const GradedPuzzle& a, const GradedPuzzle& b) {
            return a.rating.GetMeasure() < b.rating.GetMeasure();
        });
    }
    return store;
}

int Generator::DefaultThreads() {
    // May be 0 when the number of cores is unknown; the clamp turns that into 1.
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

}  // namespace storegen
