// The board screen's seven themes and the background gradients that go with them.
#pragma once

#include <array>

#include "board/Theme.h"
#include "board/ThemeMgr.h"
#include "widgets/Gradient_Holder.h"

namespace gameplay_themes {

// Indexed by ThemeMgr::ThemeID; DEFAULT is the board's original look.
std::array<Theme, ThemeMgr::kThemeCount> BuildThemes();
// One gradient per theme, in ThemeMgr::ThemeID order: a tint over the screen's background from its top
// (time 0) to its bottom (time 1).
Gradient_Holder BuildBackgroundGradients();

}  // namespace gameplay_themes
