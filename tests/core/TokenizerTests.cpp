// The puzzle builder: store indexes and tables by mode and level, the very easy reveals, failures, and
// the real puzzle store under its deployed passphrase.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/SudokuTokenizer.h"
#include "core/Sudoku_Tokens.h"
#include "core/Tavrin.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "tests/fixtures/PuzzleStoreSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

// One valid puzzle and its solution; the store holds them as letters ("1" is "A").
using pexla_test::kPuzzleDigits;
using pexla_test::kSolutionDigits;

// A '0' marks an empty cell, so this is the number of cells left for the player.
int CountZeros(const std::string& board) {
    return static_cast<int>(std::count(board.begin(), board.end(), '0'));
}

bool IsSolvedSudoku(const std::string& board) {
    // The length is checked first because the loops below index all 81 cells directly.
    if (board.size() != 81)
        return false;
    // One pass checks the row, the column and the box that share the number in unit.
    for (int unit = 0; unit < 9; ++unit) {
        std::set<char> row, column, box;
        for (int i = 0; i < 9; ++i) {
            row.insert(board[unit * 9 + i]);
            column.insert(board[i * 9 + unit]);
            // The first part gives the row and the second the column. For unit 5 and i 7, the row
            // is 3 + 2 = 5 and the column 6 + 1 = 7, which is cell 52, in the middle box row at
            // the right.
            box.insert(board[(unit / 3 * 3 + i / 3) * 9 + unit % 3 * 3 + i % 3]);
        }
        const std::set<char> digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
        // A repeated digit leaves the set short and a '0' adds a foreign member, so comparing with
        // the full set catches both.
        if (row != digits || column != digits || box != digits)
            return false;
    }
    return true;
}

// A store of one puzzle, enciphered with the tests' passphrase, that records what the builder asks for.
class TokenizerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        token = pexla_test::OnePuzzleToken();
        // The source replaces the real store. It returns the member token as it is at the time of
        // the call, so a test may change the token after SetUp.
        SudokuTokenizer::SetTokenSourceForTest([this](Difficulty difficulty, int index) {
            requests.emplace_back(difficulty, index);
            return token;
        });
    }
    // The installed function captures this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { SudokuTokenizer::SetTokenSourceForTest({}); }

    std::string token;
    std::vector<std::pair<Difficulty, int>> requests;
};

TEST_F(TokenizerTest, LevelIdsOutOfRangeFailWithModeAndDifficulty) {
    const std::pair<int, std::string> cases[] = {
        {0, "Level out of scope (0) mode:MAP difficulty:EASY"},
        {10001, "Level out of scope (10001) mode:MAP difficulty:EASY"},
        {-3, "Level out of scope (-3) mode:MAP difficulty:EASY"},
    };
    for (const auto& [id, message] : cases) {
        try {
            SudokuTokenizer(Mode::MAP, Difficulty::EASY, id, 0);
            FAIL() << "no failure for " << id;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // The range check comes before any store read, so a bad id never reaches the source.
    EXPECT_TRUE(requests.empty());
    // Both ends of the range, 1 and 10000, are accepted.
    EXPECT_NO_THROW(SudokuTokenizer(Mode::MAP, Difficulty::EASY, 10000, 5));
    EXPECT_NO_THROW(SudokuTokenizer(Mode::MAP, Difficulty::EASY, 1, 0));
}

TEST_F(TokenizerTest, StoreIndexFollowsTheLevelId) {
    struct Case {
        Difficulty difficulty;
        int id;
        Difficulty storeDifficulty;
        int storeIndex;
    };
    // Up to 400 the index is the id within its hundred, so 150 and 250 both give 50, while an easy
    // 100 stays 100. Above 400 the master list is used whatever the difficulty, wrapping every 800
    // with indexes from 1: 1200 gives 799 % 800 + 1 = 800, 1201 gives 800 % 800 + 1 = 1, and 10000
    // gives 9599 % 800 + 1 = 800.
    const Case cases[] = {
        {Difficulty::NORMAL, 150, Difficulty::NORMAL, 50},
        {Difficulty::NORMAL, 250, Difficulty::NORMAL, 50},
        {Difficulty::HARD, 200, Difficulty::HARD, 0},
        {Difficulty::HARD, 300, Difficulty::HARD, 0},
        {Difficulty::VERY_HARD, 400, Difficulty::VERY_HARD, 0},
        {Difficulty::EASY, 100, Difficulty::EASY, 100},
        {Difficulty::EASY, 1, Difficulty::EASY, 1},
        {Difficulty::EASY, 401, Difficulty::MASTER, 1},
        {Difficulty::MASTER, 1201, Difficulty::MASTER, 1},
        {Difficulty::MASTER, 1200, Difficulty::MASTER, 800},
        {Difficulty::NORMAL, 10000, Difficulty::MASTER, 800},
    };
    for (const Case& c : cases) {
        // The list grows with each builder, so it is cleared to show that one puzzle asks the
        // store exactly once.
        requests.clear();
        const SudokuTokenizer puzzle(Mode::MAP, c.difficulty, c.id, 5);
        EXPECT_EQ(puzzle.GetLevelTokenID(), c.storeIndex) << c.id;
        EXPECT_EQ(puzzle.GetStoreDifficulty(), c.storeDifficulty) << c.id;
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0], std::make_pair(c.storeDifficulty, c.storeIndex)) << c.id;
    }
}

TEST_F(TokenizerTest, TableFollowsModeCustomNumberAndLevelRange) {
    // Splits a table's text at each '|', as the builder's active tokens are already split. "ab|c"
    // gives "ab" and "c".
    const auto table = [](const std::string& text) {
        std::vector<std::string> parts;
        std::string part;
        for (char c : text) {
            if (c == '|') {
                parts.push_back(part);
                part.clear();
            } else {
                part += c;
            }
        }
        // The last part has no '|' after it, so it is added once the loop ends.
        parts.push_back(part);
        return parts;
    };
    struct Case {
        Mode mode;
        int id;
        int custom;
        std::string expected;
    };
    // Classic levels change table every 800 ids from 401: 1201 gives 800 / 800 = 1 and 9200 gives
    // 8799 / 800 = 10, while ids below 401 use table 0. On the map a custom number from 1 picks
    // its own list instead. Daily and event puzzles have one table each, whatever the id or custom
    // number.
    const Case cases[] = {
        {Mode::CLASSIC, 401, 0, SudokuTokenizer::masterTokens()[0]},
        {Mode::CLASSIC, 1201, 0, SudokuTokenizer::masterTokens()[1]},
        {Mode::CLASSIC, 9200, 0, SudokuTokenizer::masterTokens()[10]},
        {Mode::CLASSIC, 50, 0, SudokuTokenizer::masterTokens()[0]},
        {Mode::MAP, 150, 2, SudokuTokenizer::masterTokensCustomDifficulty()[2]},
        {Mode::MAP, 5000, 5, SudokuTokenizer::masterTokensCustomDifficulty()[5]},
        {Mode::DAILY_CHALLENGE, 7, 3, SudokuTokenizer::masterTokensDC()},
        {Mode::DAILY_CHALLENGE, 8401, 0, SudokuTokenizer::masterTokensDC()},
        {Mode::EVENT, 12, 0, SudokuTokenizer::masterTokensEvent()},
        {Mode::EVENT, 9999, 0, SudokuTokenizer::masterTokensEvent()},
    };
    for (const Case& c : cases) {
        const SudokuTokenizer puzzle(c.mode, Difficulty::NORMAL, c.id, c.custom);
        EXPECT_EQ(puzzle.GetLevelActiveTokens(), table(c.expected)) << c.id;
    }
    // 401 and 1201 share the store entry and differ only in the digits.
    const SudokuTokenizer first(Mode::CLASSIC, Difficulty::MASTER, 401, 0);
    const SudokuTokenizer second(Mode::CLASSIC, Difficulty::MASTER, 1201, 0);
    EXPECT_NE(first.GetLevelSolvedData(), second.GetLevelSolvedData());
}

TEST_F(TokenizerTest, TablesPastTheirListFailInsteadOfReadingOn) {
    // Level 9201 needs table 8800 / 800 = 11, one past the last, which is 10. The id itself is in
    // range, so this failure comes from the table choice and not from the level check.
    EXPECT_THROW(SudokuTokenizer(Mode::CLASSIC, Difficulty::MASTER, 9201, 0), std::out_of_range);
    EXPECT_THROW(SudokuTokenizer(Mode::CLASSIC, Difficulty::MASTER, 10000, 0), std::out_of_range);
    // The custom list ends at 5, so 6 fails even though level 250 is ordinary.
    EXPECT_THROW(SudokuTokenizer(Mode::MAP, Difficulty::HARD, 250, 6), std::out_of_range);
    EXPECT_TRUE(requests.empty());
}

TEST_F(TokenizerTest, EveryTableGivesAValidSolutionThatKeepsThePuzzle) {
    std::vector<SudokuTokenizer> built;
    // Stepping by 800 from 401 to 8401 visits tables 0 to 10 while the store index stays 1, so
    // only the table varies.
    for (int table = 0; table < 11; ++table)
        built.emplace_back(Mode::CLASSIC, Difficulty::MASTER, 401 + table * 800, 0);
    for (int custom = 1; custom <= 5; ++custom)
        built.emplace_back(Mode::MAP, Difficulty::HARD, 250, custom);
    built.emplace_back(Mode::DAILY_CHALLENGE, Difficulty::NORMAL, 120, 0);
    built.emplace_back(Mode::EVENT, Difficulty::NORMAL, 120, 0);
    for (const SudokuTokenizer& puzzle : built) {
        const std::string& initial = puzzle.GetLevelInitialData();
        const std::string& solved = puzzle.GetLevelSolvedData();
        EXPECT_TRUE(IsSolvedSudoku(solved)) << solved;
        ASSERT_EQ(initial.size(), 81u);
        // A table swaps digits but leaves the empty cells empty, and none of these difficulties
        // reveals any, so the count must match the stored puzzle.
        EXPECT_EQ(CountZeros(initial), CountZeros(kPuzzleDigits));
        for (std::size_t i = 0; i < 81; ++i) {
            if (initial[i] != '0') {
                // Givens and solution must go through the same table. If they did not, a given
                // would contradict the solution in its own cell.
                EXPECT_EQ(initial[i], solved[i]) << i;
            }
        }
    }
}

TEST_F(TokenizerTest, VeryEasyLevelsRevealCellsOfTheSolution) {
    // The stored puzzle's empty cells are the baseline: the drop from this count is the number of
    // cells revealed.
    const int stored = CountZeros(kPuzzleDigits);
    struct Case {
        Mode mode;
        Difficulty difficulty;
        int id;
        int revealed;
    };
    // On the map the help fades as 11 minus the id: level 1 reveals 10, level 5 reveals 6, level
    // 10 reveals 1 and level 11 none. Other modes reveal 10 at any id tried here, and an easy
    // level reveals nothing.
    const Case cases[] = {
        {Mode::MAP, Difficulty::VERY_EASY, 1, 10},
        {Mode::MAP, Difficulty::VERY_EASY, 5, 6},
        {Mode::MAP, Difficulty::VERY_EASY, 10, 1},
        {Mode::MAP, Difficulty::VERY_EASY, 11, 0},
        {Mode::CLASSIC, Difficulty::VERY_EASY, 50, 10},
        {Mode::DAILY_CHALLENGE, Difficulty::VERY_EASY, 3, 10},
        {Mode::CLASSIC, Difficulty::VERY_EASY, 500, 10},
        {Mode::MAP, Difficulty::EASY, 5, 0},
    };
    for (const Case& c : cases) {
        const SudokuTokenizer puzzle(c.mode, c.difficulty, c.id, 0);
        const std::string& initial = puzzle.GetLevelInitialData();
        EXPECT_EQ(stored - CountZeros(initial), c.revealed) << c.id;
        // Which cells get revealed is random, so the test checks every filled cell against the
        // solution rather than fixed positions.
        for (std::size_t i = 0; i < 81; ++i) {
            if (initial[i] != '0') {
                EXPECT_EQ(initial[i], puzzle.GetLevelSolvedData()[i]);
            }
        }
    }
    // Above 400 a very easy request is built from the master list and still revealed.
    EXPECT_EQ(SudokuTokenizer(Mode::CLASSIC, Difficulty::VERY_EASY, 500, 0).GetStoreDifficulty(),
              Difficulty::MASTER);
    EXPECT_EQ(SudokuTokenizer::GetVeryEasyRevealCount(Mode::MAP, 3), 8);
    EXPECT_EQ(SudokuTokenizer::GetVeryEasyRevealCount(Mode::EVENT, 3), 10);
}

TEST(TokenizerReveals, FillRandomZerosStopsAtTheEmptyCellsAndChecksLengths) {
    const std::string full = kSolutionDigits;
    // With no empty cell left, a request for 10 returns the board unchanged.
    EXPECT_EQ(SudokuTokenizer::FillRandomZeros(full, full, 10), full);
    EXPECT_EQ(SudokuTokenizer::FillRandomZeros(kPuzzleDigits, full, 0), kPuzzleDigits);
    // The request exceeds the number of empty cells. Filling stops when none is left, which gives
    // the whole solution.
    EXPECT_EQ(SudokuTokenizer::FillRandomZeros(kPuzzleDigits, full, 200), full);
    try {
        SudokuTokenizer::FillRandomZeros("123", full, 1);
        FAIL();
    } catch (const std::exception& e) {
        // The message is compared word for word, so rewording it in the builder means changing it
        // here too.
        EXPECT_EQ(std::string(e.what()), "Los tableros deben tener exactamente 81 caracteres.");
    }
}

// A token that does not decipher is reported with the token, and reading the builder's boards then fails
// clearly instead of giving empty texts.
TEST_F(TokenizerTest, ATokenThatDoesNotDecipherFailsAtTheRead) {
    // Reports reach the error log in this mode, where the sink below collects them.
    Tavrin::TEST_MODE = true;
    std::vector<std::string> errors;
    // The sink refers to the local errors list, so it is taken out again at the end of the test.
    // The text arrives as a view and is copied into a string to be kept.
    platform::Log::SetSinkForTest([&](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error)
            errors.emplace_back(text);
    });
    // One text has the separator but parts that do not decipher, the other has no separator at
    // all. Both must end the same way.
    for (const std::string bad : {"not a cipher|text", "no separator"}) {
        errors.clear();
        token = bad;
        // Construction itself does not throw on a bad token. It leaves the builder without boards,
        // and only the getters throw.
        const SudokuTokenizer puzzle(Mode::MAP, Difficulty::EASY, 20, 0);
        EXPECT_FALSE(puzzle.HasBoards());
        EXPECT_THROW(static_cast<void>(puzzle.GetLevelInitialData()), std::runtime_error);
        EXPECT_THROW(static_cast<void>(puzzle.GetLevelSolvedData()), std::runtime_error);
        // Both reads above have already failed by now, so a single error shows that the report
        // comes from building and is not repeated per read.
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_NE(errors[0].find(bad), std::string::npos) << errors[0];
    }
    platform::Log::SetSinkForTest({});
}

// The store the app carries, enciphered with the deployed passphrase (the defaults of data/settings.json).
TEST(TokenizerRealStore, BuildsValidPuzzlesAcrossModesAndRanges) {
    // No token source is installed here, so the builder reads the real store. Resetting and
    // reloading the settings first removes values that earlier tests may have set.
    platform::Settings::ResetForTest();
    platform::Settings::Load();
    // The counts include index 0: easy puzzles use indexes up to 100 and master puzzles up to 800,
    // matching the highest indexes that level ids lead to.
    EXPECT_EQ(Sudoku_Tokens::getTokenCount(Difficulty::EASY), 101);
    EXPECT_EQ(Sudoku_Tokens::getTokenCount(Difficulty::MASTER), 801);
    struct Case {
        Mode mode;
        Difficulty difficulty;
        int id;
        int custom;
    };
    // The rows cover every difficulty, mode and custom number from 0 to 5. Level 9999, for
    // example, reads master entry 9598 % 800 + 1 = 799 with custom table 5.
    const Case cases[] = {
        {Mode::MAP, Difficulty::VERY_EASY, 1, 0},     {Mode::MAP, Difficulty::EASY, 100, 1},
        {Mode::MAP, Difficulty::NORMAL, 150, 2},      {Mode::MAP, Difficulty::HARD, 200, 3},
        {Mode::MAP, Difficulty::VERY_HARD, 399, 4},   {Mode::MAP, Difficulty::MASTER, 9999, 5},
        {Mode::CLASSIC, Difficulty::MASTER, 800, 0},  {Mode::DAILY_CHALLENGE, Difficulty::MASTER, 1234, 0},
        {Mode::EVENT, Difficulty::VERY_EASY, 450, 0},
    };
    for (const Case& c : cases) {
        const SudokuTokenizer puzzle(c.mode, c.difficulty, c.id, c.custom);
        // This stops the test before the getters, which throw when there are no boards.
        ASSERT_TRUE(puzzle.HasBoards()) << c.id;
        EXPECT_TRUE(IsSolvedSudoku(puzzle.GetLevelSolvedData())) << c.id;
        const std::string& initial = puzzle.GetLevelInitialData();
        ASSERT_EQ(initial.size(), 81u);
        // Even the very easy rows, with up to 10 cells revealed, must leave something to solve.
        EXPECT_GT(CountZeros(initial), 0) << c.id;
        for (std::size_t i = 0; i < 81; ++i) {
            if (initial[i] != '0') {
                EXPECT_EQ(initial[i], puzzle.GetLevelSolvedData()[i]) << c.id;
            }
        }
    }
}

}  // namespace
