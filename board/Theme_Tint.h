// Tints the board screen's buttons (top bar, auto-complete, status-bar recovery) with the active theme's
// key colours, so they belong to every theme instead of keeping the menu's blue. UI state only.
#pragma once

#include <vector>

#include "board/Theme.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Theme_Tint : public engine::Component {
  public:
    // Set in the scene.
    std::vector<engine::Handle<engine::Image>> backgrounds;  // Take the selected key's colour.
    std::vector<engine::Handle<engine::Image>> icons;        // Take the selected key's text colour.
    std::vector<engine::Handle<engine::Text>> texts;         // Labels on those backgrounds: the same.
    // Buttons drawn like the keypad's keys (the status bar's recovery buttons), whose icons and accents are
    // made for the keys' colours: the key's colour and its text colour.
    std::vector<engine::Handle<engine::Image>> keyBackgrounds;
    std::vector<engine::Handle<engine::Text>> keyTexts;

    void Apply(const Theme& theme);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
