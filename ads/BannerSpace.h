// The room reserved for the banner at the bottom of a screen: hidden when banners are off, and made
// shorter by the screen's unsafe strip when it starts. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class Safe_Area;

class BannerSpace : public engine::Component {
  public:
    engine::Handle<Safe_Area> safeArea;  // The screen's safe-area fitter, set in the scene.

  protected:
    void Start() override;
};
