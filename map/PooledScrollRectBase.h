// The level map's pooled page list. For now the stored list position and its reset; the list itself
// comes with the level map.
#pragma once

class PooledScrollRectBase {
  public:
    static constexpr const char* SP_LAST_LEVEL_V_NORMALIZED_POSITION = "sppsrb_001";

    static void ClearMapPosition(bool save);  // Deletes the stored position; saves when asked.
};
