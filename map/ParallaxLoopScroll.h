// Two copies of a cloud picture drifting sideways in an endless loop: the one that leaves on one side is
// put back behind the other. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"

class ParallaxLoopScroll : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::RectTransform> imageA;
    engine::Handle<engine::RectTransform> imageB;
    float scrollSpeed = 30.0f;  // Units a second; negative drifts left.

    float ImageWidth() const { return imageWidth; }

  protected:
    void Start() override;
    void Update() override;

  private:
    float imageWidth = 0.0f;  // Of image A.
};
