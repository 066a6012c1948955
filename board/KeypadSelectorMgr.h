// The keypad layout picker of the board options: one item per layout in KeypadMgr::KeypadID order, each with
// a small keypad on a background that takes the theme's keypad colour. It highlights the stored layout and
// can scroll it into view. UI state only; the layout itself is stored by KeypadMgr.
#pragma once

#include <optional>
#include <vector>

#include "board/Theme.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

class KeypadSelectorMgr : public engine::Component {
  public:
    // Set in the scene. The picker sits on the scroll view's content; its children are the items.
    engine::Color colorActive = engine::Color::White();
    engine::Color colorInactive = engine::Color::White();
    std::vector<engine::Handle<engine::Image>> keypadBackgroundImages;  // The previews' backgrounds.
    engine::Handle<engine::ScrollRect> scrollRect;

    int activeKeypad = 0;
    std::optional<Theme> activeTheme;

    void LoadActiveKeypad(bool scrollToItem);
    void On_Theme_Change(const Theme& theme);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
