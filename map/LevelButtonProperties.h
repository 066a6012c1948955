// The themed look of one level button: the theme the board takes when its level is played, the common
// base sprite, the overlay of the five map biomes and the snow base. UI state set by the page binding.
#pragma once

#include <array>

#include "board/ThemeMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

class LevelButtonProperties : public engine::Component {
  public:
    static constexpr std::size_t BIOME_COUNT = 5;  // VALLEY, DESERT, SNOW, WATER, VOLCANO.

    ThemeMgr::ThemeID buttonThemeID = ThemeMgr::ThemeID::VALLEY;

    // Set in the scene.
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> topLayer;
    std::array<engine::Sprite, BIOME_COUNT> biomeTop;  // In the order of the biome themes.
    engine::Sprite commonBase;
    engine::SpriteState commonBaseSpriteState;
    engine::Sprite snowBase;
    engine::SpriteState snowBaseSpriteState;

    int GetThemeID() const { return static_cast<int>(buttonThemeID); }
    void SetThemeID(int themeID);  // Stores, then applies.
    void SetThemeID(ThemeMgr::ThemeID themeID);
    void ApplyTheme();

  protected:
    void Awake() override { ApplyTheme(); }

  private:
    void SetBase(const engine::Sprite& sprite, const engine::SpriteState& states);
};
