// The main menu's way-of-play icon: the map or the classic picture, after the play button's mode. Holds UI
// state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

class GameMode_Button : public engine::Component {
  public:
    static constexpr const char* SPRITE_MAP = "Sprites/buttons/map";
    static constexpr const char* SPRITE_CLASSIC = "Sprites/buttons/classic";

    void UpdateGameModeIcon();  // When it starts and after the game-mode panel's choice.

    engine::Handle<engine::Image> buttonIcon;

  protected:
    void Start() override { UpdateGameModeIcon(); }
};
