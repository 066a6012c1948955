// The house interstitial as an ad provider's fallback when its own interstitial is not ready: asks the
// facade's panel for it, waits for the panel's close to run the caller's callback, and forgets a panel that
// went with its scene without closing. Both providers keep one; it works on the provider's own on-screen
// flag and pending close callback, which its network interstitial shares. Main thread only.
#pragma once

#include <functional>

#include "engine/Event.h"
#include "engine/Handle.h"

class IAdsProvider;
class InterstitialController;

class HouseInterstitialFallback {
  public:
    // onScreen and closedCallback are the provider's; runClosedCallback runs (and clears) the callback.
    HouseInterstitialFallback(bool& onScreen, std::function<void()>& closedCallback,
                              std::function<void()> runClosedCallback);
    HouseInterstitialFallback(const HouseInterstitialFallback&) = delete;
    HouseInterstitialFallback& operator=(const HouseInterstitialFallback&) = delete;

    // The one on screen is the house interstitial.
    bool IsPending() const { return pending_; }
    // When the house panel waited for has gone without closing, nobody is left to wait for it: the show
    // and its callback are dropped. True when that happened.
    bool ForgetIfPanelGone();
    // Asks for the house interstitial through the provider's OnShowTVRInterstitial; true (and the provider's
    // OnInterstitialShown raised) when a panel took the request: the callback then runs at its close. False
    // when there is no panel, or it did not open (notOpenedLog is logged): the callback is dropped.
    bool Show(IAdsProvider& provider, std::function<void()> onAdClosedCallback, const char* notOpenedLog);
    // Stops listening for the panel's close: the provider calls it when it goes.
    void Unsubscribe();

  private:
    void Subscribe(InterstitialController* controller);
    void HandleClosed();

    bool& onScreen_;
    std::function<void()>& closedCallback_;
    std::function<void()> runClosedCallback_;
    bool pending_ = false;
    engine::Handle<InterstitialController> controller_;
    engine::EventToken closedToken_;
};
