// Keeps its object visible only in prerelease builds (markers and tools for testers). No state.
#pragma once

#include "engine/Component.h"

class BetaOnlyObject : public engine::Component {
  protected:
    void Awake() override;
};
