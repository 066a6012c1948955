// On a screen that shows ads: asks the facade for one interstitial load as soon as ads are ready, and
// offers a show that a control of the scene can be bound to. UI state only.
#pragma once

#include "engine/Component.h"

class GoogleAdsManager : public engine::Component {
  public:
    void ShowInterstitial();  // The facade's interstitial without a close callback.

    bool IsAdsLoadCalled() const { return adsLoadCalled; }

  protected:
    void Update() override;

  private:
    bool adsLoadCalled = false;
};
