// Sizing, spawning and placing the event level grid's tiles.
#include "challenges/EventGrid_Layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "challenges/EventScene.h"
#include "challenges/UserEventData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/Format.h"

namespace {

// The store was just reloaded by the aggregate refresh: reading it again for every tile would decipher
// row 5 up to twice a tile.
bool IsRejectedIn(const UserEventData::EventLevelProgressStore& store, int levelNumber) {
    const auto found = store.levels.find(levelNumber);
    // A level with no stored entry has not been played and so is not rejected; the mark of a
    // rejected level is an entry whose score is 0.
    return levelNumber > 0 && found != store.levels.end() && found->second.score == 0;
}

}  // namespace

// With a remembered size the tiles are built before this run has measured anything. If InitGrid
// finds no event yet, gridInited stays false and Update tries again.
void EventGrid_Layout::Start() {
    smallestSide = TavrinPrefs::GetFloat(SP_GRID_SMALLEST_SIDE, 0.0f);
    if (smallestSide > 0.0f)
        InitGrid();
}

void EventGrid_Layout::Update() {
    // Repeated each frame until the area has a positive size. It runs before the build check
    // below, so a changed size is rebuilt in the same frame.
    if (!gridMeasured)
        gridMeasured = MeasureGrid();
    if (!gridInited && smallestSide > 0.0f)
        InitGrid();
}

bool EventGrid_Layout::MeasureGrid() {
    const auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return false;
    // The grid is square, so the shorter side decides: an area of 600 by 800 gives 600.
    const float side = std::min(rect->Width(), rect->Height());
    if (side <= 0.0f)
        return false;
    // The tiles may already stand at the remembered size. Clearing the flag makes Update build
    // them again at the measured one.
    if (smallestSide > 0.0f && side != smallestSide)
        gridInited = false;
    smallestSide = side;
    TavrinPrefs::SetFloat(SP_GRID_SMALLEST_SIDE, side, true);
    return true;
}

void EventGrid_Layout::RefreshGrid() {
    if (smallestSide <= 0.0f)
        return;
    InitGrid();
    gridInited = true;
}

bool EventGrid_Layout::InitGrid() {
    const EventMgr* event = EventMgr::Instance();
    if (event == nullptr || event->GetId() == EventMgr::EventId::NONE)
        return false;
    // Type, side and tables must be set before the tiles are spawned, and the tiles must be in
    // grid_cells before they can be placed.
    gridType = event->GetGridType();
    gridBaseSize = EventMgr::GetGridBaseSize(gridType);
    gridData = EventMgr::GetGridData(gridType);
    SpawnGridCells();
    SetCellsPosition();
    gridInited = true;
    return true;
}

void EventGrid_Layout::SpawnGridCells() {
    Tavrin::LogD(TAG, "Spawning Grid");
    // A handle whose tile is already gone yields null and is skipped.
    for (auto& [level, cell] : grid_cells) {
        if (EventGridCell_Layout* c = cell.Get())
            engine::Destroy(c->GetObject());
    }
    grid_cells.clear();

    UserEventData* record = UserEventData::Instance();
    // The old tiles are destroyed by now, so without a record or usable tables the grid stays
    // empty. Row 0 of gridData holds level numbers and row 1 holds shapes.
    if (record == nullptr || gridData.size() < 2 || gridBaseSize <= 0)
        return;
    // Must come before the store is read below: the rejected checks rely on what this call has
    // just loaded.
    record->RefreshAggregatesFromLevelProgress();
    const int next = record->GetNextLevelNumber();
    const UserEventData::EventLevelProgressStore& store = record->GetLevelProgressStore();

    // The side of one place: 600 over a 3x3 grid gives 200.
    const float u = smallestSide / static_cast<float>(gridBaseSize);
    const std::size_t places = static_cast<std::size_t>(gridBaseSize * gridBaseSize);
    for (std::size_t p = 0; p < places && p < gridData[0].size() && p < gridData[1].size(); ++p) {
        const int level = gridData[0][p];
        // Level 0 marks a place without a tile of its own, either empty or covered by a
        // neighbour's two-place tile.
        if (level <= 0)
            continue;
        int type = gridData[1][p];
        const engine::Template* shape = &baseGridCell_11;
        float width = u;
        float height = u;
        // The shape's digits read as rows then columns: 21 is two rows by one column, 12 is one
        // row by two columns.
        if (type == 21) {
            shape = &baseGridCell_21;
            height = 2 * u;
        } else if (type == 12) {
            shape = &baseGridCell_12;
            width = 2 * u;
        } else if (type != 11) {
            // An unknown shape is reported and drawn as a single place. Type is reset too, so that
            // the cast below yields a declared CellType.
            Tavrin::HandleException(std::runtime_error(platform::Format("Invalid cell type {0}", type)));
            type = 11;
        }
        engine::Object* tile = shape->Instantiate(GetObject());
        if (tile == nullptr)
            continue;
        auto* cell = tile->GetComponent<EventGridCell_Layout>();
        if (cell == nullptr)
            cell = tile->AddComponent<EventGridCell_Layout>();
        // Number and status must be set before the tile's Start runs, since it reads them there to
        // choose the label, alpha and tappable state.
        cell->SetID(level);
        cell->SetType(static_cast<EventGridCell_Layout::CellType>(type));
        const bool rejected = IsRejectedIn(store, level);
        // Rejected is tested ahead of next and overrides completed, so a completed level with
        // score 0 stays on the grid as REPLAYABLE instead of being hidden.
        if (record->IsLevelCompleted(level) && !rejected)
            cell->SetStatus(EventGridCell_Layout::CellStatus::HIDDEN);
        else if (rejected)
            cell->SetStatus(EventGridCell_Layout::CellStatus::REPLAYABLE);
        else if (level == next)
            cell->SetStatus(EventGridCell_Layout::CellStatus::SELECTED);
        else
            cell->SetStatus(EventGridCell_Layout::CellStatus::VISIBLE);
        engine::Button* press = cell->button.Get();
        if (press == nullptr)
            press = tile->GetComponentInChildren<engine::Button>(true);
        if (press != nullptr) {
            // Captures the level number alone and looks the scene up at tap time, so the handler
            // holds no pointer to a tile or scene that may be gone.
            press->OnClick().Add([level] {
                if (EventScene* scene = EventScene::Instance())
                    scene->ButtonLevel_OnClick(level);
            });
        }
        if (auto* rect = tile->GetComponent<engine::RectTransform>()) {
            rect->SetLocalScale({1, 1, 1});
            rect->SetSizeDelta({width, height});
        }
        tile->SetName("Level" + std::to_string(level));  // Each tile found by its level.
        grid_cells[level] = cell;
    }
    Tavrin::LogD(TAG, "Spawned Grid (" + std::to_string(grid_cells.size()) + ")");
}

// Needs the tiles from SpawnGridCells. A two-place tile is placed by its first place, because its
// second one has shape 0 and is skipped.
void EventGrid_Layout::SetCellsPosition() {
    if (gridData.size() < 2)
        return;
    const float u = smallestSide / static_cast<float>(gridBaseSize);
    for (int r = 0; r < gridBaseSize; ++r) {
        for (int c = 0; c < gridBaseSize; ++c) {
            // Places are row-major: row 1, column 2 of a 3x3 grid is place 5.
            const auto p = static_cast<std::size_t>(r * gridBaseSize + c);
            if (p >= gridData[1].size() || gridData[1][p] <= 0)
                continue;
            const auto found = grid_cells.find(gridData[0][p]);
            if (found == grid_cells.end())
                continue;
            if (EventGridCell_Layout* cell = found->second.Get()) {
                // Rows go down, hence the negative y: with places of 200, row 1 and column 2 give
                // (400, -200).
                if (auto* rect = cell->GetObject()->GetComponent<engine::RectTransform>())
                    rect->SetAnchoredPosition({u * static_cast<float>(c), -u * static_cast<float>(r)});
            }
        }
    }
}
