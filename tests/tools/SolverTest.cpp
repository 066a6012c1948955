// The exact solver: solution counts and the solution found on a table of boards, grid checks, random full
// grids, and the solve command's board lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/BoardFile.h"
#include "tools/Grid.h"
#include "tools/Solver.h"

namespace storegen {
namespace {

// A well-known puzzle with one solution.
constexpr const char* kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
// A hard puzzle well known for defeating human techniques, and its solution.
constexpr const char* kHard =
    "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..";
constexpr const char* kHardSolution =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

Grid Parse(const char* text) {
    const auto grid = ParseGrid(text);
    EXPECT_TRUE(grid.has_value()) << text;
    return grid.value_or(Grid{});
}

// kHard with its first given (an 8) replaced: no clash, but other counts of solutions.
std::string HardWithFirst(char digit) {
    std::string text = kHard;
    text[0] = digit;
    return text;
}

TEST(SolverTest, CountsAndSolutionsOnATableOfBoards) {
    // kSolution with the corners of one rectangle emptied, whose two digits can swap: two solutions.
    // With a second rectangle sharing a column: four.
    std::string twoWays = kSolution;
    for (int cell : {32, 35, 41, 44})
        twoWays[cell] = '.';
    std::string fourWays = twoWays;
    for (int cell : {57, 62, 66, 71})
        fourWays[cell] = '.';
    std::string rowClash = kPuzzle, columnClash = kPuzzle, boxClash = kPuzzle;
    // A 5 where only its row, only its column or only its box already holds one.
    rowClash[6] = '5';
    columnClash[54] = '5';
    boxClash[21] = '5';
    // No clash, but cell 0 has no digit left: row 0 holds 1-4, column 0 holds 5-8 and box 0 holds 9.
    std::string stuck(81, '.');
    for (int d = 1; d <= 4; ++d)
        stuck[d + 4] = static_cast<char>('0' + d);
    for (int d = 5; d <= 8; ++d)
        stuck[(d - 2) * 9] = static_cast<char>('0' + d);
    stuck[10] = '9';

    struct Case {
        std::string board;
        int limit;
        int count;
        const char* solution;  // The solution found, when the count is 1.
    };
    const Case cases[] = {
        {kPuzzle, 2, 1, kSolution},
        {std::string(kPuzzle).replace(0, 1, "0"), 2, 1, kSolution},
        {kHard, 2, 1, kHardSolution},
        // Seventeen givens, the fewest a unique puzzle can have.
        {".......1.4.........2...........5.4.7..8...3....1.9....3..4..2...5.1........8.6...", 2, 1,
         "693784512487512936125963874932651487568247391741398625319475268856129743274836159"},
        {"4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......", 2, 1,
         "417369825632158947958724316825437169791586432346912758289643571573291684164875293"},
        {"1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1", 2, 1,
         "174385962293467158586192734451923876928674315367851249719548623635219487842736591"},
        {kSolution, 2, 1, kSolution},  // Already solved.
        {twoWays, 2, 2, nullptr},
        {twoWays, 5, 2, nullptr},
        {fourWays, 10, 4, nullptr},
        {fourWays, 3, 3, nullptr},
        {HardWithFirst('4'), 100, 37, nullptr},
        {HardWithFirst('6'), 100, 13, nullptr},
        {HardWithFirst('2'), 100, 100, nullptr},
        {std::string(81, '.'), 2, 2, nullptr},
        {std::string(81, '.'), 7, 7, nullptr},
        {std::string(81, '.'), 0, 1, nullptr},  // A limit below 1 still finds one.
        {HardWithFirst('1'), 2, 0, nullptr},    // No clash; the search finds no way through.
        {stuck, 2, 0, nullptr},
        {rowClash, 2, 0, nullptr},
        {columnClash, 2, 0, nullptr},
        {boxClash, 2, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board + " limit " + std::to_string(c.limit));
        const Grid puzzle = Parse(c.board.c_str());
        Grid solution{};
        EXPECT_EQ(Solver::CountSolutions(puzzle, c.limit, &solution), c.count);
        if (c.solution != nullptr) {
            EXPECT_EQ(FormatGrid(solution), c.solution);
            EXPECT_TRUE(Solver::HasUniqueSolution(puzzle));
        }
        if (c.count >= 1) {
            EXPECT_TRUE(Solver::IsSolutionOf(puzzle, solution)) << "the first solution found";
        }
    }
}

// The plainest search there is, cell by cell in order, to hold the solver's counts against.
int PlainCount(Grid& grid, int cell, int limit) {
    while (cell < 81 && grid[cell] != 0)
        ++cell;
    if (cell == 81)
        return 1;
    int found = 0;
    for (int d = 1; d <= 9 && found < limit; ++d) {
        bool clash = false;
        for (int peer : Geo().peers[cell])
            clash |= grid[peer] == d;
        if (clash)
            continue;
        grid[cell] = static_cast<std::uint8_t>(d);
        found += PlainCount(grid, cell + 1, limit - found);
        grid[cell] = 0;
    }
    return found;
}

bool GivensClash(const Grid& grid) {
    for (int cell = 0; cell < 81; ++cell)
        for (int peer : Geo().peers[cell])
            if (grid[cell] != 0 && grid[cell] == grid[peer])
                return true;
    return false;
}

// Full grids with many cells emptied (often several solutions), some with a stray digit written in
// (often none): the counts agree with the plain search at every limit.
TEST(SolverTest, CountsAgreeWithAPlainSearchOnRandomBoards) {
    Rng rng(99);
    int seen[4] = {};  // Boards with no, one, a few and many solutions.
    for (int t = 0; t < 400; ++t) {
        Grid board = Solver::RandomFullGrid(rng);
        const int holes = 30 + rng.Below(35);
        for (int h = 0; h < holes; ++h)
            board[rng.Below(81)] = 0;
        if (t % 3 == 0)
            board[rng.Below(81)] = static_cast<std::uint8_t>(1 + rng.Below(9));
        const int limit = 1 + rng.Below(12);
        Grid copy = board;
        const int expected = GivensClash(board) ? 0 : PlainCount(copy, 0, limit);
        Grid solution{};
        ASSERT_EQ(Solver::CountSolutions(board, limit, &solution), expected)
            << FormatGrid(board) << " " << limit;
        if (expected > 0) {
            ASSERT_TRUE(Solver::IsSolutionOf(board, solution)) << FormatGrid(board);
        }
        ++seen[expected == 0 ? 0 : expected == 1 ? 1 : expected < limit ? 2 : 3];
    }
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(seen[kind], 20) << "kind " << kind;
}

TEST(SolverTest, TellsASolutionOfAPuzzleFromOtherGrids) {
    const Grid puzzle = Parse(kPuzzle);
    const Grid solution = Parse(kSolution);
    EXPECT_TRUE(Solver::IsSolutionOf(puzzle, solution));
    EXPECT_TRUE(Solver::IsSolutionOf(Grid{}, solution));
    EXPECT_FALSE(Solver::IsSolutionOf(puzzle, puzzle)) << "not complete";
    Grid swapped = solution;
    std::swap(swapped[0], swapped[1]);
    EXPECT_FALSE(Solver::IsSolutionOf(Grid{}, swapped)) << "a digit twice in a column";
    EXPECT_FALSE(IsCompleteSolution(swapped));
    Grid other = Parse(kHardSolution);
    EXPECT_TRUE(Solver::IsSolutionOf(Grid{}, other));
    EXPECT_FALSE(Solver::IsSolutionOf(puzzle, other)) << "a complete grid that drops a given";
    Grid junk = solution;
    junk[40] = 10;
    EXPECT_FALSE(Solver::IsSolutionOf(Grid{}, junk));
}

TEST(SolverTest, DigitCountsEveryNineBitMask) {
    for (unsigned mask = 0; mask < 512; ++mask) {
        int n = 0;
        for (unsigned m = mask; m != 0; m >>= 1)
            n += static_cast<int>(m & 1);
        ASSERT_EQ(DigitCount(mask), n) << mask;
    }
}

TEST(SolverTest, RandomFullGridsAreValidAndFollowTheSeed) {
    Rng a(42), b(42), c(43);
    const Grid first = Solver::RandomFullGrid(a);
    EXPECT_TRUE(IsCompleteSolution(first));
    EXPECT_EQ(first, Solver::RandomFullGrid(b));
    EXPECT_NE(first, Solver::RandomFullGrid(c));
    EXPECT_NE(first, Solver::RandomFullGrid(a)) << "the next draw is another grid";
    // The store is made from these grids: their sequence for a seed never changes.
    Rng fixed(2026);
    EXPECT_EQ(FormatGrid(Solver::RandomFullGrid(fixed)),
              "172538496493617528658942371245869137816273945937451682584326719321795864769184253");
}

TEST(SolverTest, GridTextsRoundTripAndRejectJunk) {
    EXPECT_EQ(FormatGrid(Parse(kPuzzle)), kPuzzle);
    EXPECT_EQ(FormatGrid(Parse(kPuzzle), '0').find('.'), std::string::npos);
    EXPECT_FALSE(ParseGrid("123").has_value());
    EXPECT_FALSE(ParseGrid(std::string(80, '.') + "x").has_value());
    Grid wrong = Parse(kSolution);
    std::swap(wrong[0], wrong[1]);
    EXPECT_FALSE(IsCompleteSolution(wrong));
}

TEST(SolverTest, BoardLinesReportMalformedOnesByNumberAndGoOn) {
    const std::string clash = std::string(kPuzzle).replace(2, 1, "5");
    std::istringstream in(std::string(kPuzzle) + "\n" +                   // 1
                          "123\n" +                                       // 2: too short
                          "\n" +                                          // 3: blank, skipped silently
                          "tokenListEasy " + std::string(kHard) + "\n" +  // 4: a list name first
                          std::string(80, '.') + "x\n" +                  // 5: a foreign character
                          clash + "\r\n" +  // 6: contradictory, with a carriage return
                          kSolution);       // 7: already solved, no final newline
    std::ostringstream log;
    const auto lines = BoardFile::Read(in, log);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].number, 4);
    EXPECT_EQ(lines[5].number, 7);
    EXPECT_EQ(log.str(),
              "storegen: line 2: not a board (81 cells of \"1\"-\"9\", \".\" or \"0\"), skipped\n"
              "storegen: line 5: not a board (81 cells of \"1\"-\"9\", \".\" or \"0\"), skipped\n");

    std::string solved;
    const BoardFile::Summary s = BoardFile::Answer(lines, 0, &solved);
    EXPECT_EQ(solved, std::string(kSolution) + "\nmalformed\n" + kHardSolution +
                          "\nmalformed\nno solution\n" + kSolution + "\n");
    EXPECT_EQ(s.boards, 4u);
    EXPECT_EQ(s.unsolved, 1u);
    EXPECT_EQ(s.malformed, 2u);

    std::string counted;
    BoardFile::Answer(lines, 2, &counted);
    EXPECT_EQ(counted, "1\nmalformed\n1\nmalformed\n0\n1\n");
    std::istringstream many(std::string(81, '0'));
    std::string open;
    BoardFile::Answer(BoardFile::Read(many, log), 9, &open);
    EXPECT_EQ(open, "9\n");
}

}  // namespace
}  // namespace storegen
