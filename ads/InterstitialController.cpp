// The house interstitial's show request and close event.
#include "ads/InterstitialController.h"

#include "ads/AdsSetup.h"

void InterstitialController::OnEnable() {
    if (AdsSetup* ads = AdsSetup::Existing()) {
        ads->OnShowTVRInterstitial.RemoveOwner(this);
        ads->OnShowTVRInterstitial.Add([this] { Show(); }, this);
    }
}

void InterstitialController::OnDisable() {
    if (AdsSetup* ads = AdsSetup::Existing())
        ads->OnShowTVRInterstitial.RemoveOwner(this);
}

void InterstitialController::Start() {
    Hide();
}

void InterstitialController::Show() {
    // The panel's content comes with the house ads; until then it stays on screen until Hide.
}

void InterstitialController::Hide() {
    OnTVRInterstitialClosed.Raise();
}
