// Applying the board theme.
#include "board/ThemeMgr.h"

#include "board/Game_Events.h"
#include "board/GridThemeMgr.h"

void ThemeMgr::ApplyTheme(const Theme& theme) {
    activeTheme = theme;
    hasActiveTheme = true;
    GridThemeMgr::applyTheme(theme);
    Game_Events::On_Theme_Change_Method(activeTheme);
}
