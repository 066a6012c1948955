// The board geometry the solver, grader and generator share: cells, units, peers and grid texts.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace storegen {

// 81 cells row by row; 0 is an empty cell, otherwise the digit 1 to 9.
using Grid = std::array<std::uint8_t, 81>;

// Candidate sets: bit d - 1 stands for the digit d.
using DigitMask = std::uint16_t;
inline constexpr DigitMask kAllDigits = 0x1FF;

inline constexpr DigitMask DigitBit(int digit) {
    return static_cast<DigitMask>(1u << (digit - 1));
}
// Digits in each nine-bit mask: a table, because the build targets baseline x86-64, where std::popcount
// becomes a call into the compiler's runtime.
inline constexpr std::array<std::uint8_t, 512> kDigitCounts = [] {
    std::array<std::uint8_t, 512> counts{};
    for (unsigned m = 1; m < 512; ++m)
        counts[m] = static_cast<std::uint8_t>(counts[m >> 1] + (m & 1));
    return counts;
}();
inline int DigitCount(unsigned mask) {
    return kDigitCounts[mask & kAllDigits];
}
inline int LowestDigit(unsigned mask) {
    return std::countr_zero(mask) + 1;
}

// A set of cells as two 64-bit words, for "cells that see both" in one step.
struct CellSet {
    std::uint64_t lo = 0;  // Cells 0 to 63.
    std::uint64_t hi = 0;  // Cells 64 to 80.

    constexpr void Add(int cell) {
        if (cell < 64)
            lo |= std::uint64_t{1} << cell;
        else
            hi |= std::uint64_t{1} << (cell - 64);
    }
    bool Has(int cell) const { return cell < 64 ? (lo >> cell) & 1 : (hi >> (cell - 64)) & 1; }
    bool Empty() const { return lo == 0 && hi == 0; }
    friend CellSet operator&(CellSet a, CellSet b) { return {a.lo & b.lo, a.hi & b.hi}; }
    friend CellSet operator|(CellSet a, CellSet b) { return {a.lo | b.lo, a.hi | b.hi}; }
    // Calls f(cell) for every cell of the set in ascending order.
    template <typename F>
    void ForEach(F&& f) const {
        for (std::uint64_t w = lo; w != 0; w &= w - 1)
            f(std::countr_zero(w));
        for (std::uint64_t w = hi; w != 0; w &= w - 1)
            f(64 + std::countr_zero(w));
    }
};

// Static tables of the 9 x 9 board: 27 units (rows 0-8, columns 9-17, boxes 18-26) and 20 peers a cell.
struct Geometry {
    std::array<std::uint8_t, 81> row{}, col{}, box{};
    std::array<std::array<std::uint8_t, 9>, 27> units{};
    std::array<std::array<std::uint8_t, 3>, 81> unitsOfCell{};
    std::array<std::array<std::uint8_t, 20>, 81> peers{};
    std::array<CellSet, 81> peerSet{};
    std::array<CellSet, 27> unitSet{};
};

// Built at compile time: the tables are read in the solvers' inner loops, where a function-local static
// would cost a guard check on every access.
constexpr Geometry BuildGeometry() {
    Geometry g;
    for (int cell = 0; cell < 81; ++cell) {
        g.row[cell] = static_cast<std::uint8_t>(cell / 9);
        g.col[cell] = static_cast<std::uint8_t>(cell % 9);
        g.box[cell] = static_cast<std::uint8_t>((cell / 27) * 3 + (cell % 9) / 3);
    }
    std::array<int, 27> filled{};
    for (int cell = 0; cell < 81; ++cell) {
        const int us[3] = {g.row[cell], 9 + g.col[cell], 18 + g.box[cell]};
        for (int k = 0; k < 3; ++k) {
            g.units[us[k]][filled[us[k]]++] = static_cast<std::uint8_t>(cell);
            g.unitsOfCell[cell][k] = static_cast<std::uint8_t>(us[k]);
            g.unitSet[us[k]].Add(cell);
        }
    }
    for (int cell = 0; cell < 81; ++cell) {
        int n = 0;
        for (int other = 0; other < 81; ++other) {
            if (other == cell)
                continue;
            if (g.row[other] == g.row[cell] || g.col[other] == g.col[cell] || g.box[other] == g.box[cell]) {
                g.peers[cell][n++] = static_cast<std::uint8_t>(other);
                g.peerSet[cell].Add(other);
            }
        }
    }
    return g;
}

inline constexpr Geometry kGeometry = BuildGeometry();

inline constexpr const Geometry& Geo() {
    return kGeometry;
}

inline bool Sees(int a, int b) {
    return a != b && Geo().peerSet[a].Has(b);
}

// 81 characters, "." or "0" for empty cells and "1"-"9" for digits; nullopt on anything else.
std::optional<Grid> ParseGrid(std::string_view text);
// 81 characters with emptyChar for empty cells.
std::string FormatGrid(const Grid& grid, char emptyChar = '.');
// Whether the grid is completely filled and every row, column and box holds each digit once.
bool IsCompleteSolution(const Grid& grid);
int CountGivens(const Grid& grid);

}  // namespace storegen
