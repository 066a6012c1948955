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
// Cells run row by row from 0, so row r and column c stand at r * 9 + c. The tests below pick
// cells in this text by that index.
constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
// A hard puzzle well known for defeating human techniques, and its solution.
constexpr const char* kHard =
    "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..";
constexpr const char* kHardSolution =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

// ASSERT_TRUE needs a void function, so a bad text is reported with EXPECT_TRUE and an empty grid
// is returned. The caller goes on, but the test is already marked as failed.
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
    // These are r3c5, r3c8, r4c5 and r4c8, holding 1, 3 and 3, 1. Swapping the two digits keeps
    // both rows, both columns and both boxes valid.
    for (int cell : {32, 35, 41, 44})
        twoWays[cell] = '.';
    std::string fourWays = twoWays;
    // r6c3, r6c8, r7c3 and r7c8 hold 5, 4 and 4, 5. This choice is independent of the first, so
    // there are 2 * 2 = 4 solutions, though both rectangles use column 8.
    for (int cell : {57, 62, 66, 71})
        fourWays[cell] = '.';
    std::string rowClash = kPuzzle, columnClash = kPuzzle, boxClash = kPuzzle;
    // A 5 where only its row, only its column or only its box already holds one.
    rowClash[6] = '5';
    // Cell 54 is r6c0, below the 5 at r0c0 in column 0.
    columnClash[54] = '5';
    // Cell 21 is r2c3, in the same box as the 5 at r1c5 but in neither its row nor its column.
    boxClash[21] = '5';
    // No clash, but cell 0 has no digit left: row 0 holds 1-4, column 0 holds 5-8 and box 0 holds 9.
    std::string stuck(81, '.');
    // Writes 1 to 4 into columns 5 to 8 of row 0, which is outside box 0.
    for (int d = 1; d <= 4; ++d)
        stuck[d + 4] = static_cast<char>('0' + d);
    // d = 5 gives cell 27 and d = 8 gives cell 54: rows 3 to 6 of column 0, again outside box 0.
    // No two of these digits meet, so a check of the givens alone finds nothing.
    for (int d = 5; d <= 8; ++d)
        stuck[(d - 2) * 9] = static_cast<char>('0' + d);
    // Cell 10 is r1c1. It blocks the last digit for cell 0 through the box alone.
    stuck[10] = '9';

    struct Case {
        std::string board;
        int limit;
        int count;
        const char* solution;  // The solution found, when the count is 1.
    };
    // A count below the limit is exact, one equal to it is a lower bound. So 37 with limit 100 is
    // the true number, while 100 with limit 100 says there are at least that many. A count of 1
    // proves uniqueness only when the limit is 2 or more.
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
        // Also covers boards with several solutions: whichever one is handed back must be complete
        // and keep the givens. With a count of 0 nothing is asked of the output grid.
        if (c.count >= 1) {
            EXPECT_TRUE(Solver::IsSolutionOf(puzzle, solution)) << "the first solution found";
        }
    }
}

// The plainest search there is, cell by cell in order, to hold the solver's counts against.
int PlainCount(Grid& grid, int cell, int limit) {
    // Starts at the first empty cell from here on, so givens are stepped over and cells before
    // this one are known to be filled. The search trusts the digits already present not to clash;
    // its caller checks that first.
    while (cell < 81 && grid[cell] != 0)
        ++cell;
    // No empty cell is left, so the choices made on the way down form one solution.
    if (cell == 81)
        return 1;
    int found = 0;
    // Stops as soon as the limit is reached, which keeps nearly empty boards affordable.
    for (int d = 1; d <= 9 && found < limit; ++d) {
        bool clash = false;
        // The cell is still 0 at this point, so just the digits of its peers can match d.
        for (int peer : Geo().peers[cell])
            clash |= grid[peer] == d;
        if (clash)
            continue;
        grid[cell] = static_cast<std::uint8_t>(d);
        // Passes on what is left of the limit, so the sum over the branches cannot exceed it. With
        // limit 5 and 3 found, the next branch looks for 2 at most.
        found += PlainCount(grid, cell + 1, limit - found);
        // Empties the cell again before the next digit and before returning. A digit left behind
        // would look like a given to the caller and block its other branches.
        grid[cell] = 0;
    }
    return found;
}

// Empty cells are skipped, since two zeros do not clash. The plain search needs this test
// beforehand: it never compares filled cells with each other and would count a full but
// contradictory grid as a solution.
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
    // One generator with a fixed seed drives grids, holes, stray digits and limits, so a failing
    // board comes back on the next run. An added or removed draw shifts all the boards after it.
    Rng rng(99);
    int seen[4] = {};  // Boards with no, one, a few and many solutions.
    for (int t = 0; t < 400; ++t) {
        Grid board = Solver::RandomFullGrid(rng);
        // Between 30 and 64 picks. The same cell can be picked twice, so the number of cells
        // emptied is often lower.
        const int holes = 30 + rng.Below(35);
        for (int h = 0; h < holes; ++h)
            board[rng.Below(81)] = 0;
        // A third of the boards get a stray digit, which may clash, may leave no solution, or may
        // happen to be the right one. The expected count is computed afterwards, so each outcome
        // is handled.
        if (t % 3 == 0)
            board[rng.Below(81)] = static_cast<std::uint8_t>(1 + rng.Below(9));
        const int limit = 1 + rng.Below(12);
        // The plain search writes into its grid while it runs, so it works on a copy and the
        // solver gets the untouched board.
        Grid copy = board;
        const int expected = GivensClash(board) ? 0 : PlainCount(copy, 0, limit);
        Grid solution{};
        ASSERT_EQ(Solver::CountSolutions(board, limit, &solution), expected)
            << FormatGrid(board) << " " << limit;
        if (expected > 0) {
            ASSERT_TRUE(Solver::IsSolutionOf(board, solution)) << FormatGrid(board);
        }
        // Sorts boards by outcome: 0, exactly 1, several but below the limit, and cut off by the
        // limit. With limit 5, a count of 3 falls in group 2 and a count of 5 in group 3; with
        // limit 1, a count of 1 falls in group 1.
        ++seen[expected == 0 ? 0 : expected == 1 ? 1 : expected < limit ? 2 : 3];
    }
    // Guards the test itself: if the random boards drifted towards one outcome, agreement would
    // prove little about the others.
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(seen[kind], 20) << "kind " << kind;
}

// Well-known hard puzzles and puzzles of 17 givens (the benchmarks' sets): the one solution, found both
// when solving and when proving it unique.
TEST(SolverTest, SolvesATableOfHardAndSeventeenGivenPuzzles) {
    struct Case {
        const char* puzzle;
        const char* solution;
    };
    const Case cases[] = {
        {"8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..",
         "812753649943682175675491283154237896369845721287169534521974368438526917796318452"},
        {"1....7.9..3..2...8..96..5....53..9...1..8...26....4...3......1..4......7..7...3..",
         "162857493534129678789643521475312986913586742628794135356478219241935867897261354"},
        {"1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1",
         "174385962293467158586192734451923876928674315367851249719548623635219487842736591"},
        {"12.3....435....1....4........54..2..6...7.........8.9...31..5.......9.7.....6...8",
         "126395784359847162874621953985416237631972845247538691763184529418259376592763418"},
        {"..53.....8......2..7..1.5..4....53...1..7...6..32...8..6.5....9..4....3......97..",
         "145327698839654127672918543496185372218473956753296481367542819984761235521839764"},
        {".6.5.1.9.1...9..539....7....4.8...7.......5.8.817.5.3.....5.2............76..8...",
         "863521794127496853954387621645839172739142568281765439498653217512974386376218945"},
        {"..5...987.4..5...1..7......2...48....9.1.....6..2.....3..6..2.......9.7.......5..",
         "135426987846957321927381465213748659598163742674295813351674298482539176769812534"},
        {".......1.4.........2...........5.4.7..8...3....1.9....3..4..2...5.1........8.6...",
         "693784512487512936125963874932651487568247391741398625319475268856129743274836159"},
        {".......1.4.........2...........5.6.4..8...3....1.9....3..4..2...5.1........8.7...",
         "793684512486512937125973846932751684578246391641398725319465278857129463264837159"},
        {".......12....35......6...7.7.....3.....4..8..1...........12.....8.....4..5....6..",
         "673894512912735486845612973798261354526473891134589267469128735287356149351947628"},
        {".......12..36..........7...41..2.......5..3..7.....6..28.....4....3..5...........",
         "679835412123694758548217936416723895892561374735489621287956143961342587354178269"},
        {".......12..8.3...........4.12.5..........47...6.......5.7...3.....62.......1.....",
         "346795812258431697971862543129576438835214769764389251517948326493627185682153974"},
        {"4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......",
         "417369825632158947958724316825437169791586432346912758289643571573291684164875293"},
        {"52...6.........7.13...........4..8..6......5...........418.........3..2...87.....",
         "527316489896542731314987562172453896689271354453698217941825673765134928238769145"},
        {"6.....8.3.4.7.................5.4.7.3..2.....1.6.......2.....5.....8.6......1....",
         "617459823248736915539128467982564371374291586156873294823647159791385642465912738"},
        {"48.3............71.2.......7.5....6....2..8.............1.76...3.....4......5....",
         "487312695593684271126597384735849162914265837268731549851476923379128456642953718"},
        {"....14....3....2...7..........9...3.6.1.............8.2.....1.4....5.6.....7.8...",
         "962314857134587269578296413847962531651873942329145786285639174793451628416728395"},
        {"..............3.85..1.2.......5.7.....4...1...9.......5......73..2.1........4...9",
         "987654321246173985351928746128537694634892157795461832519286473472319568863745219"},
        {"3.6.7...........518.........1.4.5...7.....6.....2......2.....4.....8.3.....5.....",
         "356871294972643851841952736213465987794318625685297413128736549569184372437529168"},
        {"1.....3.8.7.4..............2.3.1...........958.........5.6...7.....8.2...4.......",
         "129576348376428519584391627293815764417263895865749132958632471731984256642157983"},
        {"6..3.2....5.....1..........7.26............543.........8.15........4.2........7..",
         "614382579953764812827591436742635198168279354395418627286157943579843261431926785"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        const Grid puzzle = Parse(c.puzzle);
        Grid first{}, unique{};
        // With limit 1 the search may stop at the first solution; with limit 2 below it has to go
        // on until a second is ruled out. The grid reported must be the same in both cases.
        EXPECT_EQ(Solver::CountSolutions(puzzle, 1, &first), 1);
        EXPECT_EQ(FormatGrid(first), c.solution);
        EXPECT_EQ(Solver::CountSolutions(puzzle, 2, &unique), 1);
        EXPECT_EQ(FormatGrid(unique), c.solution);
    }
}

// Minimal puzzles that propagation alone finishes, without a guess: one needs a box whose digit lies in
// one column to clear that column in the other bands (pointing across bands), one needs naked pairs.
TEST(SolverTest, PropagationFinishesPuzzlesThatNeedLockedColumnsOrNakedPairs) {
    struct Case {
        const char* puzzle;
        const char* solution;
    };
    const Case cases[] = {
        {".7....5.3.9.2....4..8.6....5.....4.....1....2..3..8.7.4....71.........6..8.......",
         "674819523195273684328465791569732418847196352213548976452687139731924865986351247"},
        {".52........73.....4...9...1....7..8......27...1....53...8...2.....5.3..4.6.......",
         "352618947197354628486297351623175489845932716719486532938741265271563894564829173"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        Grid solution{};
        // The counter runs on across calls, so it is read before and after and just the difference
        // counts. Solver calls from elsewhere between the two readings would spoil it.
        const std::uint64_t before = Solver::BranchCount();
        EXPECT_EQ(Solver::CountSolutions(Parse(c.puzzle), 2, &solution), 1);
        EXPECT_EQ(Solver::BranchCount(), before) << "no cell was guessed at";
        EXPECT_EQ(FormatGrid(solution), c.solution);
    }
}

TEST(SolverTest, TellsASolutionOfAPuzzleFromOtherGrids) {
    const Grid puzzle = Parse(kPuzzle);
    const Grid solution = Parse(kSolution);
    EXPECT_TRUE(Solver::IsSolutionOf(puzzle, solution));
    // An empty puzzle has no givens to violate, so this asks just whether the grid is complete and
    // valid. The checks below use it to tell a broken grid from one that belongs to another
    // puzzle.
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
    // 10 is outside the digits a cell can hold, though the cell is not empty. The check has to
    // refuse it and not merely look for zeros.
    junk[40] = 10;
    EXPECT_FALSE(Solver::IsSolutionOf(Grid{}, junk));
}

TEST(SolverTest, DigitCountsEveryNineBitMask) {
    // Nine digits give 512 masks, few enough to try them all against a plain loop that adds up the
    // lowest bit while shifting.
    for (unsigned mask = 0; mask < 512; ++mask) {
        int n = 0;
        for (unsigned m = mask; m != 0; m >>= 1)
            n += static_cast<int>(m & 1);
        ASSERT_EQ(DigitCount(mask), n) << mask;
    }
}

TEST(SolverTest, RandomFullGridsAreValidAndFollowTheSeed) {
    // a and b share a seed and must give the same first grid; c has another seed. The second draw
    // from a shows that the generator's state moves on between grids.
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
    // The second argument replaces the dot as the mark for an empty cell, so no dot may be left.
    EXPECT_EQ(FormatGrid(Parse(kPuzzle), '0').find('.'), std::string::npos);
    EXPECT_FALSE(ParseGrid("123").has_value());
    // This text has the right length of 81, so the foreign last character is the sole reason to
    // refuse it.
    EXPECT_FALSE(ParseGrid(std::string(80, '.') + "x").has_value());
    Grid wrong = Parse(kSolution);
    std::swap(wrong[0], wrong[1]);
    EXPECT_FALSE(IsCompleteSolution(wrong));
}

TEST(SolverTest, BoardLinesReportMalformedOnesByNumberAndGoOn) {
    // The second 5 lands in r0c2, in the same row as the one in r0c0. The text is still a
    // well-formed board, so reading accepts it and solving must report it.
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
    // Seven lines give six entries: the blank one leaves none, while the malformed ones stay so
    // that answers keep their place in the output.
    ASSERT_EQ(lines.size(), 6u);
    // Numbers count lines of the input, blank ones included, so the third entry has number 4. This
    // lets a message be matched to the file.
    EXPECT_EQ(lines[2].number, 4);
    EXPECT_EQ(lines[5].number, 7);
    EXPECT_EQ(log.str(),
              "storegen: line 2: not a board (81 cells of \"1\"-\"9\", \".\" or \"0\"), skipped\n"
              "storegen: line 5: not a board (81 cells of \"1\"-\"9\", \".\" or \"0\"), skipped\n");

    std::string solved;
    // With 0 as the second argument the answers are solved boards, one line per entry, with a
    // phrase in place of a board that has none.
    const BoardFile::Summary s = BoardFile::Answer(lines, 0, &solved);
    EXPECT_EQ(solved, std::string(kSolution) + "\nmalformed\n" + kHardSolution +
                          "\nmalformed\nno solution\n" + kSolution + "\n");
    EXPECT_EQ(s.boards, 4u);
    EXPECT_EQ(s.unsolved, 1u);
    EXPECT_EQ(s.malformed, 2u);

    std::string counted;
    // A positive second argument turns the answers into counts up to that limit. Limit 2 gives 1
    // for a unique puzzle and 0 for the contradictory one.
    BoardFile::Answer(lines, 2, &counted);
    EXPECT_EQ(counted, "1\nmalformed\n1\nmalformed\n0\n1\n");
    // An open board written with zeros and no final newline. It has far more than nine solutions,
    // so the answer is the limit itself.
    std::istringstream many(std::string(81, '0'));
    std::string open;
    BoardFile::Answer(BoardFile::Read(many, log), 9, &open);
    EXPECT_EQ(open, "9\n");
}

}  // namespace
}  // namespace storegen
