// Following the active theme's accent colours.
#include "board/Theme_Tint.h"

#include "board/Game_Events.h"
#include "board/ThemeMgr.h"

void Theme_Tint::Apply(const Theme& theme) {
    // A colour left unset (alpha 0) keeps what the template drew.
    const auto paint = [](const auto& graphics, engine::Color colour) {
        if (colour.a <= 0.0f)
            return;
        for (const auto& handle : graphics) {
            if (auto* graphic = handle.Get())
                graphic->SetColor(colour);
        }
    };
    paint(backgrounds, theme.keypadBackgroundColorSelected);
    paint(icons, theme.keypadTextColorSelected);
    paint(texts, theme.keypadTextColorSelected);
    paint(keyBackgrounds, theme.keypadBackgroundColor);
    paint(keyTexts, theme.keypadTextColor);
}

void Theme_Tint::OnEnable() {
    Game_Events::On_Theme_Change.Add([this](const Theme& theme) { Apply(theme); }, this);
    if (ThemeMgr::Instance != nullptr)  // Without a manager the theme is not set up yet.
        Apply(ThemeMgr::activeTheme);
}

void Theme_Tint::OnDisable() {
    Game_Events::On_Theme_Change.RemoveOwner(this);
}
