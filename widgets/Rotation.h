// Turns its object's body at a steady speed. The engine has no physics, so the body's angle is the
// object's own rotation. Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"

class Rotation : public engine::Component {
  public:
    float rotationspeed = 0.0f;  // Degrees a second.

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Handle<engine::RectTransform> body;
};
