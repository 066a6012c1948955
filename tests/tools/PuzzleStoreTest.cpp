// The puzzle store compiled into the game: every token deciphers under the deployed passphrase to a
// puzzle with one solution, that solution is the token's second half, and the lists are ordered by the
// grader's measure, easiest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/Sudoku_Tokens.h"
#include "platform/Settings.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tools/Generator.h"
#include "tools/Solver.h"
#include "tools/StoreFormat.h"

namespace storegen {
namespace {

using Difficulty = DifficultyMgr::Difficulty;

// The store's lists in order of difficulty, with the difficulty that reads each.
constexpr Difficulty kListDifficulty[kTierCount] = {Difficulty::EASY, Difficulty::NORMAL, Difficulty::HARD,
                                                    Difficulty::VERY_HARD, Difficulty::MASTER};

// Returns one part more than there are separators. Empty parts are kept, so a stray separator at
// the start or end shows up in the count instead of vanishing.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop resumes one past the separator it found. When none is left, start marks the tail,
    // which is added after the loop.
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Gives the tests the settings the store needs and a shared reader for its lists.
class PuzzleStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixture sets the tests' own passphrase; the store is enciphered under the deployed default.
        platform::Settings::ResetForTest();
        platform::Settings::Load();
        // A fatal failure in SetUp keeps the test body from running, so a missing or wrong
        // passphrase is reported here once and not as a long run of unreadable tokens.
        ASSERT_FALSE(platform::Settings::GetString("encryptionKey").empty());
        ASSERT_NE(platform::Settings::GetString("encryptionKey"), pexla_test::kTestPassphrase);
    }

    // Every list's boards, read and checked once for the tests that need them.
    static std::vector<std::vector<StoreFormat::Boards>> ReadAll() {
        // The outer index is the tier and the inner one the token's id, so a position in the
        // result points straight back to an entry of the store.
        std::vector<std::vector<StoreFormat::Boards>> lists(kTierCount);
        for (int t = 0; t < kTierCount; ++t)
            for (int id = 0; id < Sudoku_Tokens::getTokenCount(kListDifficulty[t]); ++id)
                lists[t].push_back(StoreFormat::ReadToken(Sudoku_Tokens::GetToken(kListDifficulty[t], id)));
        return lists;
    }
};

TEST_F(PuzzleStoreTest, ListsHaveTheirSizesAndOutOfRangeIdsGiveEntryZero) {
    // The counts include entry 0: a list of 101 takes ids 0 to 100, and the master list takes 0 to
    // 800.
    EXPECT_EQ(Sudoku_Tokens::getTokenCount(Difficulty::VERY_EASY), 101);
    EXPECT_EQ(Sudoku_Tokens::getTokenCount(Difficulty::EASY), 101);
    EXPECT_EQ(Sudoku_Tokens::getTokenCount(Difficulty::NORMAL), 101);
    EXPECT_EQ(Sudoku_Tokens::getTokenCount(Difficulty::HARD), 101);
    EXPECT_EQ(Sudoku_Tokens::getTokenCount(Difficulty::VERY_HARD), 101);
    EXPECT_EQ(Sudoku_Tokens::getTokenCount(Difficulty::MASTER), 801);

    // The first, a middle and the last id give the same tokens for both difficulties, so the very
    // easy games draw on the easy list.
    for (int id : {0, 57, 100})
        EXPECT_EQ(Sudoku_Tokens::GetToken(Difficulty::VERY_EASY, id),
                  Sudoku_Tokens::GetToken(Difficulty::EASY, id));
    for (Difficulty d : kListDifficulty) {
        const std::string first = Sudoku_Tokens::GetToken(d, 0);
        const int size = Sudoku_Tokens::getTokenCount(d);
        // The last entry must differ from the first. Otherwise the checks below could not tell a
        // fallback to entry 0 from a clamp to the last entry.
        EXPECT_NE(Sudoku_Tokens::GetToken(d, size - 1), first);
        EXPECT_EQ(Sudoku_Tokens::GetToken(d, size), first);
        EXPECT_EQ(Sudoku_Tokens::GetToken(d, 10000), first);
        EXPECT_EQ(Sudoku_Tokens::GetToken(d, -1), first);
    }
    EXPECT_NE(Sudoku_Tokens::GetToken(Difficulty::EASY, 1), Sudoku_Tokens::GetToken(Difficulty::NORMAL, 1));
}

TEST_F(PuzzleStoreTest, EveryTokenIsTwoCipherTextsOfAUniquePuzzleAndItsSolution) {
    // Lives outside the loop over tiers, so a puzzle repeated in another list is caught as well.
    // It holds the deciphered boards and not the tokens.
    std::set<std::string> seen;
    for (int t = 0; t < kTierCount; ++t) {
        const Difficulty d = kListDifficulty[t];
        for (int id = 0; id < Sudoku_Tokens::getTokenCount(d); ++id) {
            SCOPED_TRACE(std::string(kTiers[t].listName) + " " + std::to_string(id));
            const std::string token = Sudoku_Tokens::GetToken(d, id);
            // A token is two halves joined by a bar, the puzzle first. Each half is three parts of
            // fixed length split by a closing bracket: 44, 24 and 128 characters.
            const std::vector<std::string> halves = Split(token, '|');
            // The sizes are asserted before anything is indexed or read, so a malformed token ends
            // the test instead of reaching past the vector.
            ASSERT_EQ(halves.size(), 2u);
            for (const std::string& half : halves) {
                const std::vector<std::string> parts = Split(half, ']');
                ASSERT_EQ(parts.size(), 3u);
                EXPECT_EQ(parts[0].size(), 44u);
                EXPECT_EQ(parts[1].size(), 24u);
                EXPECT_EQ(parts[2].size(), 128u);
            }
            const StoreFormat::Boards boards = StoreFormat::ReadToken(token);
            EXPECT_TRUE(IsCompleteSolution(boards.solution));
            for (int cell = 0; cell < 81; ++cell) {
                if (boards.puzzle[cell] != 0) {
                    EXPECT_EQ(boards.puzzle[cell], boards.solution[cell]) << "cell " << cell;
                }
            }
            Grid solved{};
            // A limit of 2 is enough for uniqueness: the search may stop at a second solution, and
            // a result of 1 means it looked for one and found none.
            EXPECT_EQ(Solver::CountSolutions(boards.puzzle, 2, &solved), 1);
            EXPECT_EQ(solved, boards.solution);
            EXPECT_TRUE(seen.insert(FormatGrid(boards.puzzle)).second) << "a puzzle the store already holds";
        }
    }
}

TEST_F(PuzzleStoreTest, ListsAreOrderedByTheGradersMeasure) {
    const auto lists = ReadAll();
    std::vector<std::vector<Rating>> ratings(kTierCount);
    // The rows get their final size before any thread starts. Workers then write to separate
    // elements and never grow a vector, so the results need no lock.
    for (int t = 0; t < kTierCount; ++t)
        ratings[t].resize(lists[t].size());

    // Rated on several threads: the master list is most of the work.
    std::vector<std::pair<int, int>> jobs;
    // Flattens lists of very different lengths into one queue of (tier, id), so threads share out
    // the long master list instead of taking one list each.
    for (int t = 0; t < kTierCount; ++t)
        for (int i = 0; i < static_cast<int>(lists[t].size()); ++i)
            jobs.emplace_back(t, i);
    // An unsound step throws; on a worker thread that would end the run, so it is kept as the job's failure.
    std::atomic<std::size_t> next{0};
    // One slot per job, written by the thread that took the job. An empty string means the rating
    // succeeded.
    std::vector<std::string> failures(jobs.size());
    auto work = [&] {
        // The atomic increment hands each index to a single thread. Threads run on past the end by
        // one index each and leave the loop.
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            const auto [t, i] = jobs[j];
            try {
                ratings[t][i] = Grader::Rate(lists[t][i].puzzle, lists[t][i].solution);
            } catch (const std::exception& e) {
                failures[j] = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too. With a thread count of 1 the pool stays
    // empty and the jobs still get done.
    for (int w = 1; w < Generator::DefaultThreads(); ++w)
        pool.emplace_back(work);
    work();
    // The joins must come before any rating or failure is read; they make the workers' writes
    // visible to this thread.
    for (auto& thread : pool)
        thread.join();
    // Checked before the ratings are used, since a failed job leaves a default rating that would
    // distort the comparisons below.
    for (std::size_t j = 0; j < jobs.size(); ++j)
        ASSERT_EQ(failures[j], "") << kTiers[jobs[j].first].listName << " " << jobs[j].second;

    std::vector<Measure> lowest(kTierCount), highest(kTierCount);
    for (int t = 0; t < kTierCount; ++t) {
        SCOPED_TRACE(kTiers[t].listName);
        for (const Rating& rating : ratings[t]) {
            EXPECT_FALSE(rating.NeedsGuess());
            // The cast relies on the lists being in the same order as the Tier values, as
            // kListDifficulty lays them out.
            EXPECT_EQ(Generator::TierOf(rating), static_cast<Tier>(t));
        }
        // The iterators are dereferenced next, so the lists must not be empty. Low and high come
        // from a full scan, not from the first and last entry, so they hold even if the order is
        // broken.
        const auto [low, high] =
            std::minmax_element(ratings[t].begin(), ratings[t].end(),
                                [](auto& a, auto& b) { return a.GetMeasure() < b.GetMeasure(); });
        lowest[t] = low->GetMeasure();
        highest[t] = high->GetMeasure();
        // Equal measures may stand next to each other in any order; a later entry that is easier
        // than its neighbour fails.
        EXPECT_TRUE(std::is_sorted(ratings[t].begin(), ratings[t].end(), [](auto& a, auto& b) {
            return a.GetMeasure() < b.GetMeasure();
        })) << "each list is sorted, easiest first";
    }
    // The comparison is strict: the hardest entry of one list must rank below the easiest of the
    // next, so not even a tie is allowed across a border.
    for (int t = 1; t < kTierCount; ++t)
        EXPECT_LT(highest[t - 1], lowest[t]) << kTiers[t - 1].listName << " overlaps " << kTiers[t].listName;
    EXPECT_EQ(lowest[kTierCount - 1].level, static_cast<int>(Level::Chains))
        << "master needs the hardest set";
}

TEST_F(PuzzleStoreTest, RelabelTablesAreDistinctPermutationsOfTheDigits) {
    std::vector<std::string_view> all(Sudoku_Tokens::kMasterTokens.begin(),
                                      Sudoku_Tokens::kMasterTokens.end());
    // The single tables join the two arrays in one list, so a repeat between groups is found and
    // not just one inside a group.
    all.push_back(Sudoku_Tokens::kMasterTokensDC);
    all.push_back(Sudoku_Tokens::kMasterTokensEvent);
    all.insert(all.end(), Sudoku_Tokens::kMasterTokensCustomDifficulty.begin(),
               Sudoku_Tokens::kMasterTokensCustomDifficulty.end());
    ASSERT_EQ(all.size(), 19u);
    // Views compare by their characters, so two tables stored at different addresses still collide
    // when their digits run in the same order.
    std::set<std::string_view> seen;
    for (std::string_view table : all) {
        ASSERT_EQ(table.size(), 18u) << table;
        std::string digits;
        // Steps over digit and bar together: position 0 is a digit, 1 a bar, and so on to the bar
        // at 17.
        for (std::size_t i = 0; i < 18; i += 2) {
            EXPECT_EQ(table[i + 1], '|') << table;
            digits += table[i];
        }
        std::sort(digits.begin(), digits.end());
        EXPECT_EQ(digits, "123456789") << table;
        EXPECT_TRUE(seen.insert(table).second) << table;
    }
}

}  // namespace
}  // namespace storegen
