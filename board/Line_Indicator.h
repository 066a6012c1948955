// The geometry of the 9 x 9 board: which cells form the row, the column and the box of a cell. Cells are
// numbered 0 to 80 row by row; boxes 0 to 8 row by row. Holds no game state.
#pragma once

#include <array>
#include <utility>

#include "engine/Component.h"
#include "engine/Handle.h"

class Line_Indicator : public engine::Component {
  public:
    using Line = std::array<int, 9>;

    static Line_Indicator* Instance() { return instance.Get(); }  // The registered one, or null.

    // Each takes a cell index 0 to 80 and throws std::out_of_range for any other (there is no such row);
    // Get_Square_Pos gives (-1, -1) instead.
    static std::array<int, 81> Get_All_Square_Indexes();
    static std::pair<int, int> Get_Square_Pos(int cellIndex);  // (row, column).
    static Line Get_Horizontal_Line(int cellIndex);
    static Line Get_Vertical_Line(int cellIndex);
    static Line Get_Region(int cellIndex);  // Its box, row by row.
    static int Get_Region_Index(int cellIndex);

  protected:
    void Awake() override;

  private:
    static inline engine::Handle<Line_Indicator> instance;
};
