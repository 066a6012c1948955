// A yes/no dialog: its answer goes out on the game events' hub. Holds no state.
#pragma once

#include "engine/Component.h"

class ConfirmationPanel : public engine::Component {
  public:
    void Button_OnClick(bool result);  // Bound to yes (true) and no (false).
};
