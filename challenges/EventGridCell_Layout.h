// One tile of the event level grid: its level number, its shape and its status (hidden when won, tappable
// when next or rejected, shown but idle otherwise). UI state only: rebuilt with the grid.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"

class EventGridCell_Layout : public engine::Component {
  public:
    enum class CellType { SQUARE = 11, HORIZONTAL = 12, VERTICAL = 21 };
    enum class CellStatus { HIDDEN = 0, SELECTED = 1, VISIBLE = 2, REPLAYABLE = 3 };

    int ID() const { return _id; }
    void SetID(int id) { _id = id; }
    CellType Type() const { return _type; }
    void SetType(CellType type) { _type = type; }
    CellStatus Status() const { return _status; }
    void SetStatus(CellStatus status) { _status = status; }

    engine::Handle<engine::Button> button;  // Set in the template; the first button under the tile otherwise.

  protected:
    void Start() override;

  private:
    int _id = 0;
    CellType _type = CellType::SQUARE;
    CellStatus _status = CellStatus::VISIBLE;
};
