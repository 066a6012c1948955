// The store generator: digs holes in random full grids with 180-degree symmetry, keeps only puzzles with
// one solution, grades them and fills the five difficulty lists. Every candidate is a pure function of
// (seed, stream, index) and batches are merged in index order, so the store depends on the seed alone,
// never on the number of threads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "tools/Grader.h"
#include "tools/Grid.h"

namespace storegen {

// The store's lists, in order of difficulty.
enum class Tier : std::uint8_t { Easy = 0, Normal = 1, Hard = 2, VeryHard = 3, Master = 4 };
inline constexpr int kTierCount = 5;

// Candidate streams: puzzles dug down to a high number of givens, or as far as uniqueness allows.
enum class Stream : std::uint8_t { Easy = 0, Minimal = 1 };

struct TierRule {
    std::string_view listName;  // The store list's name, also its file name.
    int size;                   // Entries of the list.
    Stream stream;              // Where its candidates come from.
};

// Easy puzzles keep 36 to 38 givens, so a person never needs more than 45 singles.
inline constexpr int kEasyMinGivens = 36;
inline constexpr int kEasyMaxGivens = 38;
inline constexpr int kEasyMaxSteps = 81 - kEasyMinGivens;
// Normal puzzles are singles only too, but with at least this many of them (31 givens or fewer).
inline constexpr int kNormalMinSteps = 50;
// Master puzzles need colouring or chains at least twice; a single chain step is not kept in any list.
inline constexpr int kMasterMinSteps = 2;

inline constexpr std::array<TierRule, kTierCount> kTiers = {{
    {"tokenListEasy", 101, Stream::Easy},
    {"tokenListNormal", 101, Stream::Minimal},
    {"tokenListHard", 101, Stream::Minimal},
    {"tokenListVeryHard", 101, Stream::Minimal},
    {"tokenListMaster", 801, Stream::Minimal},
}};

struct GradedPuzzle {
    Grid puzzle{};
    Grid solution{};
    Rating rating;
    std::uint64_t index = 0;  // Candidate number within its stream.
};

using Store = std::array<std::vector<GradedPuzzle>, kTierCount>;

class Generator {
  public:
    // The list a graded puzzle belongs to, by its measure alone; nullopt for puzzles no list takes
    // (those that need a guess, singles-only puzzles between the easy and normal step counts, and chain
    // puzzles with fewer steps than the master list asks).
    static std::optional<Tier> TierOf(const Rating& rating);

    // One candidate: a full grid from the seed, dug symmetrically, kept unique, graded.
    static GradedPuzzle MakeCandidate(std::uint64_t seed, Stream stream, std::uint64_t index);

    // Candidates first .. first + count - 1 of a stream, made on threads workers, in index order.
    static std::vector<GradedPuzzle> MakeBatch(std::uint64_t seed, Stream stream, std::uint64_t first,
                                               int count, int threads);

    // The whole store: each list holds the first candidates of its stream that fall in it (duplicates
    // skipped), sorted by measure. Progress goes to log when given.
    static Store Generate(std::uint64_t seed, int threads, std::ostream* log = nullptr);

    // Worker threads to use by default: the machine's cores, at most 8.
    static int DefaultThreads();
};

}  // namespace storegen
