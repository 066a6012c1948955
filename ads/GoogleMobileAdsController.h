// The ad network's controller: consent gathering and the privacy-options form through the consent SDK,
// and the SDK's ad inspector. What stands so far is what the menu's panels and the debug panel call; the
// ad loading comes with the ads. Holds no state of its own.
#pragma once

#include "engine/Component.h"

class GoogleMobileAdsController : public engine::Component {
  public:
    // The live controller in the loaded scenes, or null.
    static GoogleMobileAdsController* Instance();

    // Gathers consent again, with the consent form when it is required; a closed form raises
    // GoogleMobileAdsConsentController::On_ConsentFormClosed.
    static void InitializeGoogleMobileAdsConsent();
    // Shows the privacy-options form, then gathers consent again.
    static void OpenPrivacyOptions();

    void OpenAdInspector();
};
