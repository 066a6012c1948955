// Board geometry tables and grid text helpers.
#include "tools/Grid.h"

namespace storegen {

namespace {

Geometry BuildGeometry() {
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

}  // namespace

const Geometry& Geo() {
    static const Geometry geometry = BuildGeometry();
    return geometry;
}

std::optional<Grid> ParseGrid(std::string_view text) {
    if (text.size() != 81)
        return std::nullopt;
    Grid grid{};
    for (int i = 0; i < 81; ++i) {
        const char c = text[i];
        if (c == '.' || c == '0')
            grid[i] = 0;
        else if (c >= '1' && c <= '9')
            grid[i] = static_cast<std::uint8_t>(c - '0');
        else
            return std::nullopt;
    }
    return grid;
}

std::string FormatGrid(const Grid& grid, char emptyChar) {
    std::string text(81, emptyChar);
    for (int i = 0; i < 81; ++i)
        if (grid[i] != 0)
            text[i] = static_cast<char>('0' + grid[i]);
    return text;
}

bool IsCompleteSolution(const Grid& grid) {
    for (const auto& unit : Geo().units) {
        unsigned seen = 0;
        for (int cell : unit) {
            if (grid[cell] < 1 || grid[cell] > 9)
                return false;
            seen |= DigitBit(grid[cell]);
        }
        if (seen != kAllDigits)
            return false;
    }
    return true;
}

int CountGivens(const Grid& grid) {
    int n = 0;
    for (auto v : grid)
        n += v != 0;
    return n;
}

}  // namespace storegen
