// Throughput of the puzzle-store generator: the exact solver on the generator's puzzles, on minimal puzzles
// of 20 givens, on hard ones and on ones of 17 givens, with the cells it branched on per puzzle; the grader
// on a fixed set of puzzles; and graded candidates made per second on one thread and on all.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/Generator.h"
#include "tools/Grader.h"
#include "tools/Solver.h"

namespace {

using namespace storegen;

// Cells guessed at per puzzle since branchesBefore. goal: at most 1 to the first solution and 2 counting to
// two on minimal puzzles (the 20-given set and the 17-given ones), printed beside the figure.
void ReportBranches(benchmark::State& state, std::uint64_t branchesBefore, double goal = 0) {
    state.counters["branches_per_puzzle"] =
        static_cast<double>(Solver::BranchCount() - branchesBefore) / static_cast<double>(state.iterations());
    if (goal > 0)
        state.counters["branches_goal"] = goal;
}

// The fixed set: the first 1000 candidates of seed 1, dug as far as uniqueness allows (every level of
// difficulty appears, a few needing guesses).
const std::vector<GradedPuzzle>& FixedSet() {
    static const std::vector<GradedPuzzle> set =
        Generator::MakeBatch(1, Stream::Minimal, 0, 1000, Generator::DefaultThreads());
    return set;
}

// Proving uniqueness: search until a second solution turns up or the tree is exhausted.
void BM_SolverUnique(benchmark::State& state) {
    const auto& set = FixedSet();
    std::size_t i = 0;
    const std::uint64_t branchesBefore = Solver::BranchCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Solver::HasUniqueSolution(set[i].puzzle));
        if (++i == set.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("puzzles");
    ReportBranches(state, branchesBefore);
}
BENCHMARK(BM_SolverUnique);

// The first solution only, what a plain "solve" does.
void BM_SolverFirstSolution(benchmark::State& state) {
    const auto& set = FixedSet();
    std::size_t i = 0;
    Grid solution{};
    const std::uint64_t branchesBefore = Solver::BranchCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Solver::CountSolutions(set[i].puzzle, 1, &solution));
        if (++i == set.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("puzzles");
    ReportBranches(state, branchesBefore);
}
BENCHMARK(BM_SolverFirstSolution);

// Well-known hard puzzles and puzzles of 17 givens (the sets bench/qqwing_compare.sh relabels): what
// plain depth-first search finds hardest.
constexpr const char* kHardGrids[] = {
    "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..",
    "1....7.9..3..2...8..96..5....53..9...1..8...26....4...3......1..4......7..7...3..",
    "1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1",
    "12.3....435....1....4........54..2..6...7.........8.9...31..5.......9.7.....6...8",
    "..53.....8......2..7..1.5..4....53...1..7...6..32...8..6.5....9..4....3......97..",
    "..5...987.4..5...1..7......2...48....9.1.....6..2.....3..6..2.......9.7.......5..",
};
constexpr const char* kClue17Grids[] = {
    ".......1.4.........2...........5.4.7..8...3....1.9....3..4..2...5.1........8.6...",
    ".......12....35......6...7.7.....3.....4..8..1...........12.....8.....4..5....6..",
    "4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......",
    "52...6.........7.13...........4..8..6......5...........418.........3..2...87.....",
    "..............3.85..1.2.......5.7.....4...1...9.......5......73..2.1........4...9",
    "6..3.2....5.....1..........7.26............543.........8.15........4.2........7..",
};

template <std::size_t N>
std::vector<Grid> ParseAll(const char* const (&texts)[N]) {
    std::vector<Grid> grids;
    for (const char* text : texts)
        grids.push_back(*ParseGrid(text));
    return grids;
}

// Solving (limit 1) or proving unique (limit 2) one set, puzzle after puzzle.
void SolveSet(benchmark::State& state, const std::vector<Grid>& set, int limit, double branchesGoal = 0) {
    std::size_t i = 0;
    Grid solution{};
    const std::uint64_t branchesBefore = Solver::BranchCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Solver::CountSolutions(set[i], limit, &solution));
        if (++i == set.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("puzzles");
    ReportBranches(state, branchesBefore, branchesGoal);
}

// 2000 minimal puzzles of 20 givens (a few of 19), made by "pexla-storegen minimal" with seed 2026 from
// the generator's full grids.
const std::vector<Grid>& MinimalPuzzles() {
    static const std::vector<Grid> set = [] {
        std::ifstream file(PEXLA_BENCH_DIR "/minimal_puzzles.txt");
        std::vector<Grid> grids;
        for (std::string line; std::getline(file, line);)
            if (const auto grid = ParseGrid(line))
                grids.push_back(*grid);
        if (grids.empty())
            throw std::runtime_error("no puzzles in " PEXLA_BENCH_DIR "/minimal_puzzles.txt");
        return grids;
    }();
    return set;
}

void BM_SolverMinimal(benchmark::State& state) {
    const int limit = static_cast<int>(state.range(0));
    SolveSet(state, MinimalPuzzles(), limit, limit);
}
BENCHMARK(BM_SolverMinimal)->ArgName("limit")->Arg(1)->Arg(2);

void BM_SolverHard(benchmark::State& state) {
    static const std::vector<Grid> set = ParseAll(kHardGrids);
    SolveSet(state, set, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_SolverHard)->ArgName("limit")->Arg(1)->Arg(2);

void BM_Solver17Givens(benchmark::State& state) {
    static const std::vector<Grid> set = ParseAll(kClue17Grids);
    const int limit = static_cast<int>(state.range(0));
    SolveSet(state, set, limit, limit);
}
BENCHMARK(BM_Solver17Givens)->ArgName("limit")->Arg(1)->Arg(2);

void BM_GraderRate(benchmark::State& state) {
    const auto& set = FixedSet();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Grader::Rate(set[i].puzzle, set[i].solution));
        if (++i == set.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("puzzles");
}
BENCHMARK(BM_GraderRate);

// Full grid, symmetric digging with a uniqueness proof per removal, and grading: one store candidate.
void BM_GenerateGraded(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    constexpr int kBatch = 256;
    std::uint64_t first = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Generator::MakeBatch(2, Stream::Minimal, first, kBatch, threads));
        first += kBatch;
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetLabel("graded puzzles, " + std::to_string(threads) + " thread(s)");
}
BENCHMARK(BM_GenerateGraded)
    ->Arg(1)
    ->Arg(Generator::DefaultThreads())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The whole store (1205 puzzles in five lists), plain: what "pexla-storegen generate" spends before
// enciphering.
void BM_GenerateStore(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Generator::Generate(2026, Generator::DefaultThreads()));
}
BENCHMARK(BM_GenerateStore)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
