// The consent controller: holds the player's personalised-ads decision, the system's one consent switch.
// The decision's getter and the test build's consent overrides applied when it wakes; consent gathering
// comes with the ads.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Event.h"

class GoogleMobileAdsConsentController : public engine::Component {
  public:
    // The decision is stored, not only held for the process: a refusal forgotten at the next launch would
    // send the analytics of a player who said no until a consent check ran again.
    static constexpr const char* SP_PERSONALIZED_ADS = "kvx.asac_GMACC_0001";

    // Whether the player allowed personalised ads: read once from the stored decision (default true), then
    // from the cache. Static so that it answers before the component exists.
    static bool GetPersonalizedAds();

    // Raised when the consent form closes; the main menu listens while it is enabled.
    static inline engine::Event<> On_ConsentFormClosed{
        "GoogleMobileAdsConsentController.On_ConsentFormClosed"};

    static void ResetForTest() { _personalizedAds.reset(); }  // Forgets the cache, as a new launch does.

  protected:
    void Awake() override;  // Test build: the debug consent reset and geography.

  private:
    static inline std::optional<bool> _personalizedAds;
};
