// Lets an animation's last frame switch its controller off, so it no longer holds the object's values.
#pragma once

#include "engine/Component.h"

class AnimatorHelper : public engine::Component {
  public:
    void DisableAnimator();
};
