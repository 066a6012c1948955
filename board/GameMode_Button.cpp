// The way-of-play icon.
#include "board/GameMode_Button.h"

#include "core/GameModeMgr.h"
#include "engine/ui/Resources.h"

// Sets the icon's sprite from the play button's mode: the map picture for MAP, the classic one for
// any other mode.
void GameMode_Button::UpdateGameModeIcon() {
    engine::Image* icon = buttonIcon.Get();
    if (icon == nullptr)
        return;
    const bool map = GameModeMgr::GetPlayButtonMode() == GameModeMgr::Mode::MAP;
    icon->SetSprite(engine::Resources::LoadSprite(map ? SPRITE_MAP : SPRITE_CLASSIC));
}
