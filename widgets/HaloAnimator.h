// A halo that turns and breathes around its start scale. Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vector3.h"

class HaloAnimator : public engine::Component {
  public:
    float rotationSpeed = 20.0f;  // Degrees a second.
    float minScale = 0.9f;
    float maxScale = 1.1f;
    float scaleSpeed = 2.0f;

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Handle<engine::RectTransform> rect;
    engine::Vector3 initialScale{1.0f, 1.0f, 1.0f};
};
