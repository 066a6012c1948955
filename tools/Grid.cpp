// Grid texts and checks; the geometry tables are built at compile time in Grid.h.
#include "tools/Grid.h"

namespace storegen {

// Checks the form only, not the rules of the puzzle: a text of 81 fives parses into a grid.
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

// A grid with empty cells reads back unchanged through ParseGrid only when emptyChar is '.' or
// '0'.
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
            // Must come before DigitBit, where an empty cell's 0 would shift by -1, which is
            // undefined.
            if (grid[cell] < 1 || grid[cell] > 9)
                return false;
            seen |= DigitBit(grid[cell]);
        }
        // Nine cells set all nine bits only when their digits differ: a second 5 leaves some other
        // digit's bit clear.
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
