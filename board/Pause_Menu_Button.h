// The board's pause button: a click sound and the game paused, which stops the clock; the panel it opens is
// bound in the scene. No state.
#pragma once

#include "engine/Component.h"

class Pause_Menu_Button : public engine::Component {
  public:
    void OnClick();
};
