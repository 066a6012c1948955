// Human-style solving: each step is the first technique, simplest first, that places a digit or removes a
// candidate, and the search starts over from the simplest after every step.
#include "tools/Grader.h"

#include <stdexcept>
#include <string>

#include "tools/Solver.h"

namespace storegen {

namespace {

// Solves a puzzle by named techniques and counts how often each was needed. Rate builds a Grader,
// then keeps trying Apply from the first technique on until no cell is empty. Each search looks
// for one pattern in the candidate masks and changes the board only through Place and Eliminate,
// which check against the known solution and report real progress. A search returns true as soon
// as a pattern changed something, so the link tables and counts it built at its start are not used
// after a change. The tables here are indexed by the Technique value, so their order must follow
// the enum.
constexpr std::array<Level, kTechniqueCount> kLevels = {
    Level::Singles,      Level::Singles,      Level::Intersections, Level::Intersections, Level::Subsets,
    Level::Subsets,      Level::Subsets,      Level::Subsets,       Level::FishAndWings,  Level::FishAndWings,
    Level::FishAndWings, Level::FishAndWings, Level::FishAndWings,  Level::FishAndWings,  Level::Chains,
    Level::Chains,       Level::Chains,       Level::Chains,        Level::Guessing,
};

// One word each, so that they read as one column in the tool's text output.
constexpr std::array<std::string_view, kTechniqueCount> kNames = {
    "naked-single", "hidden-single", "pointing",          "claiming",    "naked-pair",
    "hidden-pair",  "naked-triple",  "hidden-triple",     "x-wing",      "xy-wing",
    "swordfish",    "xyz-wing",      "naked-quad",        "hidden-quad", "simple-colouring",
    "x-chain",      "xy-chain",      "alternating-chain", "guess",
};

// Indexed by the Level value.
constexpr std::array<std::string_view, 6> kLevelNames = {"singles",        "intersections", "subsets",
                                                         "fish-and-wings", "chains",        "guessing"};

// Calls f(indices) for every k-subset (k <= 4) of 0..n-1 in lexicographic order until f returns true.
template <typename F>
bool AnySubset(int n, int k, F&& f) {
    // With fewer items than places there is no subset, and the index setup below would run out of
    // range.
    if (k > n)
        return false;
    std::array<int, 4> idx{};
    for (int i = 0; i < k; ++i)
        idx[i] = i;
    while (true) {
        if (f(idx))
            return true;
        // Finds the rightmost index that can still move. For n = 5, k = 3 and {0, 3, 4}, the last
        // two are at their limits 3 and 4, so the first goes to 1 and the rest follow it: {1, 2,
        // 3}.
        int i = k - 1;
        while (i >= 0 && idx[i] == n - k + i)
            --i;
        // All indices are at their limits, as in {2, 3, 4} of 5, so that was the last subset.
        if (i < 0)
            return false;
        ++idx[i];
        for (int j = i + 1; j < k; ++j)
            idx[j] = idx[j - 1] + 1;
    }
}

}  // namespace

Level LevelOf(Technique technique) {
    return kLevels[static_cast<int>(technique)];
}
std::string_view TechniqueName(Technique technique) {
    return kNames[static_cast<int>(technique)];
}
std::string_view LevelName(Level level) {
    return kLevelNames[static_cast<int>(level)];
}

// Adds up the uses of all techniques that share the hardest level and leaves easier ones out. With
// 40 singles, 2 pointing and 1 claiming step the measure is the intersections level with 3 steps.
Measure Rating::GetMeasure() const {
    Measure m;
    m.level = static_cast<int>(HardestLevel());
    for (int t = 0; t < kTechniqueCount; ++t)
        if (LevelOf(static_cast<Technique>(t)) == HardestLevel())
            m.steps += uses[t];
    return m;
}

Rating Grader::Rate(const Grid& puzzle, const Grid& solution) {
    // Every step is checked against the solution, so a wrong one would blame a sound step or pass an
    // unsound one: it must be a complete grid that keeps every given.
    if (!Solver::IsSolutionOf(puzzle, solution)) {
        // An empty grid has no givens to contradict, so this tests the solution alone and tells
        // the two kinds of bad input apart.
        if (!Solver::IsSolutionOf(Grid{}, solution))
            throw std::invalid_argument("the solution is not a complete grid");
        for (int cell = 0; cell < 81; ++cell)
            if (puzzle[cell] != 0 && puzzle[cell] != solution[cell])
                throw std::invalid_argument("the solution differs from a given at cell " +
                                            std::to_string(cell));
    }
    Grader grader(puzzle, &solution);
    Rating rating;
    while (!grader.IsSolved()) {
        bool progressed = false;
        // Leaves at the first success, and the outer loop starts again at 0. A hard technique is
        // thus counted only when all simpler ones found nothing on the same board.
        for (int t = 0; t < kTechniqueCount && !progressed; ++t) {
            const auto technique = static_cast<Technique>(t);
            if (grader.Apply(technique)) {
                ++rating.uses[t];
                // Compares enum values, so the enum has to run from simple to hard.
                if (technique > rating.hardest)
                    rating.hardest = technique;
                progressed = true;
            }
        }
        // Guess always progresses while a solution is known, so this is unreachable.
        if (!progressed)
            throw std::logic_error("grader made no progress");
    }
    return rating;
}

// Gives each empty cell the digits that none of its peers holds: with 1, 2, 3, 5, 6, 7 and 9
// around it, 4 and 8 remain. The solution is kept as a pointer, so it has to outlive the Grader.
// Without one, the checks in Place and Eliminate are off and Guess does nothing.
Grader::Grader(const Grid& puzzle, const Grid* solution) : values_(puzzle), solution_(solution) {
    const Geometry& g = Geo();
    for (int cell = 0; cell < 81; ++cell) {
        if (puzzle[cell] != 0)
            continue;
        ++emptyCount_;
        DigitMask mask = kAllDigits;
        for (int p : g.peers[cell])
            if (puzzle[p] != 0)
                mask &= static_cast<DigitMask>(~DigitBit(puzzle[p]));
        candidates_[cell] = mask;
    }
}

// Pairs, triples and quads share one search with a size, as do the two fish. The three chain kinds
// share Chain, which picks its links by technique.
bool Grader::Apply(Technique technique) {
    switch (technique) {
        case Technique::NakedSingle:
            return NakedSingle();
        case Technique::HiddenSingle:
            return HiddenSingle();
        case Technique::Pointing:
            return Pointing();
        case Technique::Claiming:
            return Claiming();
        case Technique::NakedPair:
            return NakedSubset(2);
        case Technique::HiddenPair:
            return HiddenSubset(2);
        case Technique::NakedTriple:
            return NakedSubset(3);
        case Technique::HiddenTriple:
            return HiddenSubset(3);
        case Technique::XWing:
            return Fish(2);
        case Technique::XYWing:
            return XYWing();
        case Technique::Swordfish:
            return Fish(3);
        case Technique::XYZWing:
            return XYZWing();
        case Technique::NakedQuad:
            return NakedSubset(4);
        case Technique::HiddenQuad:
            return HiddenSubset(4);
        case Technique::SimpleColouring:
            return SimpleColouring();
        case Technique::XChain:
        case Technique::XYChain:
        case Technique::AlternatingChain:
            return Chain(technique);
        case Technique::Guess:
            return Guess();
    }
    return false;
}

// The cell must be empty, because emptyCount_ goes down without a test. The check comes before any
// change, so a wrong digit throws with the board as it was.
void Grader::Place(int cell, int digit) {
    if (solution_ != nullptr && (*solution_)[cell] != digit)
        throw std::logic_error("grader placed a wrong digit");
    values_[cell] = static_cast<std::uint8_t>(digit);
    candidates_[cell] = 0;
    --emptyCount_;
    const DigitMask keep = static_cast<DigitMask>(~DigitBit(digit));
    // Bypasses Eliminate and its check: in a valid solution no peer can have the digit just
    // placed.
    for (int p : Geo().peers[cell])
        candidates_[p] &= keep;
}

// Returns true only if a candidate really went. Searches depend on this to pass over patterns that
// have nothing left to remove; otherwise Rate would find the same one forever. Removing {5, 9}
// from {2, 5, 7} hits 5 alone and leaves {2, 7}.
bool Grader::Eliminate(int cell, DigitMask mask) {
    const DigitMask hit = candidates_[cell] & mask;
    if (hit == 0)
        return false;
    if (solution_ != nullptr && (hit & DigitBit((*solution_)[cell])) != 0)
        throw std::logic_error("grader removed the solution's digit");
    candidates_[cell] &= static_cast<DigitMask>(~hit);
    return true;
}

bool Grader::EliminateFrom(const CellSet& cells, DigitMask mask) {
    bool progress = false;
    // The |= does not short-circuit, so all cells are treated even after the first success.
    cells.ForEach([&](int cell) { progress |= Eliminate(cell, mask); });
    return progress;
}

// The set is a snapshot: later eliminations do not change it.
CellSet Grader::CellsWith(int digit) const {
    CellSet set;
    const DigitMask bit = DigitBit(digit);
    for (int cell = 0; cell < 81; ++cell)
        if (candidates_[cell] & bit)
            set.Add(cell);
    return set;
}

bool Grader::NakedSingle() {
    for (int cell = 0; cell < 81; ++cell) {
        // An empty cell with no candidates has a count of 0 and is passed over here.
        if (values_[cell] == 0 && DigitCount(candidates_[cell]) == 1) {
            Place(cell, LowestDigit(candidates_[cell]));
            return true;
        }
    }
    return false;
}

bool Grader::HiddenSingle() {
    for (const auto& unit : Geo().units) {
        unsigned once = 0, twice = 0;
        for (int cell : unit) {
            // Must come before once is updated, or every digit would count as seen twice. Cells
            // {1, 2}, {2, 3} and {2} give once {1, 2, 3} and twice {2}, so 1 and 3 have a single
            // place.
            twice |= once & candidates_[cell];
            once |= candidates_[cell];
        }
        const unsigned exact = once & ~twice;
        if (exact == 0)
            continue;
        // If several digits qualify, the lowest is placed and the others wait for later calls.
        const int digit = LowestDigit(exact);
        for (int cell : unit) {
            if (candidates_[cell] & DigitBit(digit)) {
                Place(cell, digit);
                return true;
            }
        }
    }
    return false;
}

// If all places for a digit in a box lie on one row or column, the digit leaves the rest of that
// line. Units 0 to 8 are rows, 9 to 17 columns and 18 to 26 boxes.
bool Grader::Pointing() {
    const Geometry& g = Geo();
    for (int b = 0; b < 9; ++b) {
        for (int d = 1; d <= 9; ++d) {
            const DigitMask bit = DigitBit(d);
            unsigned rows = 0, cols = 0;
            int count = 0;
            for (int cell : g.units[18 + b]) {
                if (candidates_[cell] & bit) {
                    rows |= 1u << g.row[cell];
                    cols |= 1u << g.col[cell];
                    ++count;
                }
            }
            // A single place is a hidden single, which has its own technique.
            if (count < 2)
                continue;
            bool progress = false;
            // LowestDigit counts from 1, so bit 3 for row 3 reads as 4 and the - 1 brings it back.
            // Two or more cells cannot share both row and column, so at most one of the two
            // branches runs.
            if (DigitCount(rows) == 1)
                for (int cell : g.units[LowestDigit(rows) - 1])
                    if (g.box[cell] != b)
                        progress |= Eliminate(cell, bit);
            if (DigitCount(cols) == 1)
                for (int cell : g.units[9 + LowestDigit(cols) - 1])
                    if (g.box[cell] != b)
                        progress |= Eliminate(cell, bit);
            if (progress)
                return true;
        }
    }
    return false;
}

// The reverse of Pointing: if all places for a digit on a row or column lie in one box, the digit
// leaves the other cells of that box.
bool Grader::Claiming() {
    const Geometry& g = Geo();
    for (int line = 0; line < 18; ++line) {
        for (int d = 1; d <= 9; ++d) {
            const DigitMask bit = DigitBit(d);
            unsigned boxes = 0;
            int count = 0;
            for (int cell : g.units[line]) {
                if (candidates_[cell] & bit) {
                    boxes |= 1u << g.box[cell];
                    ++count;
                }
            }
            if (count < 2 || DigitCount(boxes) != 1)
                continue;
            bool progress = false;
            for (int cell : g.units[18 + LowestDigit(boxes) - 1])
                if (!g.unitSet[line].Has(cell))
                    progress |= Eliminate(cell, bit);
            if (progress)
                return true;
        }
    }
    return false;
}

// Looks for size cells whose candidates together are exactly size digits; those cells use up the
// digits. The cells need not be alike: {1, 2}, {2, 3} and {1, 3} form a triple.
bool Grader::NakedSubset(int size) {
    const Geometry& g = Geo();
    for (int u = 0; u < 27; ++u) {
        std::array<int, 9> cells{};
        int n = 0, empties = 0;
        for (int cell : g.units[u]) {
            const int count = DigitCount(candidates_[cell]);
            if (count > 0)
                ++empties;
            // A lone candidate is a naked single, and a cell with more than size candidates cannot
            // be part of the subset.
            if (count >= 2 && count <= size)
                cells[n++] = cell;
        }
        // The subset would take up all open cells, leaving none in this unit to lose a digit.
        if (empties <= size)
            continue;
        const bool found = AnySubset(n, size, [&](const std::array<int, 4>& idx) {
            DigitMask digits = 0;
            CellSet chosen;
            for (int i = 0; i < size; ++i) {
                digits |= candidates_[cells[idx[i]]];
                chosen.Add(cells[idx[i]]);
            }
            if (DigitCount(digits) != size)
                return false;
            // Every unit that holds all the cells of the subset loses its digits elsewhere.
            bool progress = false;
            // A unit that holds the whole subset also holds its first cell, so that cell's units
            // are enough. A pair in one row and one box clears both in a single step.
            for (int w : g.unitsOfCell[cells[idx[0]]]) {
                if ((g.unitSet[w] & chosen).lo != chosen.lo || (g.unitSet[w] & chosen).hi != chosen.hi)
                    continue;
                for (int cell : g.units[w])
                    if (!chosen.Has(cell))
                        progress |= Eliminate(cell, digits);
            }
            return progress;
        });
        if (found)
            return true;
    }
    return false;
}

// Looks for size digits that have only size places between them in a unit, so those cells can hold
// nothing else. If 4 and 7 both fit only at places 0 and 5, these two cells lose every other
// candidate.
bool Grader::HiddenSubset(int size) {
    const Geometry& g = Geo();
    for (int u = 0; u < 27; ++u) {
        // Indexed by digit, with slot 0 unused; the bits are places within the unit, not cell
        // numbers.
        std::array<unsigned, 10> positions{};
        for (int i = 0; i < 9; ++i)
            for (unsigned m = candidates_[g.units[u][i]]; m != 0; m &= m - 1)
                positions[LowestDigit(m)] |= 1u << i;
        std::array<int, 9> digits{};
        int n = 0, open = 0;
        for (int d = 1; d <= 9; ++d) {
            const int count = DigitCount(positions[d]);
            if (count > 0)
                ++open;
            if (count >= 2 && count <= size)
                digits[n++] = d;
        }
        // The chosen digits would be all that are still open here, so their cells have no others
        // to lose.
        if (open <= size)
            continue;
        const bool found = AnySubset(n, size, [&](const std::array<int, 4>& idx) {
            unsigned where = 0;
            DigitMask keep = 0;
            for (int i = 0; i < size; ++i) {
                where |= positions[digits[idx[i]]];
                keep |= DigitBit(digits[idx[i]]);
            }
            if (DigitCount(where) != size)
                return false;
            bool progress = false;
            for (unsigned m = where; m != 0; m &= m - 1) {
                // Places count from 0, so the bit index is used directly rather than through
                // LowestDigit.
                const int cell = g.units[u][std::countr_zero(m)];
                progress |= Eliminate(cell, static_cast<DigitMask>(~keep & kAllDigits));
            }
            return progress;
        });
        if (found)
            return true;
    }
    return false;
}

// Looks for size lines where a digit has places in only size cross lines. The base lines then use
// up those cross lines, and the digit leaves them elsewhere. If rows 2 and 6 allow it only in
// columns 1 and 7, other rows lose it there.
bool Grader::Fish(int size) {
    for (int d = 1; d <= 9; ++d) {
        const DigitMask bit = DigitBit(d);
        for (int orient = 0; orient < 2; ++orient) {
            // orient 0: rows are the base lines and columns the cover lines; orient 1 the other way round.
            auto cellAt = [orient](int line, int index) {
                return orient == 0 ? line * 9 + index : index * 9 + line;
            };
            std::array<unsigned, 9> cover{};
            std::array<int, 9> lines{};
            int n = 0;
            for (int line = 0; line < 9; ++line) {
                for (int i = 0; i < 9; ++i)
                    if (candidates_[cellAt(line, i)] & bit)
                        cover[line] |= 1u << i;
                const int count = DigitCount(cover[line]);
                // A base line may have fewer places than size: {1, 4}, {4, 8} and {1, 8} together
                // still cover three lines.
                if (count >= 2 && count <= size)
                    lines[n++] = line;
            }
            const bool found = AnySubset(n, size, [&](const std::array<int, 4>& idx) {
                unsigned covers = 0, bases = 0;
                for (int i = 0; i < size; ++i) {
                    covers |= cover[lines[idx[i]]];
                    bases |= 1u << lines[idx[i]];
                }
                if (DigitCount(covers) != size)
                    return false;
                bool progress = false;
                for (unsigned m = covers; m != 0; m &= m - 1)
                    for (int line = 0; line < 9; ++line)
                        if (!(bases & (1u << line)))
                            progress |= Eliminate(cellAt(line, std::countr_zero(m)), bit);
                return progress;
            });
            if (found)
                return true;
        }
    }
    return false;
}

// With pivot {1, 2} and peers {1, 3} and {2, 3}, either value of the pivot forces 3 into one of
// the two peers. So 3 leaves every cell that sees both.
bool Grader::XYWing() {
    const Geometry& g = Geo();
    for (int pivot = 0; pivot < 81; ++pivot) {
        const DigitMask xy = candidates_[pivot];
        if (DigitCount(xy) != 2)
            continue;
        for (int a : g.peers[pivot]) {
            const DigitMask xz = candidates_[a];
            if (DigitCount(xz) != 2 || DigitCount(xz & xy) != 1)
                continue;
            const DigitMask z = xz & static_cast<DigitMask>(~xy);
            // For xy {1, 2} and xz {1, 3}, z is {3}, and yz joins the pivot's other digit 2 with
            // it: {2, 3}.
            const DigitMask yz = static_cast<DigitMask>((xy & ~xz) | z);
            for (int b : g.peers[pivot]) {
                if (b == a || candidates_[b] != yz)
                    continue;
                // The pivot sees both cells too, but it does not hold z and so stays as it is.
                if (EliminateFrom(g.peerSet[a] & g.peerSet[b], z))
                    return true;
            }
        }
    }
    return false;
}

// Like XYWing, but the pivot holds z as well: {1, 2, 3} with {1, 3} and {2, 3}. One of the three
// cells is then 3, so only cells that see all three lose it.
bool Grader::XYZWing() {
    const Geometry& g = Geo();
    for (int pivot = 0; pivot < 81; ++pivot) {
        const DigitMask xyz = candidates_[pivot];
        if (DigitCount(xyz) != 3)
            continue;
        for (int a : g.peers[pivot]) {
            const DigitMask ca = candidates_[a];
            if (DigitCount(ca) != 2 || (ca & ~xyz) != 0)
                continue;
            for (int b : g.peers[pivot]) {
                const DigitMask cb = candidates_[b];
                // The two wings are interchangeable, so b > a tries each pair once. Two pairs that
                // join to three digits share exactly one, which makes z a single digit.
                if (b <= a || DigitCount(cb) != 2 || (cb & ~xyz) != 0 || (ca | cb) != xyz)
                    continue;
                const DigitMask z = ca & cb;
                if (EliminateFrom(g.peerSet[pivot] & g.peerSet[a] & g.peerSet[b], z))
                    return true;
            }
        }
    }
    return false;
}

// Follows one digit through units where it has just two places. One of the two must be true, so
// cells along such links alternate between two colours, and all cells of one colour are true
// together.
bool Grader::SimpleColouring() {
    const Geometry& g = Geo();
    for (int d = 1; d <= 9; ++d) {
        const DigitMask bit = DigitBit(d);
        const CellSet holders = CellsWith(d);
        std::array<int, 27> unitCount{};
        for (int u = 0; u < 27; ++u)
            for (int cell : g.units[u])
                unitCount[u] += (candidates_[cell] & bit) != 0;

        // -1 means not reached. The mark stays for the whole digit, so a cluster is not walked
        // again from another of its cells, and a cell enters the queue at most once.
        std::array<std::int8_t, 81> colour{};
        colour.fill(-1);
        bool progress = false;
        holders.ForEach([&](int start) {
            if (progress || colour[start] >= 0)
                return;
            // Two-colour the cluster of conjugate pairs (units where the digit has exactly two places).
            std::array<int, 81> queue{};
            int head = 0, tail = 0;
            queue[tail++] = start;
            colour[start] = 0;
            std::array<CellSet, 2> sides;
            while (head < tail) {
                const int cell = queue[head++];
                sides[colour[cell]].Add(cell);
                for (int u : g.unitsOfCell[cell]) {
                    if (unitCount[u] != 2)
                        continue;
                    for (int other : g.units[u]) {
                        if (other == cell || !(candidates_[other] & bit) || colour[other] >= 0)
                            continue;
                        colour[other] = static_cast<std::int8_t>(1 - colour[cell]);
                        queue[tail++] = other;
                    }
                }
            }
            // The start cell has no partner, so there is no second colour to reason with.
            if (tail < 2)
                return;
            // Wrap: two cells of one colour in a unit, so that colour is false everywhere.
            for (int side = 0; side < 2 && !progress; ++side) {
                bool clash = false;
                // A cell is not its own peer, so anything in the intersection is a second cell of
                // the same colour.
                sides[side].ForEach([&](int cell) { clash |= !(g.peerSet[cell] & sides[side]).Empty(); });
                if (clash)
                    progress = EliminateFrom(sides[side], bit);
            }
            if (progress)
                return;
            // Trap: a cell outside the cluster that sees both colours.
            holders.ForEach([&](int cell) {
                if (colour[cell] >= 0)
                    return;
                // One colour is true whichever way the cluster falls, so this cell sees the digit
                // in either case.
                if (!(g.peerSet[cell] & sides[0]).Empty() && !(g.peerSet[cell] & sides[1]).Empty())
                    progress |= Eliminate(cell, bit);
            });
        });
        if (progress)
            return true;
    }
    return false;
}

bool Grader::Chain(Technique kind) {
    // Nodes are candidates (cell * 9 + digit - 1). A search from "s is false" follows strong links to
    // candidates that must then be true and weak links from those to candidates that must then be false;
    // every candidate t reached as true gives "s or t", which removes whatever conflicts with both.
    const Geometry& g = Geo();
    // X-chains stay on one digit and use units with two places; XY-chains use cells with two
    // candidates; alternating chains mix both.
    const bool bilocation = kind != Technique::XYChain;
    const bool bivalue = kind != Technique::XChain;
    const bool sameCellWeak = kind == Technique::AlternatingChain;

    std::array<CellSet, 10> holders;
    for (int d = 1; d <= 9; ++d)
        holders[d] = CellsWith(d);
    // How many places each digit has in each unit. The first elimination ends the whole search, so
    // these counts and holders stay true while they are in use.
    std::array<std::array<std::uint8_t, 10>, 27> unitCount{};
    for (int u = 0; u < 27; ++u)
        for (int cell : g.units[u])
            for (unsigned m = candidates_[cell]; m != 0; m &= m - 1)
                ++unitCount[u][LowestDigit(m)];

    // A node counts as seen when its entry equals the current stamp, which saves clearing both
    // arrays for every start. The stamp is raised before its first use, so the initial 0 means not
    // seen.
    std::array<std::uint32_t, 729> seenTrue{}, seenFalse{};
    // Room for 729 nodes in two states each; the seen marks let a state in once per start.
    std::array<std::uint16_t, 1458> queue{};
    std::uint32_t stamp = 0;

    // Applies what "s or t" removes; true when something went.
    auto conclude = [&](int cs, int ds, int ct, int dt) {
        // If s being false makes s true, s is true, and the other digits leave its cell.
        if (cs == ct && ds == dt)
            return Eliminate(cs, static_cast<DigitMask>(~DigitBit(ds) & kAllDigits));
        if (ds == dt)
            return EliminateFrom(g.peerSet[cs] & g.peerSet[ct], DigitBit(ds));
        // One of the two digits fills this cell, so any third one goes.
        if (cs == ct)
            return Eliminate(cs, static_cast<DigitMask>(~(DigitBit(ds) | DigitBit(dt)) & kAllDigits));
        // Different digits in different cells matter only if the cells see each other. Either s
        // holds and fills cs, or t holds and bars dt from cs, so cs cannot be dt; the same goes
        // for ct and ds.
        if (!Sees(cs, ct))
            return false;
        // Both removals run before the results are joined, because || would skip the second after
        // a success.
        const bool first = Eliminate(cs, DigitBit(dt));
        const bool second = Eliminate(ct, DigitBit(ds));
        return first || second;
    };

    for (int cs = 0; cs < 81; ++cs) {
        const DigitMask startMask = candidates_[cs];
        // The first link of an XY-chain is inside the start cell, so that cell needs exactly two
        // candidates.
        if (startMask == 0 || (kind == Technique::XYChain && DigitCount(startMask) != 2))
            continue;
        for (unsigned sm = startMask; sm != 0; sm &= sm - 1) {
            const int ds = LowestDigit(sm);
            ++stamp;
            int head = 0, tail = 0;
            const int start = cs * 9 + ds - 1;
            seenFalse[start] = stamp;
            queue[tail++] = static_cast<std::uint16_t>(start * 2);
            while (head < tail) {
                // The low bit is the truth value and the rest the node. Cell 40 with digit 5 is
                // node 364; true, it is state 729, which decodes back to cell 40, digit 5. First
                // in, first out means shorter chains from a start are tried first.
                const int state = queue[head++];
                const int node = state / 2;
                const int cell = node / 9, d = node % 9 + 1;
                const DigitMask bit = DigitBit(d);
                if ((state & 1) == 0) {
                    // Node false: its strong partners are true.
                    auto reachTrue = [&](int toCell, int toDigit) {
                        const int to = toCell * 9 + toDigit - 1;
                        if (seenTrue[to] == stamp)
                            return false;
                        seenTrue[to] = stamp;
                        queue[tail++] = static_cast<std::uint16_t>(to * 2 + 1);
                        return conclude(cs, ds, toCell, toDigit);
                    };
                    // With two candidates left, one being false makes the other true.
                    if (bivalue && DigitCount(candidates_[cell]) == 2) {
                        if (reachTrue(cell, LowestDigit(candidates_[cell] & ~bit)))
                            return true;
                    }
                    if (bilocation) {
                        for (int u : g.unitsOfCell[cell]) {
                            // Only with exactly two places does losing one force the other.
                            if (unitCount[u][d] != 2)
                                continue;
                            for (int other : g.units[u])
                                if (other != cell && (candidates_[other] & bit) && reachTrue(other, d))
                                    return true;
                        }
                    }
                } else {
                    // Node true: everything it conflicts with is false.
                    auto reachFalse = [&](int toCell, int toDigit) {
                        const int to = toCell * 9 + toDigit - 1;
                        if (seenFalse[to] == stamp)
                            return;
                        seenFalse[to] = stamp;
                        queue[tail++] = static_cast<std::uint16_t>(to * 2);
                    };
                    (holders[d] & g.peerSet[cell]).ForEach([&](int other) { reachFalse(other, d); });
                    // An XY-chain reaches a true digit from the other one in the same cell, so
                    // this link would lead straight back, and an X-chain keeps to one digit. Only
                    // alternating chains gain from it.
                    if (sameCellWeak)
                        for (unsigned m = candidates_[cell] & ~bit; m != 0; m &= m - 1)
                            reachFalse(cell, LowestDigit(m));
                }
            }
        }
    }
    return false;
}

// Copies the solution's digit into the empty cell with the fewest candidates, the first such cell
// on a tie: counts 4, 2, 3, 2 pick the second. It is the last technique Rate tries, so its uses
// count the places where no other technique helped.
bool Grader::Guess() {
    if (solution_ == nullptr)
        return false;
    // A cell has at most 9 candidates, so 10 lets the first empty cell win.
    int best = -1, bestCount = 10;
    for (int cell = 0; cell < 81; ++cell) {
        const int count = DigitCount(candidates_[cell]);
        if (values_[cell] == 0 && count < bestCount) {
            best = cell;
            bestCount = count;
        }
    }
    if (best < 0)
        return false;
    Place(best, (*solution_)[best]);
    return true;
}

}  // namespace storegen
