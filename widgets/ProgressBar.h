// A bar that fills an image between two bounds; the owning screen sets its numbers. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"

class ProgressBar : public engine::Component {
  public:
    int minimum = 0;
    int maximum = 100;
    int current = 0;
    engine::Handle<engine::Image> mask;  // Its fill amount shows the progress.
    engine::Handle<engine::Image> fill;  // The bar's own picture, painted in color when it starts.
    engine::Color color = engine::Color::White();

  protected:
    void Start() override;
    void Update() override;
};
