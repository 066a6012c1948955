// The house interstitial fallback: the request, the wait for the close, a panel that went or never opened.
#include "ads/HouseInterstitialFallback.h"

#include <utility>

#include "ads/IAdsProvider.h"
#include "ads/InterstitialController.h"
#include "core/Tavrin.h"
#include "engine/Object.h"

namespace {

// Whether the house panel is on screen. One that closed at once (a game it could not show) has been heard
// through its close event instead.
bool HousePanelOpened(const InterstitialController* house) {
    const engine::Object* panel = house != nullptr ? house->interstitialPanel.Get() : nullptr;
    return panel != nullptr && panel->ActiveInHierarchy();
}

}  // namespace

HouseInterstitialFallback::HouseInterstitialFallback(bool& onScreen, std::function<void()>& closedCallback,
                                                     std::function<void()> runClosedCallback)
    : onScreen_(onScreen),
      closedCallback_(closedCallback),
      runClosedCallback_(std::move(runClosedCallback)) {}

bool HouseInterstitialFallback::ForgetIfPanelGone() {
    if (!pending_ || controller_)
        return false;
    pending_ = onScreen_ = false;
    closedCallback_ = nullptr;
    Unsubscribe();
    return true;
}

bool HouseInterstitialFallback::Show(IAdsProvider& provider, std::function<void()> onAdClosedCallback,
                                     const char* notOpenedLog) {
    // Subscribed before the house interstitial is asked for, so that a panel closing at once is heard.
    InterstitialController* house = InterstitialController::FindActive();
    if (house != nullptr) {
        closedCallback_ = std::move(onAdClosedCallback);
        onScreen_ = pending_ = true;
        Subscribe(house);
    }
    const engine::Handle<InterstitialController> asked(house);
    provider.OnShowTVRInterstitial.Raise();
    if (house == nullptr)
        return false;
    if (pending_ && !HousePanelOpened(asked.Get())) {
        // Nobody heard the request (a panel that woke before the facade listens from its next frame): the
        // caller goes on now instead of waiting for a close that never comes.
        Tavrin::LogD(notOpenedLog);
        pending_ = onScreen_ = false;
        closedCallback_ = nullptr;
        Unsubscribe();
        return false;
    }
    provider.OnInterstitialShown.Raise();
    return true;
}

void HouseInterstitialFallback::Subscribe(InterstitialController* controller) {
    if (controller != nullptr && controller_.Get() == controller && closedToken_ != engine::EventToken{})
        return;
    Unsubscribe();
    if (controller == nullptr)
        return;
    controller_ = controller;
    closedToken_ = InterstitialController::OnTVRInterstitialClosed.Add([this] { HandleClosed(); }, this);
}

void HouseInterstitialFallback::Unsubscribe() {
    if (closedToken_ != engine::EventToken{})
        InterstitialController::OnTVRInterstitialClosed.Remove(closedToken_);
    closedToken_ = {};
    controller_.Reset();
}

void HouseInterstitialFallback::HandleClosed() {
    if (!pending_)
        return;  // A panel hidden at its start, or no house interstitial of ours on screen.
    pending_ = onScreen_ = false;
    Unsubscribe();  // Delivered.
    runClosedCallback_();
}
