// The board theme in use: the class-wide active theme the themed controls read when they are enabled, and
// the one way it changes (which also tells every themed control and the grid). UI state; the choice of
// theme is a player setting kept by the theme picker.
#pragma once

#include "board/Theme.h"

class ThemeMgr {
  public:
    enum class ThemeID { DEFAULT = 0, VALLEY = 1, DESERT = 2, SNOW = 3, WATER = 4, VOLCANO = 5, DARK = 6 };
    enum class ThemeMode { MAP = 0, RANDOM = 1, FIXED = 2 };

    static inline Theme activeTheme;
    static bool HasActiveTheme() { return hasActiveTheme; }
    // Makes theme the active one, copies its grid colours to the grid and raises On_Theme_Change.
    static void ApplyTheme(const Theme& theme);
    static void ClearForTest() { hasActiveTheme = false; }

  private:
    static inline bool hasActiveTheme = false;
};
