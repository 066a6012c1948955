// The quit button: ends the app. No state.
#pragma once

#include "engine/Component.h"

class Exit : public engine::Component {
  public:
    void Exit_Game();
};
