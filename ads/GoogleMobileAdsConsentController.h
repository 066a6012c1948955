// The consent controller: talks to the consent-management SDK, holds the regulation that applies and the
// personalised-ads decision (the system's one consent switch), and raises the two consent events. The
// decision is stored ("kvx.asac_GMACC_0001", default true) and rewritten by every decisive consent check,
// so a refusal holds from the first frame of the next launch; the regulation is run state. A persistent
// object: the first copy that wakes is kept. Main thread only; the SDK's answers arrive on it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

class GoogleMobileAdsConsentController : public engine::Component {
  public:
    enum class ConsentRegulation { NONE = 0, EU = 1, US = 2, BR = 3 };

    static constexpr const char* SP_PERSONALIZED_ADS = "kvx.asac_GMACC_0001";

    using ShowConsentPanel = engine::Event<>;
    using ConsentFormClosed = engine::Event<>;
    // Asks for the app's own consent panel. A request raised while nobody listens (the check often ends
    // in the splash) is kept until a ConsentMonitor takes it.
    static inline ShowConsentPanel On_ShowConsentPanel{
        "GoogleMobileAdsConsentController.On_ShowConsentPanel"};
    // Consent gathering has ended, whatever its outcome; the main menu listens while it is enabled.
    static inline ConsentFormClosed On_ConsentFormClosed{
        "GoogleMobileAdsConsentController.On_ConsentFormClosed"};

    static GoogleMobileAdsConsentController* Instance();  // The live copy, or null.

    static bool CanRequestAds();  // The consent SDK's verdict.
    // Whether the player allowed personalised ads: read once from the stored decision, then cached.
    static bool GetPersonalizedAds();
    static ConsentRegulation GetConsentRegulation();

    // Updates the consent information, shows the form when required, then reads the IAB strings;
    // onComplete gets nullopt on success or the SDK's error message; the error popup runs after it.
    static void GatherConsent(std::function<void(std::optional<std::string>)> onComplete);
    static void ShowPrivacyOptionsForm(std::function<void(std::optional<std::string>)> onComplete);
    static void checkConsentRegulations();
    static void UpdateErrorPopup(const std::optional<std::string>& message);

    static void ShowConsentPanel_Method();
    static void ConsentFormClosed_Method();
    // ConsentMonitor, when it starts listening: the request kept while nobody listened, once.
    static bool TakePendingConsentPanelRequest();

    static std::string RegulationName(ConsentRegulation regulation);
    static void ResetForTest();  // Forgets the cache, the regulation and a kept request, as a new launch.

  protected:
    void Awake() override;  // Persistent; the test build's debug consent reset and geography.

  private:
    static void SetPersonalizedAds(bool value);  // Stored at once.

    static inline engine::Handle<GoogleMobileAdsConsentController> _instance;
    static inline std::optional<bool> _personalizedAds;
    static inline ConsentRegulation _consentRegulation = ConsentRegulation::NONE;
    static inline bool s_consentPanelRequestPending = false;
};
