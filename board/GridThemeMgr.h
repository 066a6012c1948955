// The grid's theme holder: class-wide copies of the active theme's grid colours, read by every cell. A
// colour whose alpha is 0 counts as not set. UI state only; the theme manager sets them from the active
// theme.
#pragma once

#include "engine/Component.h"
#include "engine/ui/Color.h"

class Theme;

class GridThemeMgr : public engine::Component {
  public:
    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

    static inline engine::Color gridCellLineColor = engine::Color::Clear();
    static inline engine::Color gridSectorLineColor = engine::Color::Clear();
    static inline engine::Color gridTextColor = engine::Color::Clear();
    static inline engine::Color gridTextColorReadOnly = engine::Color::Clear();
    static inline engine::Color gridTextColorSelected = engine::Color::Clear();
    static inline engine::Color gridTextColorHighlighted = engine::Color::Clear();
    static inline engine::Color gridTextColorHighlightedReadOnly = engine::Color::Clear();
    static inline engine::Color gridTextColorHighlightedUser = engine::Color::Clear();
    static inline engine::Color gridTextColorNote = engine::Color::Clear();
    static inline engine::Color gridBackgroundColor = engine::Color::Clear();
    static inline engine::Color gridBackgroundColorSecondary = engine::Color::Clear();
    static inline engine::Color gridBackgroundColorReadOnly = engine::Color::Clear();
    static inline engine::Color gridBackgroundColorSelected = engine::Color::Clear();
    static inline engine::Color gridBackgroundColorHighlighted = engine::Color::Clear();
    // Never unset: applyTheme fills in the theme's or the plain red and white.
    static inline engine::Color gridTextColorWrong = engine::Color::Red();
    static inline engine::Color gridBackgroundColorWrong = engine::Color::White();
    static inline engine::Color gridTextColorWrongSelected = engine::Color::White();
    static inline engine::Color gridBackgroundColorWrongSelected = engine::Color::Red();

    static bool IsSet(engine::Color c) { return c.a != 0.0f; }

    // Copies the theme's grid colours (the two highlighted ones of read-only and player digits fall back
    // to the highlighted colour when unset) and redraws the cells of the board.
    static void applyTheme(const Theme& theme);
};
