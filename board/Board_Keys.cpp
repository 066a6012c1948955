// Arrow keys on the board: the next cell in the arrow's direction is selected as if it had been tapped.
#include "board/Board_Keys.h"

#include "board/Game_Events.h"
#include "board/GridCell_Layout.h"
#include "board/Grid_Layout.h"
#include "board/InputModeMgr.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

int Board_Keys::Neighbour(int from, engine::KeyCode key) {
    if (from < 0 || from >= Grid_Layout::CELL_COUNT)
        return 0;
    const int row = from / 9;
    const int column = from % 9;
    switch (key) {
        case engine::KeyCode::Up:
            return row > 0 ? from - 9 : from;
        case engine::KeyCode::Down:
            return row < 8 ? from + 9 : from;
        case engine::KeyCode::Left:
            return column > 0 ? from - 1 : from;
        case engine::KeyCode::Right:
            return column < 8 ? from + 1 : from;
        default:
            return from;
    }
}

void Board_Keys::OnEnable() {
    token = engine::Input::KeyPressed().Add([this](engine::KeyCode key) { OnKey(key); }, this);
}

void Board_Keys::OnDisable() {
    engine::Input::KeyPressed().Remove(token);
    token = engine::EventToken();
}

// Only a cell a tap would reach: nothing over it (a pop-up, the screen locker while the board is busy).
bool Board_Keys::CellReachable(const Grid_Layout& grid, int index) const {
    const GridCell_Layout* cell = grid.Cell(index);
    const auto* rt = cell != nullptr ? cell->GetComponent<engine::RectTransform>() : nullptr;
    if (rt == nullptr)
        return false;
    const engine::Graphic* hit = engine::EventSystem::Raycast(rt->WorldRect().Center());
    for (const engine::Object* o = hit != nullptr ? hit->GetObject() : nullptr; o != nullptr;
         o = o->Parent()) {
        if (o == cell->GetObject())
            return true;
    }
    return false;
}

void Board_Keys::OnKey(engine::KeyCode key) {
    if (key != engine::KeyCode::Up && key != engine::KeyCode::Down && key != engine::KeyCode::Left &&
        key != engine::KeyCode::Right)
        return;
    // With a digit chosen first, selecting a cell writes the digit into it: arrows would fill every cell
    // they pass, so they move nothing then.
    if (!InputModeMgr::GetInstance().IsInCellSelectionMode())
        return;
    const Grid_Layout* grid = GetComponent<Grid_Layout>();
    if (grid == nullptr || !grid->IsGridInited() || grid->CellCount() != Grid_Layout::CELL_COUNT)
        return;
    int selected = -1;
    for (int i = 0; i < Grid_Layout::CELL_COUNT && selected < 0; ++i) {
        if (const GridCell_Layout* cell = grid->Cell(i); cell != nullptr && cell->IsSelected())
            selected = i;
    }
    const int next = Neighbour(selected, key);
    if (next == selected || !CellReachable(*grid, next))
        return;
    Game_Events::Cell_Selected_Method(next);
}
