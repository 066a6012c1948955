// The tutorial's 9 x 9 board: lays out 81 copies of the game's cell template under the grid root and paints
// them from a step. A plain object owned by the tutorial scene's controller; UI state only.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/RectTransform.h"
#include "shell/TutorialCellView.h"
#include "shell/TutorialStepCatalog.h"

class TutorialBoardView {
  public:
    static constexpr int Rows = 9;
    static constexpr int Columns = 9;
    static constexpr float CellSide = 100.0f;  // The cell template's side before scaling.

    TutorialBoardView(engine::RectTransform* gridRoot, engine::Template cellPrefab, float cellGap,
                      float regionGap);

    // Replaces the grid root's children by the 81 cells, row by row.
    void Build(std::function<void(int)> onCellClicked);
    // Paints every cell; step may be null.
    void ApplyBoard(const TutorialStepDefinition* step, const TutorialBoard& currentBoard,
                    const TutorialBoard& solvedBoard, const std::set<int>& allowedCells, int selectedCell,
                    int focusCell, bool highlightRow, bool highlightColumn, bool highlightRegion);
    void ClearTransientStates();
    void SetTransientState(int cellIndex, TutorialCellView::TransientState state);  // Out of range: ignored.
    void SetValueAlpha(const std::vector<int>& cellIndexes, float alpha);
    // Fades the listed digits in over the duration, one step a frame; started by the owner as a routine.
    engine::Routine FadeInValues(std::vector<int> cellIndexes, float durationSeconds);

    // The scale of a cell and its anchored position, for a grid root of the given size.
    static float CellScale(float width, float height, float cellGap, float regionGap);
    static engine::Vector2 CellPosition(int row, int column, float scale, float cellGap, float regionGap);

    TutorialCellView* Cell(int index) const;  // Null out of range or once destroyed.
    std::size_t CellCount() const { return cells.size(); }

  private:
    engine::Handle<engine::RectTransform> gridRoot;
    engine::Template cellPrefab;
    std::vector<engine::Handle<TutorialCellView>> cells;
    float cellGap;
    float regionGap;
};
