// Following the active theme's accent colours.
#include "board/Theme_Tint.h"

#include "board/Game_Events.h"
#include "board/ThemeMgr.h"

void Theme_Tint::Apply(const Theme& theme) {
    // A colour left unset (alpha 0) keeps what the template drew.
    const auto paint = [](const std::vector<engine::Handle<engine::Image>>& images, engine::Color colour) {
        if (colour.a <= 0.0f)
            return;
        for (const auto& handle : images) {
            if (engine::Image* image = handle.Get())
                image->SetColor(colour);
        }
    };
    paint(backgrounds, theme.keypadBackgroundColorSelected);
    paint(icons, theme.keypadTextColorSelected);
}

void Theme_Tint::OnEnable() {
    Game_Events::On_Theme_Change.Add([this](const Theme& theme) { Apply(theme); }, this);
    if (ThemeMgr::Instance != nullptr)  // Without a manager the theme is not set up yet.
        Apply(ThemeMgr::activeTheme);
}

void Theme_Tint::OnDisable() {
    Game_Events::On_Theme_Change.RemoveOwner(this);
}
