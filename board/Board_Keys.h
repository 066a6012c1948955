// The arrow keys on the board: a desktop player moves the selected cell with them, through the same
// selection a tap on a cell makes, so the highlights follow. Holds UI state only; nothing is saved.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"

class Grid_Layout;

class Board_Keys : public engine::Component {
  public:
    // The cell an arrow moves to from `from` (-1: none selected yet, which starts at the top-left cell);
    // the edges hold.
    static int Neighbour(int from, engine::KeyCode key);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnKey(engine::KeyCode key);
    bool CellReachable(const Grid_Layout& grid, int index) const;

    engine::EventToken token;
};
