// Stand-in for the phone's consent-management SDK: the consent status and whether privacy options are
// required come from settings ("consent.status": unknown, notRequired, required or obtained, default
// notRequired; "consent.privacyOptionsRequired": true or false, default false) until the app changes them
// in this run. Forms are "shown" by being counted; a shown consent form obtains the consent. Main thread
// only.
#pragma once

namespace platform {

class ConsentSdk {
  public:
    enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
    enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

    static ConsentStatus GetConsentStatus();
    static bool IsPrivacyOptionsRequired();
    // Forgets the consent information: the status reads Unknown until consent is gathered again.
    static void Reset();
    // Updates the consent information and shows the consent form when consent is required (or unknown);
    // true when the form was shown, after which the status is Obtained.
    static bool GatherConsent();
    static void ShowPrivacyOptionsForm();
    static void SetDebugGeography(DebugGeography geography);
    static DebugGeography GetDebugGeography();

    struct Record {
        int resets = 0;
        int gathers = 0;
        int consentFormsShown = 0;
        int privacyOptionsFormsShown = 0;
    };
    static const Record& RecordForTest();
    static void ResetForTest();
};

}  // namespace platform
