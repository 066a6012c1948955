// The board's exit button: back to the screen the way of play came from. No state.
#pragma once

#include "core/GameModeMgr.h"
#include "core/MyScenes.h"
#include "engine/Component.h"

class GamePlayExit : public engine::Component {
  public:
    void Exit_OnClick();

    static MyScenes GetExitScene(GameModeMgr::Mode mode);  // SPLASH for a mode outside the five.
};
