// A level button's theme.
#include "map/LevelButtonProperties.h"

// Builds a level button's look in layers: ApplyTheme sets the common base, then the biome's
// overlay, and for snow replaces the base through the same SetBase. The int overload only casts;
// the enum one stores the theme before applying it.
void LevelButtonProperties::SetThemeID(int themeID) {
    SetThemeID(static_cast<ThemeMgr::ThemeID>(themeID));
}

void LevelButtonProperties::SetThemeID(ThemeMgr::ThemeID themeID) {
    buttonThemeID = themeID;
    ApplyTheme();
}

void LevelButtonProperties::SetBase(const engine::Sprite& sprite, const engine::SpriteState& states) {
    engine::Button* b = button.Get();
    if (b == nullptr)
        return;
    if (auto* image = b->GetComponent<engine::Image>())
        image->SetSprite(sprite);
    b->SetSprites(states);
}

void LevelButtonProperties::ApplyTheme() {
    using ThemeID = ThemeMgr::ThemeID;
    // Comes first so that a button that showed the snow base gets the common one back.
    if (commonBase)
        SetBase(commonBase, commonBaseSpriteState);
    const int theme = static_cast<int>(buttonThemeID);
    if (theme < static_cast<int>(ThemeID::VALLEY) || theme > static_cast<int>(ThemeID::VOLCANO))
        return;  // DEFAULT, DARK: the base only; the overlay keeps what it showed.
    const engine::Sprite& overlay =
        biomeTop[static_cast<std::size_t>(theme - static_cast<int>(ThemeID::VALLEY))];
    if (overlay) {
        if (engine::Image* top = topLayer.Get()) {
            top->SetSprite(overlay);
            top->SetEnabled(true);
        }
    }
    // Must follow the common base, which would otherwise overwrite it.
    if (buttonThemeID == ThemeID::SNOW && snowBase)
        SetBase(snowBase, snowBaseSpriteState);
}
