// The grader: solves a puzzle the way a person does, always with the simplest technique that still makes
// progress, and records which techniques were needed and how often. The hardest one and its count are
// the measure the store's difficulty lists are sorted by.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>

#include "tools/Grid.h"

namespace storegen {

// In the order the grader tries them, simplest first.
enum class Technique : std::uint8_t {
    NakedSingle = 0,
    HiddenSingle = 1,
    Pointing = 2,  // Locked candidates: a box's digit confined to one line.
    Claiming = 3,  // Locked candidates: a line's digit confined to one box.
    NakedPair = 4,
    HiddenPair = 5,
    NakedTriple = 6,
    HiddenTriple = 7,
    XWing = 8,
    XYWing = 9,
    Swordfish = 10,
    XYZWing = 11,
    NakedQuad = 12,
    HiddenQuad = 13,
    SimpleColouring = 14,
    XChain = 15,            // Alternating chain on one digit.
    XYChain = 16,           // Alternating chain through cells with two candidates.
    AlternatingChain = 17,  // Both kinds of strong link mixed.
    Guess = 18,             // The solution's digit in a cell with fewest candidates: no logic left.
};
inline constexpr int kTechniqueCount = 19;

// Technique groups, the coarse difficulty steps.
enum class Level : std::uint8_t {
    Singles = 0,
    Intersections = 1,
    Subsets = 2,
    FishAndWings = 3,
    Chains = 4,
    Guessing = 5,
};

Level LevelOf(Technique technique);
std::string_view TechniqueName(Technique technique);
std::string_view LevelName(Level level);

// Ordered first by the hardest level needed, then by how many steps of that level the solve took.
struct Measure {
    int level = 0;
    int steps = 0;
    auto operator<=>(const Measure&) const = default;
};

struct Rating {
    std::array<int, kTechniqueCount> uses{};  // Steps taken with each technique.
    Technique hardest = Technique::NakedSingle;

    Level HardestLevel() const { return LevelOf(hardest); }
    int Uses(Technique technique) const { return uses[static_cast<int>(technique)]; }
    bool NeedsGuess() const { return Uses(Technique::Guess) > 0; }
    Measure GetMeasure() const;
};

class Grader {
  public:
    // The rating of a puzzle with a unique solution. Throws std::invalid_argument when the solution is not
    // a complete grid keeping the givens, and std::logic_error if a technique ever removes the solution's
    // digit or places a wrong one: a fault of the grader, never of the puzzle.
    static Rating Rate(const Grid& puzzle, const Grid& solution);

    // A board with the candidates the givens leave. Without a solution nothing is checked and Guess is
    // never possible; tests use this to set up a pattern by hand.
    explicit Grader(const Grid& puzzle, const Grid* solution = nullptr);

    // One step of the technique: true when it placed a digit or removed a candidate.
    bool Apply(Technique technique);

    int Value(int cell) const { return values_[cell]; }
    DigitMask Candidates(int cell) const { return candidates_[cell]; }
    void RemoveCandidates(int cell, DigitMask mask) { candidates_[cell] &= static_cast<DigitMask>(~mask); }
    bool IsSolved() const { return emptyCount_ == 0; }

  private:
    void Place(int cell, int digit);
    bool Eliminate(int cell, DigitMask mask);
    bool EliminateFrom(const CellSet& cells, DigitMask mask);
    CellSet CellsWith(int digit) const;

    bool NakedSingle();
    bool HiddenSingle();
    bool Pointing();
    bool Claiming();
    bool NakedSubset(int size);
    bool HiddenSubset(int size);
    bool Fish(int size);
    bool XYWing();
    bool XYZWing();
    bool SimpleColouring();
    bool Chain(Technique kind);
    bool Guess();

    Grid values_{};
    std::array<DigitMask, 81> candidates_{};
    int emptyCount_ = 0;
    const Grid* solution_ = nullptr;
};

}  // namespace storegen
