// Stand-in for the phone's consent-management SDK: consent information update, consent status,
// privacy-options requirement, can-request-ads, the consent form shown when required, the privacy-options
// form and reset. Like the real one it writes the IAB keys ("IABTCF_PurposeConsents",
// "IABTCF_PurposeLegitimateInterests", "IABTCF_VendorConsents", "IABGPP_HDR_GppString") into the default
// shared preferences (AndroidBridge), and remembers an obtained consent there for later launches.
// Every completion arrives through the main-thread queue.
//
// Settings, read at each call:
//   "consent.status"                 what an update answers: unknown, notRequired (default), required or
//                                    obtained; a consent obtained on a form (in this or an earlier launch)
//                                    answers obtained where the setting says required, and after a reset
//                                    obtained answers required until a form obtains it again
//   "consent.privacyOptionsRequired" "true" or "false" (default)
//   "consent.updateError"            when set, every update fails with this text (an offline launch)
//   "consent.formError"              when set, the forms fail with this text and write nothing
//   "consent.formAnswer"             what the player answers on a form: "accept" (default) or "reject"
//   "consent.purposeConsents", "consent.purposeLegitimateInterests", "consent.vendorConsents"
//                                    when set, what the consent form writes in place of the answer's texts
//   "consent.gppString"              when set, written by every update and by the privacy-options form
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ConsentSdk {
  public:
    enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
    enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };
    enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

    static constexpr const char* IAB_PURPOSE_CONSENTS = "IABTCF_PurposeConsents";
    static constexpr const char* IAB_PURPOSE_LEGITIMATE_INTERESTS = "IABTCF_PurposeLegitimateInterests";
    static constexpr const char* IAB_VENDOR_CONSENTS = "IABTCF_VendorConsents";
    static constexpr const char* IAB_GPP_STRING = "IABGPP_HDR_GppString";
    // What the privacy-options form writes in the US for an acceptance and for a refusal.
    static constexpr const char* GPP_ACCEPTED = "DBABL~BVQqAAAAAg";
    static constexpr const char* GPP_REFUSED = "DBABL~BVQVAAAAAg";

    struct RequestParameters {
        bool tagForUnderAgeOfConsent = false;
        DebugGeography debugGeography = DebugGeography::Disabled;
        std::vector<std::string> testDeviceHashedIds;  // Kept, never logged.
    };
    // Gets the error's message, or nullopt on success.
    using Completion = std::function<void(std::optional<std::string> error)>;

    static void Update(const RequestParameters& parameters, Completion onDone);
    static ConsentStatus GetConsentStatus();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
    static bool IsPrivacyOptionsRequired();
    // Ads may be requested: consent is not required or has been obtained.
    static bool CanRequestAds();
    // Shows the consent form when the status is required (afterwards obtained); onDone when it is
    // dismissed, or at once when no form was needed.
    static void LoadAndShowConsentFormIfRequired(Completion onDone);
    static void ShowPrivacyOptionsForm(Completion onDone);
    // Forgets the consent information and the IAB keys: the status reads unknown until the next update.
    static void Reset();
    static void SetDebugGeography(DebugGeography geography);
    static DebugGeography GetDebugGeography();

    struct Record {
        int resets = 0;
        int gathers = 0;  // Updates asked.
        int consentFormsShown = 0;
        int privacyOptionsFormsShown = 0;
        RequestParameters lastRequest;
    };
    static const Record& RecordForTest();
    static void ResetForTest();
};

}  // namespace platform
