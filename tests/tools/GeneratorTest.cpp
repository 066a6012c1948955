// The generator: candidates follow the seed alone, are unique and symmetric, and land in the lists by
// their measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "tools/Generator.h"
#include "tools/Solver.h"
#include "tools/StoreFormat.h"

namespace storegen {
namespace {

// Two batches differ in nothing but the last argument, the thread count, and must match entry by
// entry. Entry i has to carry index 100 + i whichever thread made it, so a batch that stored
// results in order of completion would fail here.
TEST(GeneratorTest, CandidatesDependOnTheSeedNotOnTheThreads) {
    const auto one = Generator::MakeBatch(7, Stream::Minimal, 100, 24, 1);
    const auto many = Generator::MakeBatch(7, Stream::Minimal, 100, 24, 5);
    const auto other = Generator::MakeBatch(8, Stream::Minimal, 100, 24, 5);
    ASSERT_EQ(one.size(), 24u);
    ASSERT_EQ(many.size(), 24u);
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].index, 100 + i);
        EXPECT_EQ(one[i].puzzle, many[i].puzzle);
        EXPECT_EQ(one[i].rating.uses, many[i].rating.uses);
        EXPECT_NE(one[i].puzzle, other[i].puzzle);
    }
    // Entry 5 of a batch that starts at 100 is index 105. Making that index alone must give the
    // same puzzle, so no random state may carry over from one candidate to the next.
    EXPECT_EQ(Generator::MakeCandidate(7, Stream::Minimal, 105).puzzle, one[5].puzzle);
}

// The store is a function of the seed: the first candidates of both streams for the store's seed, their
// solutions and their ratings, hashed (FNV-1a) as they were when the store was made. A change to the full
// grids' draws or to the uniqueness checks would change the store.
TEST(GeneratorTest, TheStoresSeedStillGivesTheSameCandidates) {
    std::uint64_t hash = 1469598103934665603ull;
    // The unsigned char keeps a byte above 127 from being sign-extended before the xor, and the
    // 64-bit product wraps by the rules of unsigned arithmetic, so the result is the same on each
    // platform.
    auto mix = [&](const std::string& text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    // The hash depends on order: streams, then candidates by index, then puzzle, solution and use
    // counts. Reordering these loops or calls changes the value even when the candidates are the
    // same.
    for (Stream stream : {Stream::Easy, Stream::Minimal}) {
        for (const GradedPuzzle& p : Generator::MakeBatch(2026, stream, 0, 40, 4)) {
            mix(FormatGrid(p.puzzle));
            mix(FormatGrid(p.solution));
            // The comma after a count keeps neighbours apart: 1 then 12 gives "1,12," and 11 then
            // 2 gives "11,2,", which would be the same text without it.
            for (int uses : p.rating.uses)
                mix(std::to_string(uses) + ",");
        }
    }
    EXPECT_EQ(hash, 0x1740e5d124226848ull);
}

TEST(GeneratorTest, CandidatesAreUniqueSymmetricAndMinimalOrEasy) {
    for (Stream stream : {Stream::Easy, Stream::Minimal}) {
        for (const GradedPuzzle& p : Generator::MakeBatch(3, stream, 0, 12, 4)) {
            Grid solution{};
            ASSERT_TRUE(Solver::HasUniqueSolution(p.puzzle, &solution));
            EXPECT_EQ(solution, p.solution);
            for (int i = 0; i < 81; ++i) {
                // Cells i and 80 - i are partners under a half turn, such as 0 and 80. Cell 40 is
                // its own partner, so the centre passes either way.
                EXPECT_EQ(p.puzzle[i] == 0, p.puzzle[80 - i] == 0) << "180-degree symmetry at " << i;
                if (p.puzzle[i] != 0) {
                    EXPECT_EQ(p.puzzle[i], p.solution[i]);
                }
            }
            const int givens = CountGivens(p.puzzle);
            if (stream == Stream::Easy) {
                EXPECT_GE(givens, kEasyMinGivens);
                EXPECT_LE(givens, kEasyMaxGivens);
                // The digging test below does not apply to easy candidates: they are held to a
                // range of givens and may keep pairs they could lose.
                continue;
            }
            // Minimal under symmetric digging: emptying any remaining pair loses uniqueness.
            for (int i = 0; i <= 40; ++i) {
                if (p.puzzle[i] == 0)
                    continue;
                // A fresh copy per pair, so one pair is missing at a time. Indexes 0 to 40 reach
                // each pair once, and at 40 both writes empty the centre.
                Grid fewer = p.puzzle;
                fewer[i] = 0;
                fewer[80 - i] = 0;
                EXPECT_FALSE(Solver::HasUniqueSolution(fewer)) << "pair " << i << " could still go";
            }
        }
    }
}

// Builds a rating by hand, without a grid. The singles are added with += because the hardest
// technique may itself be HiddenSingle, and a plain assignment would then wipe out the steps set
// one line earlier.
Rating RatingOf(Technique hardest, int steps, int singles = 0) {
    Rating rating;
    rating.hardest = hardest;
    rating.uses[static_cast<int>(hardest)] = steps;
    rating.uses[static_cast<int>(Technique::HiddenSingle)] += singles;
    return rating;
}

TEST(GeneratorTest, TierBandsFollowTheMeasure) {
    struct Case {
        Rating rating;
        std::optional<Tier> tier;
    };
    // The rows sit on the edges of the bands. One step above kEasyMaxSteps and one below
    // kNormalMinSteps belong to no tier, so the two lists have a gap between them. The 55 singles
    // in later rows must not count towards the steps of a harder level.
    const Case cases[] = {
        {RatingOf(Technique::NakedSingle, 43), Tier::Easy},
        {RatingOf(Technique::HiddenSingle, kEasyMaxSteps), Tier::Easy},
        {RatingOf(Technique::HiddenSingle, kEasyMaxSteps + 1), std::nullopt},
        {RatingOf(Technique::HiddenSingle, kNormalMinSteps - 1), std::nullopt},
        {RatingOf(Technique::NakedSingle, kNormalMinSteps), Tier::Normal},
        {RatingOf(Technique::Pointing, 1, 55), Tier::Hard},
        {RatingOf(Technique::HiddenTriple, 3, 55), Tier::Hard},
        {RatingOf(Technique::XWing, 1, 55), Tier::VeryHard},
        {RatingOf(Technique::HiddenQuad, 2, 55), Tier::VeryHard},
        {RatingOf(Technique::AlternatingChain, 1, 55), std::nullopt},
        {RatingOf(Technique::SimpleColouring, kMasterMinSteps, 55), Tier::Master},
        {RatingOf(Technique::Guess, 1, 55), std::nullopt},
    };
    for (const Case& c : cases) {
        // Both sides are optionals, so a rating without a tier matches std::nullopt and an
        // unexpected tier fails as well.
        EXPECT_EQ(Generator::TierOf(c.rating), c.tier)
            << TechniqueName(c.rating.hardest) << " x" << c.rating.Uses(c.rating.hardest);
    }
}

TEST(GeneratorTest, RelabelTablesAreDistinctPermutations) {
    const RelabelTables tables = StoreFormat::MakeRelabelTables(2026);
    EXPECT_EQ(tables, StoreFormat::MakeRelabelTables(2026));
    std::set<std::string> seen;
    for (const std::string& table : tables) {
        ASSERT_EQ(table.size(), 18u) << table;
        std::string digits;
        // Digits stand at even positions and bars at odd ones, the last bar at position 17, so a
        // table ends with a separator.
        for (int i = 0; i < 18; i += 2) {
            EXPECT_EQ(table[i + 1], '|') << table;
            digits += table[i];
        }
        // Once sorted, nine characters equal "123456789" just when no digit is missing or
        // repeated.
        std::sort(digits.begin(), digits.end());
        EXPECT_EQ(digits, "123456789") << table;
        EXPECT_TRUE(seen.insert(table).second) << table;
    }
}

TEST(GeneratorTest, BoardsEncodeAsLettersAndBack) {
    Grid grid{};
    grid[0] = 1;
    grid[40] = 9;
    // A given d becomes the d-th letter, 1 as A and 9 as I, and an empty cell becomes 0.
    const std::string text = StoreFormat::EncodeBoard(grid);
    EXPECT_EQ(text[0], 'A');
    EXPECT_EQ(text[40], 'I');
    EXPECT_EQ(text[1], '0');
    EXPECT_EQ(StoreFormat::DecodeBoard(text), grid);
    // Decoding reports failure through an empty optional: here for 80 characters instead of 81,
    // and below for J, the first letter past I.
    EXPECT_FALSE(StoreFormat::DecodeBoard(text.substr(1)).has_value());
    std::string foreign = text;
    foreign[0] = 'J';
    EXPECT_FALSE(StoreFormat::DecodeBoard(foreign).has_value());
}

}  // namespace
}  // namespace storegen
