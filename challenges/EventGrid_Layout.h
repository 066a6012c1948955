// The event level grid: a square of 3x3, 4x4 or 5x5 places laid out from the event's grid type, one tile
// per level (one place, two side by side or two one above the other). Builds once its area has a size
// (the last measured size is remembered so a returning player sees the grid on the first frame) and is
// rebuilt by the event scene after each load of the player's record. UI state only.
#pragma once

#include <map>
#include <vector>

#include "challenges/EventGridCell_Layout.h"
#include "challenges/EventMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"

class EventGrid_Layout : public engine::Component {
  public:
    static constexpr const char* SP_GRID_SMALLEST_SIDE = "kvx.e_egl_001";
    static constexpr const char* TAG = "kvx.e_egl";

    // The tile templates of the three shapes, set in the scene.
    engine::Template baseGridCell_11;
    engine::Template baseGridCell_12;
    engine::Template baseGridCell_21;

    // Rebuilds the tiles from the current event and the player's record; nothing while the area has no size.
    void RefreshGrid();
    bool InitGrid();     // False when there is no current event (nothing built).
    bool MeasureGrid();  // True once the area gave a positive size.
    void SpawnGridCells();
    void SetCellsPosition();

    float SmallestSide() const { return smallestSide; }
    bool IsGridInited() const { return gridInited; }
    const std::map<int, engine::Handle<EventGridCell_Layout>>& Cells() const { return grid_cells; }

  protected:
    void Start() override;
    void Update() override;

  private:
    float smallestSide = 0.0f;
    bool gridMeasured = false;
    bool gridInited = false;
    std::map<int, engine::Handle<EventGridCell_Layout>> grid_cells;
    EventMgr::EventGridType gridType = EventMgr::EventGridType::_3x3A;
    int gridBaseSize = 3;
    std::vector<std::vector<int>> gridData;
};
