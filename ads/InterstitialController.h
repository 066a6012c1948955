// The house interstitial, as far as the ad providers need it: the component whose presence in the loaded
// scenes lets a provider answer an interstitial with the house panel, and the event raised each time the
// panel is hidden. The panel itself (a game of the catalogue, the countdown, the buttons) comes with the
// house ads. A scene component; UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

class InterstitialController : public engine::Component {
  public:
    // Raised each time the panel is hidden, also once when the component starts.
    static inline engine::Event<> OnTVRInterstitialClosed{"InterstitialController.OnTVRInterstitialClosed"};

    void Show();  // The handler of the facade's request.
    void Hide();  // Hides the panel and raises OnTVRInterstitialClosed.

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
