// The grid colours taken from a theme.
#include "board/GridThemeMgr.h"

#include "board/GridCell_Layout.h"
#include "board/Grid_Layout.h"
#include "board/Theme.h"
#include "core/RunState.h"
#include "engine/Object.h"

// Copies a theme's grid colours into the class-wide fields that the cells draw from, then repaints
// the board if one is found. All the fields are written before any cell is told to apply the
// theme, so no cell repaints from a mix of old and new colours. Resetting puts the theme colours
// back to clear, and that reset is registered with the run state when the program loads.
void GridThemeMgr::applyTheme(const Theme& t) {
    gridCellLineColor = t.gridCellLineColor;
    gridSectorLineColor = t.gridSectorLineColor;
    gridTextColor = t.gridTextColor;
    gridTextColorReadOnly = t.gridTextColorReadOnly;
    gridTextColorSelected = t.gridTextColorSelected;
    gridTextColorHighlighted = t.gridTextColorHighlighted;
    // Alpha 0 means the theme left this out, so the general highlighted colour stands in; if that
    // has alpha 0 too, the field stays unset.
    gridTextColorHighlightedReadOnly = t.gridTextColorHighlightedReadOnly.a > 0.0f
                                           ? t.gridTextColorHighlightedReadOnly
                                           : t.gridTextColorHighlighted;
    gridTextColorHighlightedUser =
        t.gridTextColorHighlightedUser.a > 0.0f ? t.gridTextColorHighlightedUser : t.gridTextColorHighlighted;
    gridTextColorNote = t.gridTextColorNote;
    gridBackgroundColor = t.gridBackgroundColor;
    gridBackgroundColorSecondary = t.gridBackgroundColorSecondary;
    gridBackgroundColorReadOnly = t.gridBackgroundColorReadOnly;
    gridBackgroundColorSelected = t.gridBackgroundColorSelected;
    gridBackgroundColorHighlighted = t.gridBackgroundColorHighlighted;
    // Only alpha decides: a wrong-digit colour with alpha 0 becomes the plain one, while alpha 0.5
    // is kept as it is, without blending.
    const auto orElse = [](engine::Color c, engine::Color fallback) { return c.a > 0.0f ? c : fallback; };
    gridTextColorWrong = orElse(t.gridTextColorWrong, engine::Color::Red());
    gridBackgroundColorWrong = orElse(t.gridBackgroundColorWrong, engine::Color::White());
    gridTextColorWrongSelected = orElse(t.gridTextColorWrongSelected, engine::Color::White());
    gridBackgroundColorWrongSelected = orElse(t.gridBackgroundColorWrongSelected, engine::Color::Red());
    Grid_Layout* grid = engine::FindObjectOfType<Grid_Layout>();
    // With no board found, the stored colours still remain for cells that read them later.
    if (grid == nullptr)
        return;
    // The board's own background takes the sector line colour, not gridBackgroundColor.
    grid->SetBackgroundColor(gridSectorLineColor);
    for (GridCell_Layout* cell : grid->GetObject()->GetComponentsInChildren<GridCell_Layout>(true))
        cell->ApplyTheme();
}

// Clear has alpha 0, so IsSet returns false for these fields until the next applyTheme.
void GridThemeMgr::ResetForTest() {
    gridCellLineColor = engine::Color::Clear();
    gridSectorLineColor = engine::Color::Clear();
    gridTextColor = engine::Color::Clear();
    gridTextColorReadOnly = engine::Color::Clear();
    gridTextColorSelected = engine::Color::Clear();
    gridTextColorHighlighted = engine::Color::Clear();
    gridTextColorHighlightedReadOnly = engine::Color::Clear();
    gridTextColorHighlightedUser = engine::Color::Clear();
    gridTextColorNote = engine::Color::Clear();
    gridBackgroundColor = engine::Color::Clear();
    gridBackgroundColorSecondary = engine::Color::Clear();
    gridBackgroundColorReadOnly = engine::Color::Clear();
    gridBackgroundColorSelected = engine::Color::Clear();
    gridBackgroundColorHighlighted = engine::Color::Clear();
}

namespace {
// The constant exists for its initialiser, which makes the registration run during static
// initialisation.
const bool kRunStateRegistered = RunState::Register(&GridThemeMgr::ResetForTest);
}  // namespace
