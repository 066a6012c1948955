// Throughput of the puzzle-store generator: the exact solver and the grader on a fixed set of puzzles,
// and graded candidates made per second on one thread and on all of them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/Generator.h"
#include "tools/Grader.h"
#include "tools/Solver.h"

namespace {

using namespace storegen;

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
    for (auto _ : state) {
        benchmark::DoNotOptimize(Solver::HasUniqueSolution(set[i].puzzle));
        if (++i == set.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("puzzles");
}
BENCHMARK(BM_SolverUnique);

// The first solution only, what a plain "solve" does.
void BM_SolverFirstSolution(benchmark::State& state) {
    const auto& set = FixedSet();
    std::size_t i = 0;
    Grid solution{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Solver::CountSolutions(set[i].puzzle, 1, &solution));
        if (++i == set.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("puzzles");
}
BENCHMARK(BM_SolverFirstSolution);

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
