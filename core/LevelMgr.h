// Level numbering of the map: five difficulty bands over the first 400 levels, master levels after them.
#pragma once

class LevelMgr {
  public:
    static constexpr int TOTAL_LEVELS_VERY_EASY = 15;   // Levels 1 to 15.
    static constexpr int TOTAL_LEVELS_EASY = 85;        // Levels 16 to 100.
    static constexpr int TOTAL_LEVELS_NORMAL = 100;     // Levels 101 to 200.
    static constexpr int TOTAL_LEVELS_HARD = 100;       // Levels 201 to 300.
    static constexpr int TOTAL_LEVELS_VERY_HARD = 100;  // Levels 301 to 400.
    static constexpr int TOTAL_LEVELS_IN_ORIGINAL_DB = 400;
    static constexpr int TOTAL_LEVELS = 8000;  // The least number of map levels.
    static constexpr int FIRST_LEVEL_EASY = 16;
    static constexpr int FIRST_LEVEL_NORMAL = 101;
    static constexpr int FIRST_LEVEL_HARD = 201;
    static constexpr int FIRST_LEVEL_VERY_HARD = 301;
    static constexpr int FIRST_LEVEL_MASTER = 401;  // From here on every map level is a master level.

    static_assert(TOTAL_LEVELS_VERY_EASY + TOTAL_LEVELS_EASY + TOTAL_LEVELS_NORMAL + TOTAL_LEVELS_HARD +
                      TOTAL_LEVELS_VERY_HARD ==
                  TOTAL_LEVELS_IN_ORIGINAL_DB);
    static_assert(FIRST_LEVEL_EASY == TOTAL_LEVELS_VERY_EASY + 1);
    static_assert(FIRST_LEVEL_MASTER == TOTAL_LEVELS_IN_ORIGINAL_DB + 1);
};
