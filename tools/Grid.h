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
inline int DigitCount(unsigned mask) {
    return std::popcount(mask);
}
inline int LowestDigit(unsigned mask) {
    return std::countr_zero(mask) + 1;
}

// A set of cells as two 64-bit words, for "cells that see both" in one step.
struct CellSet {
    std::uint64_t lo = 0;  // Cells 0 to 63.
    std::uint64_t hi = 0;  // Cells 64 to 80.

    void Add(int cell) {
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

const Geometry& Geo();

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
