// Tints the board screen's top-bar buttons with the active theme's accent, so they belong to every theme
// instead of keeping the menu's blue. UI state only.
#pragma once

#include <vector>

#include "board/Theme.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

class Theme_Tint : public engine::Component {
  public:
    // Set in the scene.
    std::vector<engine::Handle<engine::Image>> backgrounds;  // Take the selected key's colour.
    std::vector<engine::Handle<engine::Image>> icons;        // Take the selected key's text colour.

    void Apply(const Theme& theme);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
