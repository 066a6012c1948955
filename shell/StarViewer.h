// A star total against a maximum, counted up or down. Shows what its screen hands it: UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "widgets/NumberCounter.h"

class StarViewer : public engine::Component {
  public:
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Image> sliderFill, sliderBackground, iconBackground;
    engine::Color backgroundColor = engine::Color::White();
    engine::Color fillColor = engine::Color::White();

    void SetMax(int max);
    void SetStars(int stars);

  protected:
    void Awake() override;

  private:
    engine::Handle<NumberCounter> numberCounter;
};
