// A spinner: turns its picture steadily while the picture is shown. Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class LoadingCircle : public engine::Component {
  public:
    float rotateSpeed = -200.0f;  // Degrees a second; negative turns clockwise.

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Handle<engine::RectTransform> rectComponent;
    engine::Handle<engine::Image> imageComponent;
};
