// The player's gem balance against the gem cap, counted to every change. Shows what the store holds: UI
// state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "widgets/NumberCounter.h"

class CoinViewer : public engine::Component {
  public:
    // Set in the scene.
    bool showMax = true;
    engine::Handle<engine::Slider> slider;  // Optional.
    engine::Handle<engine::Image> iconBackground;
    engine::Color backgroundColor = engine::Color::White();
    engine::Color fillColor = engine::Color::White();

    NumberCounter* Counter() const { return numberCounter.Get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    void ColourIcon(int gems);
    engine::Handle<NumberCounter> numberCounter;
};
