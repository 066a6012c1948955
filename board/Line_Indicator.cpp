// Board geometry.
#include "board/Line_Indicator.h"

#include <stdexcept>
#include <string>

namespace {

// Works out rows, columns and boxes by index arithmetic alone, so the static lookups need no
// instance. The line and box lookups check the index first and throw for a bad one, while
// Get_Square_Pos answers (-1, -1).
void RequireCell(int cellIndex) {
    if (cellIndex < 0 || cellIndex > 80)
        throw std::out_of_range("No board cell " + std::to_string(cellIndex));
}

}  // namespace

void Line_Indicator::Awake() {
    // The first component registered stays; a later one destroys its own object.
    if (instance && instance.Get() != this) {
        engine::Destroy(GetObject());
        return;
    }
    instance = this;
}

std::array<int, 81> Line_Indicator::Get_All_Square_Indexes() {
    std::array<int, 81> all{};
    for (int i = 0; i < 81; ++i)
        all[i] = i;
    return all;
}

std::pair<int, int> Line_Indicator::Get_Square_Pos(int cellIndex) {
    if (cellIndex < 0 || cellIndex > 80)
        return {-1, -1};
    return {cellIndex / 9, cellIndex % 9};
}

Line_Indicator::Line Line_Indicator::Get_Horizontal_Line(int cellIndex) {
    RequireCell(cellIndex);
    Line line{};
    const int row = cellIndex / 9;
    for (int c = 0; c < 9; ++c)
        line[c] = row * 9 + c;
    return line;
}

Line_Indicator::Line Line_Indicator::Get_Vertical_Line(int cellIndex) {
    RequireCell(cellIndex);
    Line line{};
    const int column = cellIndex % 9;
    for (int r = 0; r < 9; ++r)
        line[r] = r * 9 + column;
    return line;
}

int Line_Indicator::Get_Region_Index(int cellIndex) {
    RequireCell(cellIndex);
    // Cell 50 lies in row 5, column 5: 50 / 27 is 1 and 5 / 3 is 1, giving box 4.
    return 3 * (cellIndex / 27) + (cellIndex % 9) / 3;
}

Line_Indicator::Line Line_Indicator::Get_Region(int cellIndex) {
    const int box = Get_Region_Index(cellIndex);
    const int top = (box / 3) * 3;
    const int left = (box % 3) * 3;
    Line cells{};
    // For box 4, top and left are both 3, so k = 5 gives (3 + 1) * 9 + 3 + 2 = 41.
    for (int k = 0; k < 9; ++k)
        cells[k] = (top + k / 3) * 9 + left + k % 3;
    return cells;
}
