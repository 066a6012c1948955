// The theme picker of the board options: its items, in order, are the map level's theme, the random theme
// and the seven themes; it highlights the current choice and can scroll it into view. UI state only.
#pragma once

#include "board/ThemeMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/ScrollRect.h"

class ThemeSelectorMgr : public engine::Component {
  public:
    static constexpr int kItemCount = 2 + ThemeMgr::kThemeCount;

    // Set in the scene. The picker sits on the scroll view's content; its children are the items.
    engine::Color colorActive = engine::Color::White();
    engine::Color colorInactive = engine::Color::White();
    engine::Handle<engine::ScrollRect> scrollRect;

    ThemeMgr::ThemeMode activeThemeMode = ThemeMgr::ThemeMode::MAP;
    ThemeMgr::ThemeID activeThemeID = ThemeMgr::ThemeID::DEFAULT;

    // Highlights the theme manager's choice (nothing without one); with scrollToItem the content moves so
    // that the chosen item sits at the start of the view.
    void LoadActiveTheme(bool scrollToItem);
    int ActiveItem() const;  // The child that shows the choice, or -1.

  protected:
    void OnEnable() override { LoadActiveTheme(true); }
};
