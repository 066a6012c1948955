// Put on an overlay panel so that the map's smoke effects hide while it is open: announces the panel's
// opening when it is enabled and its closing when it is disabled (destroyed included). No state.
#pragma once

#include "engine/Component.h"

class HideMapFxWhileOpen : public engine::Component {
  protected:
    void OnEnable() override;
    void OnDisable() override;
};
