// Laying out and painting the tutorial board.
#include "shell/TutorialBoardView.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include "engine/Time.h"

// Creates the cells from a template, places them by a scale derived from the grid root's size and
// paints them from the boards it is handed. Build fills the list of cell handles that the other
// methods work through, so until it has run they have nothing to paint. Cells are numbered row by
// row, index = row * 9 + column. ApplyBoard sets the lasting states; transient marks and digit
// alpha are set separately and survive a repaint.
TutorialBoardView::TutorialBoardView(engine::RectTransform* gridRoot_, engine::Template cellPrefab_,
                                     float cellGap_, float regionGap_)
    : gridRoot(gridRoot_), cellPrefab(std::move(cellPrefab_)), cellGap(cellGap_), regionGap(regionGap_) {
    cells.reserve(Rows * Columns);
}

float TutorialBoardView::CellScale(float width, float height, float cellGap, float regionGap) {
    // Nine cells, eight cell gaps and two region gaps must fit the shorter side. For a side of 944
    // with gaps 4 and 6: (944 - 32 - 12) / 9 = 100, and divided by CellSide that is a scale of 1.
    return (std::min(width, height) - 8.0f * cellGap - 2.0f * regionGap) / 9.0f / CellSide;
}

engine::Vector2 TutorialBoardView::CellPosition(int row, int column, float scale, float cellGap,
                                                float regionGap) {
    const float step = CellSide * scale + cellGap;
    // The integer division adds one region gap for each region already passed. With scale 1 and
    // gaps 4 and 6, column 4 lies at 104 * 4 + 1 * 6 = 422. The row offset is negated so that rows
    // run downwards.
    return {step * static_cast<float>(column) + static_cast<float>(column / 3) * regionGap,
            -(step * static_cast<float>(row) + static_cast<float>(row / 3) * regionGap)};
}

void TutorialBoardView::Build(std::function<void(int)> onCellClicked) {
    engine::RectTransform* root = gridRoot.Get();
    if (root == nullptr)
        return;
    for (engine::Object* child : root->GetObject()->Children())
        engine::Destroy(child);
    // Old handles must go before new ones are added, or a rebuild would shift the list and index
    // would no longer match position.
    cells.clear();
    const engine::Vector2 size = root->Size();
    const float s = CellScale(size.x, size.y, cellGap, regionGap);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const int index = row * Columns + column;
            engine::Object* copy = cellPrefab.Instantiate(root->GetObject());
            copy->SetName(fmt::format("TutorialCell_{0:02d}", index));
            if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
                rect->SetLocalScale({s, s, 1.0f});
                rect->SetAnchoredPosition(CellPosition(row, column, s, cellGap, regionGap));
            }
            auto* view = copy->AddComponent<TutorialCellView>();
            // The callback is copied, not moved, because each later cell still needs it.
            view->Initialize(index, onCellClicked);
            cells.emplace_back(view);
        }
    }
}

TutorialCellView* TutorialBoardView::Cell(int index) const {
    if (index < 0 || index >= static_cast<int>(cells.size()))
        return nullptr;
    return cells[static_cast<std::size_t>(index)].Get();
}

void TutorialBoardView::ApplyBoard(const TutorialStepDefinition* step, const TutorialBoard& currentBoard,
                                   const TutorialBoard& solvedBoard, const std::set<int>& allowedCells,
                                   int selectedCell, int focusCell, bool highlightRow, bool highlightColumn,
                                   bool highlightRegion) {
    // Regions are numbered 0 to 8 row by row. Cell 40 is row 4, column 4, so its region is (4 / 3)
    // * 3 + 4 / 3 = 4, the centre one.
    const auto regionOf = [](int i) { return (i / 9 / 3) * 3 + (i % 9) / 3; };
    std::set<int> related;
    // A negative focus means no focus cell, and then nothing is marked related.
    if (focusCell >= 0) {
        for (int i = 0; i < 81; ++i) {
            const bool sameRow = i / 9 == focusCell / 9;
            const bool sameColumn = i % 9 == focusCell % 9;
            const bool sameRegion = regionOf(i) == regionOf(focusCell);
            if (i != focusCell && ((highlightRow && sameRow) || (highlightColumn && sameColumn) ||
                                   (highlightRegion && sameRegion)))
                related.insert(i);
        }
    }
    // A region is in play if it holds a digit, an allowed cell or the focus cell. Cells of the
    // remaining regions are dimmed below.
    std::array<bool, 9> visible{};
    for (int i = 0; i < 81; ++i) {
        if (currentBoard[static_cast<std::size_t>(i)] > 0 || allowedCells.count(i) > 0 || i == focusCell)
            visible[static_cast<std::size_t>(regionOf(i))] = true;
    }
    for (int i = 0; i < static_cast<int>(cells.size()) && i < 81; ++i) {
        TutorialCellView* cell = Cell(i);
        if (cell == nullptr)
            continue;
        const std::size_t u = static_cast<std::size_t>(i);
        const int digit = currentBoard[u];
        const bool allowed = allowedCells.count(i) > 0;
        // A digit looks given only if it matches the solution and its cell is not open to the
        // player, so a correct entry in an allowed cell keeps the entered colour.
        cell->SetValue(digit, digit > 0 && digit == solvedBoard[u] && !allowed);
        cell->SetNotes(step != nullptr ? step->GetNotes(i) : std::nullopt);
        // An allowed cell stops taking clicks once it holds a digit.
        cell->interactable = allowed && digit == 0;
        cell->related = related.count(i) > 0;
        cell->highlighted = i == focusCell;
        cell->selected = i == selectedCell;
        cell->dimmed = !visible[static_cast<std::size_t>(regionOf(i))];
        cell->RefreshBackground();
    }
}

void TutorialBoardView::ClearTransientStates() {
    for (const auto& handle : cells) {
        if (TutorialCellView* cell = handle.Get()) {
            cell->transientState = TutorialCellView::TransientState::None;
            cell->RefreshBackground();
        }
    }
}

void TutorialBoardView::SetTransientState(int cellIndex, TutorialCellView::TransientState state) {
    if (TutorialCellView* cell = Cell(cellIndex)) {
        cell->transientState = state;
        cell->RefreshBackground();
    }
}

void TutorialBoardView::SetValueAlpha(const std::vector<int>& cellIndexes, float alpha) {
    for (int index : cellIndexes) {
        if (TutorialCellView* cell = Cell(index))
            cell->SetNumberAlpha(alpha);
    }
}

// The index list is taken by value because the coroutine outlives the call that starts it, and a
// reference could dangle after the first wait. Cells destroyed during the fade are skipped, as
// each step looks them up again.
engine::Routine TutorialBoardView::FadeInValues(std::vector<int> cellIndexes, float durationSeconds) {
    if (cellIndexes.empty())
        co_return;
    if (durationSeconds <= 0.0f) {
        SetValueAlpha(cellIndexes, 1.0f);
        co_return;
    }
    // Hidden before the first wait, so the digits do not show at full strength for a frame.
    SetValueAlpha(cellIndexes, 0.0f);
    float elapsed = 0.0f;
    while (elapsed < durationSeconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
        // With a duration of 0.5, an elapsed 0.2 gives alpha 0.4. The last frame usually
        // overshoots, and the clamp holds it at 1.
        SetValueAlpha(cellIndexes, std::clamp(elapsed / durationSeconds, 0.0f, 1.0f));
    }
    SetValueAlpha(cellIndexes, 1.0f);
}
