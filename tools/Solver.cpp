// Exact solver on per-digit bitboards. Each digit keeps, band by band, the open cells it may still take;
// every node propagates naked and hidden singles, locked candidates (within and across bands) and, while
// the board is sparse, naked pairs to a fixed point, fails as soon as a cell or a unit has no place left,
// and branches on the two-candidate cell with most open peers. Each
// level of the search owns a copy of the board, so backtracking is a return and nothing is allocated.
#include "tools/Solver.h"

#include <cstdint>

namespace storegen {

namespace {

// A band is three rows: 27 bits, bit (row % 3) * 9 + column, so cell c of band c / 27 is bit c % 27.
constexpr std::uint32_t kBandBits = 0x7FFFFFF;
constexpr std::uint32_t kRowBits = 0x1FF;
// The first cell of each box in a row, as bits 0, 3 and 6.
constexpr std::uint32_t kBoxStarts = 0x49;

// The first cell of each segment (a row's third of a box) of a band, and of each row of a band.
constexpr std::uint32_t kSegmentStarts = 0x1249249;
constexpr std::uint32_t kRowStarts = 0x40201;
// A band's open-unit word when all are open: rows at bits 0, 9 and 18, boxes at bits 1, 4 and 7.
constexpr std::uint32_t kUnitStarts = 0x40201 | 0x92;

// Three band words in the lanes of one vector (the fourth lane stays 0), so that a digit's whole board
// takes one instruction per step: GCC and Clang lower it to SSE2, part of every x86-64.
using Bands = std::uint32_t __attribute__((vector_size(16)));

inline bool Any(Bands v) {
    return (v[0] | v[1] | v[2]) != 0;
}

struct CellTables {
    Bands keep[81];                         // The cells that are neither it nor a peer.
    Bands clear[81];                        // Every cell but it.
    std::array<std::uint32_t, 81> units{};  // Its units as bits: row 0-8, column 9-17, box 18-26.
    Bands closes[81];                       // Every open-unit bit but its row's and box's (see Board).
    // Segments are the nine (row, box) thirds of a band, bit row * 3 + box; spread to its 27 cells.
    std::array<std::uint32_t, 512> segmentCells{};
    // Locked candidates inside a band, by the segments a digit can take: the segments it keeps. A box
    // whose digit lies in one row clears that row in the band's other boxes; a row whose digit lies in
    // one box clears that box's other rows.
    std::array<std::uint16_t, 512> lockedKeep{};
    // Locked candidates across bands work on columns: a band's nine columns as bits, three to a box. The
    // columns that are a box's only one (pointing down its stack), and each box's three columns where
    // any is set (claiming keeps, in a box, only the columns that no other band has).
    std::array<std::uint16_t, 512> aloneColumns{};
    std::array<std::uint16_t, 512> boxColumns{};
};

constexpr CellTables BuildCellTables() {
    CellTables t{};
    for (int cell = 0; cell < 81; ++cell) {
        const Geometry& g = kGeometry;
        std::uint32_t keep[3] = {kBandBits, kBandBits, kBandBits};
        keep[cell / 27] &= ~(1u << (cell % 27));
        for (int peer : g.peers[cell])
            keep[peer / 27] &= ~(1u << (peer % 27));
        t.keep[cell] = Bands{keep[0], keep[1], keep[2], 0};
        std::uint32_t clear[3] = {kBandBits, kBandBits, kBandBits};
        clear[cell / 27] &= ~(1u << (cell % 27));
        t.clear[cell] = Bands{clear[0], clear[1], clear[2], 0};
        t.units[cell] = (1u << g.row[cell]) | (1u << (9 + g.col[cell])) | (1u << (18 + g.box[cell]));
        std::uint32_t closes[3] = {kUnitStarts, kUnitStarts, kUnitStarts};
        closes[cell / 27] &= ~((1u << (9 * (g.row[cell] % 3))) | (2u << (3 * (g.box[cell] % 3))));
        t.closes[cell] = Bands{closes[0], closes[1], closes[2], 0};
    }
    for (unsigned segments = 0; segments < 512; ++segments) {
        std::uint32_t cells = 0;
        for (int s = 0; s < 9; ++s)
            if (segments & (1u << s))
                cells |= 7u << ((s / 3) * 9 + (s % 3) * 3);
        t.segmentCells[segments] = cells;

        unsigned keep = segments;
        for (int box = 0; box < 3; ++box) {
            unsigned rows = 0;
            for (int row = 0; row < 3; ++row)
                if (segments & (1u << (row * 3 + box)))
                    rows |= 1u << row;
            if (rows != 0 && (rows & (rows - 1)) == 0) {
                const int row = rows == 1 ? 0 : rows == 2 ? 1 : 2;
                for (int other = 0; other < 3; ++other)
                    if (other != box)
                        keep &= ~(1u << (row * 3 + other));
            }
        }
        for (int row = 0; row < 3; ++row) {
            const unsigned boxes = (segments >> (row * 3)) & 7;
            if (boxes != 0 && (boxes & (boxes - 1)) == 0) {
                const int box = boxes == 1 ? 0 : boxes == 2 ? 1 : 2;
                for (int other = 0; other < 3; ++other)
                    if (other != row)
                        keep &= ~(1u << (other * 3 + box));
            }
        }
        t.lockedKeep[segments] = static_cast<std::uint16_t>(keep);

        unsigned alone = 0, boxes = 0;
        for (int box = 0; box < 3; ++box) {
            const unsigned cols = (segments >> (3 * box)) & 7;
            if (cols != 0 && (cols & (cols - 1)) == 0)
                alone |= cols << (3 * box);
            if (cols != 0)
                boxes |= 7u << (3 * box);
        }
        t.aloneColumns[segments] = static_cast<std::uint16_t>(alone);
        t.boxColumns[segments] = static_cast<std::uint16_t>(boxes);
    }
    return t;
}

constexpr CellTables kTables = BuildCellTables();

inline int LowestBit(std::uint32_t w) {
    return std::countr_zero(w);
}

// The segments of each band a digit can take: bit row * 3 + box.
inline Bands Segments(Bands w) {
    const Bands any = (w | (w >> 1) | (w >> 2)) & kSegmentStarts;
    Bands s = Bands{};
    for (int row = 0; row < 3; ++row) {
        const Bands t = (any >> (9 * row)) & kBoxStarts;
        s |= ((t | (t >> 2) | (t >> 4)) & 7) << (3 * row);
    }
    return s;
}

// Cells of a set, all bands at once by halving (the build's target may lack a popcount instruction).
inline int CountCells(Bands v) {
    v = v - ((v >> 1) & 0x55555555);
    v = (v & 0x33333333) + ((v >> 2) & 0x33333333);
    v = (v + (v >> 4)) & 0x0F0F0F0F;
    v = v + (v >> 8);
    v = (v + (v >> 16)) & 0x3F;
    return static_cast<int>(v[0] + v[1] + v[2]);
}

// Naked pairs are looked for only while at least this many cells are open.
constexpr int kPairsMinOpen = 50;

// The cells of every unit (row, column or box) that holds two or more cells of m.
inline Bands CrowdedUnits(Bands m) {
    const Bands any = (m | (m >> 1) | (m >> 2)) & kSegmentStarts;
    const Bands many = ((m & (m >> 1)) | ((m | (m >> 1)) & (m >> 2))) & kSegmentStarts;
    const Bands rows =
        ((any & (any >> 3)) | ((any | (any >> 3)) & (any >> 6)) | many | (many >> 3) | (many >> 6)) &
        kRowStarts;
    const Bands boxes =
        ((any & (any >> 9)) | ((any | (any >> 9)) & (any >> 18)) | many | (many >> 9) | (many >> 18)) &
        kBoxStarts;
    const Bands c = (m | (m >> 9) | (m >> 18)) & kRowBits;
    const Bands cm = ((m & (m >> 9)) | ((m | (m >> 9)) & (m >> 18))) & kRowBits;
    const std::uint32_t cols = (cm[0] | cm[1] | cm[2] | (c[0] & c[1]) | (c[2] & (c[0] | c[1]))) * kRowStarts;
    const Bands boxRow = (boxes << 3) - boxes;
    return ((rows << 9) - rows) | boxRow | (boxRow << 9) | (boxRow << 18) | Bands{cols, cols, cols, 0};
}

struct Board {
    Bands cand[9];  // Digit d + 1: the open cells it may take.
    Bands open;     // Cells not yet filled.
    // Digit d + 1, per band: the rows (bits 0, 9, 18) and boxes (bits 1, 4, 7) that still lack it.
    Bands openUnits[9];
    std::array<std::uint32_t, 9> done;  // Units already holding digit d + 1.
    std::uint32_t dirty;                // Digits whose cells changed since their units were last checked,
    std::uint32_t lockDirty;            // and since their locked candidates were last looked for.
    Grid values;

    void Clear() {
        const Bands all = {kBandBits, kBandBits, kBandBits, 0};
        const Bands starts = {kUnitStarts, kUnitStarts, kUnitStarts, 0};
        for (int d = 0; d < 9; ++d) {
            cand[d] = all;
            openUnits[d] = starts;
        }
        open = all;
        done = {};
        dirty = kAllDigits;
        lockDirty = kAllDigits;
        values = {};
    }
    bool IsFull() const { return !Any(open); }

    // Fills cell with digit d + 1; false when the digit can no longer go there.
    bool Place(int cell, int d) {
        const int b = cell / 27;
        const int at = cell % 27;
        if (((cand[d][b] >> at) & 1) == 0)
            return false;
        values[cell] = static_cast<std::uint8_t>(d + 1);
        const Bands clear = kTables.clear[cell];
        open &= clear;
        std::uint32_t touched = 1u << d;
        for (int e = 0; e < 9; ++e) {
            touched |= ((cand[e][b] >> at) & 1) << e;
            cand[e] &= clear;
        }
        dirty |= touched;
        lockDirty |= touched;
        cand[d] &= kTables.keep[cell];
        openUnits[d] &= kTables.closes[cell];
        done[d] |= kTables.units[cell];
        return true;
    }

    // Places every cell with one candidate left, until none is left; false on a cell with none.
    bool NakedSingles() {
        for (;;) {
            Bands once = Bands{}, twice = Bands{};
            for (const Bands& w : cand) {
                twice |= once & w;
                once |= w;
            }
            if (Any(open & ~once))
                return false;
            const Bands singles = once & ~twice;
            if (!Any(singles))
                return true;
            // The digit of each single, bit by bit. A single that an earlier one of this pass took the last
            // digit from reads as a wrong digit; placing it fails, and the next pass finds it empty.
            const Bands d0 = (cand[1] | cand[3] | cand[5] | cand[7]) & singles;
            const Bands d1 = (cand[2] | cand[3] | cand[6] | cand[7]) & singles;
            const Bands d2 = (cand[4] | cand[5] | cand[6] | cand[7]) & singles;
            const Bands d3 = cand[8] & singles;
            for (int b = 0; b < 3; ++b)
                for (std::uint32_t h = singles[b]; h != 0; h &= h - 1) {
                    const int at = LowestBit(h);
                    const int d = static_cast<int>(((d0[b] >> at) & 1) | (((d1[b] >> at) & 1) << 1) |
                                                   (((d2[b] >> at) & 1) << 2) | (((d3[b] >> at) & 1) << 3));
                    Place(b * 27 + at, d);
                }
        }
    }

    // For digit d + 1: fails on a unit where it has no place left, fills the units where it has one, and
    // clears what locked candidates in a band rule out. *changed tells whether anything changed. Counts are
    // taken on segments (a row's third of a box), all bands at once: a unit has one place when one of its
    // segments is taken, and that one by a single cell.
    bool DigitUnits(int d, bool* changed) {
        const Bands x = cand[d];
        const Bands any = (x | (x >> 1) | (x >> 2)) & kSegmentStarts;
        const Bands many = ((x & (x >> 1)) | ((x | (x >> 1)) & (x >> 2))) & kSegmentStarts;
        const Bands rowAny = (any | (any >> 3) | (any >> 6)) & kRowStarts;
        const Bands rowMany =
            ((any & (any >> 3)) | ((any | (any >> 3)) & (any >> 6)) | many | (many >> 3) | (many >> 6)) &
            kRowStarts;
        const Bands boxAny = ((any | (any >> 9) | (any >> 18)) & kBoxStarts) << 1;
        const Bands boxMany =
            (((any & (any >> 9)) | ((any | (any >> 9)) & (any >> 18)) | many | (many >> 9) | (many >> 18)) &
             kBoxStarts)
            << 1;
        const Bands unitAny = rowAny | boxAny;
        if (Any(openUnits[d] & ~unitAny))
            return false;
        // Units done with the digit have no candidate left, so every unit seen here is open.
        const Bands singles = unitAny & ~(rowMany | boxMany);

        const Bands c = (x | (x >> 9) | (x >> 18)) & kRowBits;
        const Bands cm = ((x & (x >> 9)) | ((x | (x >> 9)) & (x >> 18))) & kRowBits;
        const std::uint32_t colOnce = c[0] | c[1] | c[2];
        const std::uint32_t colTwice = cm[0] | cm[1] | cm[2] | (c[0] & c[1]) | (c[2] & (c[0] | c[1]));
        if (~(done[d] >> 9) & kRowBits & ~colOnce)
            return false;
        const std::uint32_t colSingles = colOnce & ~colTwice;

        if (!Any(singles) && colSingles == 0)
            return true;

        // The cells are found on the board as it was; one that a fill since has taken the digit from
        // leaves its unit without a place, and its Place fails.
        const auto fill = [&](int cell) {
            if (values[cell] == d + 1)
                return true;  // The same cell was single in another of its units.
            *changed = true;
            return Place(cell, d);
        };
        for (int b = 0; b < 3; ++b) {
            for (std::uint32_t units = singles[b]; units != 0; units &= units - 1) {
                const int at = LowestBit(units);
                int cell;
                if (at % 9 == 0)
                    cell = b * 27 + at + LowestBit((x[b] >> at) & kRowBits);
                else
                    cell = b * 27 + LowestBit(x[b] & (0x1C0E07u << (at - 1)));
                if (!fill(cell))
                    return false;
            }
        }
        for (std::uint32_t cols = colSingles; cols != 0; cols &= cols - 1) {
            const int col = LowestBit(cols);
            int b = 0;
            while (((c[b] >> col) & 1) == 0)
                ++b;
            if (!fill(b * 27 + LowestBit((x[b] >> col) & kRowStarts) + col))
                return false;
        }

        return true;
    }

    // Locked candidates of digit d + 1, pointing and claiming, within each band (boxes and rows) and
    // across the bands (boxes and columns): true when they cleared a candidate.
    bool Locked(int d) {
        const Bands x = cand[d];
        // Whole-vector writes: a store to one lane would stall the next load of the board.
        const Bands now = Segments(x);
        Bands keep = {kTables.segmentCells[kTables.lockedKeep[now[0]]],
                      kTables.segmentCells[kTables.lockedKeep[now[1]]],
                      kTables.segmentCells[kTables.lockedKeep[now[2]]], 0};
        // A box whose digit lies in one column clears that column in the other bands; a column whose digit
        // lies in one band clears the other columns of its box there.
        const Bands c = (x | (x >> 9) | (x >> 18)) & kRowBits;
        const std::uint32_t c0 = c[0], c1 = c[1], c2 = c[2];
        const std::uint32_t p0 = kTables.aloneColumns[c0], p1 = kTables.aloneColumns[c1],
                            p2 = kTables.aloneColumns[c2];
        const std::uint32_t o0 = c0 & ~(c1 | c2), o1 = c1 & ~(c0 | c2), o2 = c2 & ~(c0 | c1);
        const std::uint32_t k0 = ~((p1 | p2) | (kTables.boxColumns[o0] & ~o0)) & kRowBits;
        const std::uint32_t k1 = ~((p0 | p2) | (kTables.boxColumns[o1] & ~o1)) & kRowBits;
        const std::uint32_t k2 = ~((p0 | p1) | (kTables.boxColumns[o2] & ~o2)) & kRowBits;
        keep &= Bands{k0 * kRowStarts, k1 * kRowStarts, k2 * kRowStarts, 0};
        const Bands kept = x & keep;
        if (!Any(kept ^ x))
            return false;
        cand[d] = kept;
        dirty |= 1u << d;
        lockDirty |= 1u << d;
        return true;
    }

    // Naked pairs: two cells of a unit left with the same two digits take both, so the unit's other cells
    // lose them. True when a candidate was cleared.
    bool NakedPairs() {
        Bands once = Bands{}, twice = Bands{}, thrice = Bands{};
        for (const Bands& w : cand) {
            thrice |= twice & w;
            twice |= once & w;
            once |= w;
        }
        const Bands two = twice & ~thrice;
        if (!Any(two))
            return false;
        bool changed = false;
        for (int d = 0; d < 8; ++d) {
            const Bands withD = cand[d] & two;
            if (!Any(withD))
                continue;
            for (int e = d + 1; e < 9; ++e) {
                const Bands pair = withD & cand[e];
                // Most digit pairs have no such cell or one: ruled out without counting.
                if (!Any(pair))
                    continue;
                const Bands rest = pair & (pair - 1);
                if (!Any(rest)) {
                    const std::uint32_t p0 = pair[0], p1 = pair[1], p2 = pair[2];
                    if (p0 == 0 ? p1 == 0 || p2 == 0 : (p1 | p2) == 0)
                        continue;
                }
                const Bands others = CrowdedUnits(pair) & ~pair;
                if (!Any(others & (cand[d] | cand[e])))
                    continue;
                cand[d] &= ~others;
                cand[e] &= ~others;
                dirty |= (1u << d) | (1u << e);
                lockDirty |= (1u << d) | (1u << e);
                changed = true;
            }
        }
        return changed;
    }

    // Singles, locked candidates and naked pairs to a fixed point; false on a dead end. Only the digits
    // whose cells changed are looked at again; naked singles, the cheapest, run first after every change,
    // locked candidates only once no single is left, and naked pairs only once neither finds anything.
    bool Propagate() {
        for (;;) {
            if (!NakedSingles())
                return false;
            bool changed = false;
            while (dirty != 0 && !changed) {
                const int d = LowestBit(dirty);
                dirty &= dirty - 1;
                if (!DigitUnits(d, &changed))
                    return false;
            }
            if (changed)
                continue;
            while (lockDirty != 0) {
                const int d = LowestBit(lockDirty);
                lockDirty &= lockDirty - 1;
                changed |= Locked(d);
            }
            // Naked pairs pay while the board is sparse; later singles and locked candidates finish
            // nearly every branch alone, and looking for pairs there costs more than it saves.
            if (!changed && (CountCells(open) < kPairsMinOpen || !NakedPairs()))
                return true;
        }
    }

    // The open cell to branch on: one with two candidates if any, else one with fewest.
    int BranchCell() const {
        Bands once = Bands{}, twice = Bands{}, thrice = Bands{};
        for (const Bands& w : cand) {
            thrice |= twice & w;
            twice |= once & w;
            once |= w;
        }
        // Of the cells with two candidates, the one with most open peers: either branch settles most.
        const Bands pairs = twice & ~thrice;
        int pick = -1, pickApart = 82;
        for (int b = 0; b < 3; ++b)
            for (std::uint32_t p = pairs[b]; p != 0; p &= p - 1) {
                const int cell = b * 27 + LowestBit(p);
                const int apart = CountCells(open & kTables.keep[cell]);
                if (apart < pickApart) {
                    pickApart = apart;
                    pick = cell;
                }
            }
        if (pick >= 0)
            return pick;
        int best = -1, bestCount = 10;
        for (int b = 0; b < 3; ++b) {
            for (std::uint32_t w = open[b]; w != 0; w &= w - 1) {
                const int at = LowestBit(w);
                int n = 0;
                for (const Bands& digit : cand)
                    n += (digit[b] >> at) & 1;
                if (n < bestCount) {
                    bestCount = n;
                    best = b * 27 + at;
                }
            }
        }
        return best;
    }
};

thread_local std::uint64_t branches = 0;  // Solver::BranchCount.

class Search {
  public:
    Search(int limit, Grid* solution) : limit_(limit), solution_(solution) {}

    // Loads the givens; false when two of them clash.
    bool Load(const Grid& puzzle) {
        Board& board = levels_[0];
        board.Clear();
        for (int cell = 0; cell < 81; ++cell)
            if (puzzle[cell] != 0 && !board.Place(cell, puzzle[cell] - 1))
                return false;
        return true;
    }

    int Run() {
        Descend(0);
        return found_;
    }

  private:
    // True once the search should stop (limit reached).
    bool Descend(int depth) {
        Board& board = levels_[depth];
        for (;;) {
            if (!board.Propagate())
                return false;
            if (board.IsFull()) {
                if (found_ == 0 && solution_ != nullptr)
                    *solution_ = board.values;
                return ++found_ >= limit_;
            }
            const int cell = board.BranchCell();
            ++branches;
            const int b = cell / 27;
            const int at = cell % 27;
            unsigned digits = 0;
            for (int d = 0; d < 9; ++d)
                digits |= ((board.cand[d][b] >> at) & 1) << d;
            // Every digit but the last on a copy one level down; the last on this level's board.
            for (; digits & (digits - 1); digits &= digits - 1) {
                Board& next = levels_[depth + 1];
                next = board;
                next.Place(cell, LowestBit(digits));
                if (Descend(depth + 1))
                    return true;
            }
            board.Place(cell, LowestBit(digits));
        }
    }

    int limit_;
    Grid* solution_;
    int found_ = 0;
    // Every level fills at least one cell, so 82 boards cover any depth.
    std::array<Board, 82> levels_;
};

// The random full grid's own search: depth-first over row, column and box masks, most-constrained cell
// first, digits in the order rng shuffles them. The store depends on its exact sequence of draws.
class SeededFill {
  public:
    explicit SeededFill(Rng& rng) : rng_(rng) {
        for (int cell = 0; cell < 81; ++cell)
            empties_[cell] = static_cast<std::uint8_t>(cell);
    }

    Grid Run() {
        Step();
        return cells_;
    }

  private:
    unsigned Candidates(int cell) const {
        const Geometry& g = kGeometry;
        return ~(rows_[g.row[cell]] | cols_[g.col[cell]] | boxes_[g.box[cell]]) & kAllDigits;
    }

    bool Step() {
        if (emptyCount_ == 0)
            return true;
        int best = 0;
        int bestCount = 10;
        unsigned bestMask = 0;
        for (int i = 0; i < emptyCount_; ++i) {
            const unsigned mask = Candidates(empties_[i]);
            const int n = DigitCount(mask);
            if (n < bestCount) {
                best = i;
                bestCount = n;
                bestMask = mask;
                if (n <= 1)
                    break;
            }
        }
        if (bestCount == 0)
            return false;

        const int cell = empties_[best];
        std::swap(empties_[best], empties_[emptyCount_ - 1]);
        --emptyCount_;

        std::array<int, 9> order{};
        int n = 0;
        for (unsigned m = bestMask; m != 0; m &= m - 1)
            order[n++] = LowestDigit(m);
        rng_.Shuffle(order, n);

        const Geometry& g = kGeometry;
        const int r = g.row[cell], c = g.col[cell], b = g.box[cell];
        for (int k = 0; k < n; ++k) {
            const DigitMask bit = DigitBit(order[k]);
            rows_[r] |= bit;
            cols_[c] |= bit;
            boxes_[b] |= bit;
            cells_[cell] = static_cast<std::uint8_t>(order[k]);
            if (Step())
                return true;
            rows_[r] &= ~bit;
            cols_[c] &= ~bit;
            boxes_[b] &= ~bit;
        }
        cells_[cell] = 0;
        ++emptyCount_;
        return false;
    }

    Rng& rng_;
    Grid cells_{};
    std::array<DigitMask, 9> rows_{}, cols_{}, boxes_{};
    std::array<std::uint8_t, 81> empties_{};
    int emptyCount_ = 81;
};

}  // namespace

int Solver::CountSolutions(const Grid& puzzle, int limit, Grid* solution) {
    Search search(limit < 1 ? 1 : limit, solution);
    if (!search.Load(puzzle))
        return 0;
    return search.Run();
}

std::uint64_t Solver::BranchCount() {
    return branches;
}

bool Solver::IsSolutionOf(const Grid& puzzle, const Grid& grid) {
    Board board;
    board.Clear();
    for (int cell = 0; cell < 81; ++cell) {
        const int digit = grid[cell];
        if (digit < 1 || digit > 9 || (puzzle[cell] != 0 && puzzle[cell] != digit) ||
            !board.Place(cell, digit - 1))
            return false;
    }
    return true;
}

Grid Solver::RandomFullGrid(Rng& rng) {
    return SeededFill(rng).Run();
}

}  // namespace storegen
