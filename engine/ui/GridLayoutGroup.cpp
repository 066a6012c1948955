// Grid layouts: columns and rows, and the cells' places.
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int CeilDiv(int a, int b) {
    // Rounds up for counts of zero or more: 7 cells in lines of 3 give 9 / 3 = 3 lines. The zero
    // case spares a flexible grid without children, whose column count is 0, a division by zero.
    return b <= 0 ? 0 : (a + b - 1) / b;
}

// Cells of the step that fit in the length, 1 to n: a tiny step (or a huge or non-finite length) would give
// a count past int, whose conversion is undefined; more than n cells per line place nothing differently.
int FitCount(float length, float step, int n) {
    const double fit = std::floor(static_cast<double>(length) / static_cast<double>(step));
    // Written as a negation so that NaN, which fails every comparison, also ends up as one cell.
    if (!(fit >= 1.0))
        return 1;
    return fit >= static_cast<double>(n) ? n : static_cast<int>(fit);
}

float Extent(int cells, float cell, float spacing) {
    // There is one gap fewer than cells: 3 cells of 100 with spacing 10 take 320.
    return cells <= 0 ? 0.0f : static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * spacing;
}

}  // namespace

// Works from the child count alone, not the current rectangle. A flexible grid asks for a near
// square, so 7 children want 3 columns and 3 rows, though ArrangeChildren may choose other counts
// to suit the real size.
Vector2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LayoutChildren().size());
    int columns = 0;
    int rows = 0;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            columns = constraintCount_;
            rows = CeilDiv(n, constraintCount_);
            break;
        case Constraint::FixedRowCount:
            rows = constraintCount_;
            columns = CeilDiv(n, constraintCount_);
            break;
        case Constraint::Flexible:
            columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
            rows = CeilDiv(n, columns);
            break;
    }
    const RectOffset& pad = Padding();
    return {Extent(columns, cellSize_.x, spacing_.x) + pad.Horizontal(),
            Extent(rows, cellSize_.y, spacing_.y) + pad.Vertical()};
}

void GridLayoutGroup::ArrangeChildren() {
    const std::vector<RectTransform*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    // With no children the clamps below would have an upper bound under their lower bound, which
    // is undefined.
    if (n == 0)
        return;
    const Vector2 own = OwnSize();
    const RectOffset& pad = Padding();
    const float innerW = own.x - pad.Horizontal();
    const float innerH = own.y - pad.Vertical();

    int columns = 1;
    int rows = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            columns = constraintCount_;
            rows = CeilDiv(n, columns);
            break;
        case Constraint::FixedRowCount:
            rows = constraintCount_;
            columns = CeilDiv(n, rows);
            break;
        case Constraint::Flexible:
            if (startAxis_ == Axis::Horizontal) {
                const float step = cellSize_.x + spacing_.x;
                // The last cell needs no gap after it, so one spacing is added to the width: 320
                // with cells of 100 and spacing 10 gives 330.001 / 110, hence 3 columns instead of
                // 2. The 0.001 absorbs rounding errors. A step of zero or less puts all children
                // on one line.
                columns = step > 0.0f ? FitCount(innerW + spacing_.x + 0.001f, step, n) : n;
                rows = CeilDiv(n, columns);
            } else {
                const float step = cellSize_.y + spacing_.y;
                rows = step > 0.0f ? FitCount(innerH + spacing_.y + 0.001f, step, n) : n;
                columns = CeilDiv(n, rows);
            }
            break;
    }

    // Cells along the start axis before the next row (or column) begins, and the block actually used.
    const int perLine = startAxis_ == Axis::Horizontal ? columns : rows;
    int usedColumns = 0;
    int usedRows = 0;
    // Alignment counts only the lines that hold children. With 3 fixed rows and 4 children filled
    // row by row, there are 2 columns, so only 2 rows are used.
    if (startAxis_ == Axis::Horizontal) {
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    const float blockW = Extent(usedColumns, cellSize_.x, spacing_.x);
    const float blockH = Extent(usedRows, cellSize_.y, spacing_.y);
    // The space left over is shared out by the alignment: at a fraction of 0.5, a block of 320 in
    // 400 starts 40 after the padding. A block that is too large makes this negative and sticks
    // out.
    const float startX = pad.left + (innerW - blockW) * HorizontalFraction(ChildAlignment());
    const float startY = pad.top + (innerH - blockH) * VerticalFractionFromTop(ChildAlignment());
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int column = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
        int row = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrored within the used block, so a partly filled last line still begins at the start
        // corner: of 3 used columns, column 0 becomes 2.
        if (fromRight)
            column = usedColumns - 1 - column;
        if (fromBottom)
            row = usedRows - 1 - row;
        PlaceChild(*children[i], RectAxis::Horizontal,
                   startX + (cellSize_.x + spacing_.x) * static_cast<float>(column), cellSize_.x);
        PlaceChild(*children[i], RectAxis::Vertical,
                   startY + (cellSize_.y + spacing_.y) * static_cast<float>(row), cellSize_.y);
    }
}

}  // namespace engine
