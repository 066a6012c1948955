// The consent SDK stand-in: answers from settings, the IAB keys written into the default shared
// preferences, completions through the main-thread queue.
#include "platform/ConsentSdk.h"

#include <string>
#include <utility>

#include "platform/AndroidBridge.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Settings.h"

namespace platform {
namespace {

// The SDK's own memory of an obtained consent, beside the IAB keys as on the phone.
constexpr const char* kStoredStatusKey = "pexla_consent_sim_status";

// What this run knows, beside the settings and the stored preferences. An empty status means
// nothing has been decided yet and differs from Unknown, which a reset sets on purpose.
struct State {
    std::optional<ConsentSdk::ConsentStatus> status;  // Set once this run updated, showed a form or reset.
    ConsentSdk::DebugGeography geography = ConsentSdk::DebugGeography::Disabled;
    ConsentSdk::Record record;
    bool forgotten = false;  // A reset in this run dropped the consent the settings say was obtained.
};

State& S() {
    static State state;
    return state;
}

// An empty setting counts as unset, so callers fall back to their own default.
std::optional<std::string> SettingText(const std::string& key) {
    std::string value = Settings::GetString(key, "");
    if (value.empty())
        return std::nullopt;
    return value;
}

// Missing preferences or a failed read count as no stored consent, so the status can fall back to
// Required instead of an error reaching the caller.
bool StoredObtained() {
    const auto prefs = AndroidBridge::DefaultSharedPreferences();
    if (!prefs)
        return false;
    try {
        return prefs->GetString(kStoredStatusKey).value_or("") == "obtained";
    } catch (...) {
        return false;
    }
}

// Values it does not recognise answer NotRequired. With the setting "obtained", a reset erases the
// stored key and sets forgotten, so the answer becomes Required; a form then writes the key again
// and the answer is Obtained, although forgotten stays set.
ConsentSdk::ConsentStatus StatusFromSettings() {
    const std::string value = Settings::GetString("consent.status", "notRequired");
    if (value == "unknown")
        return ConsentSdk::ConsentStatus::Unknown;
    if (value != "required" && value != "obtained")
        return ConsentSdk::ConsentStatus::NotRequired;
    // Both mean a region where consent is needed; a consent given once holds until a reset forgets it.
    if (StoredObtained() || (value == "obtained" && !S().forgotten))
        return ConsentSdk::ConsentStatus::Obtained;
    return ConsentSdk::ConsentStatus::Required;
}

bool Accepts() {
    // Anything but "reject" counts as acceptance.
    return Settings::GetString("consent.formAnswer", "accept") != "reject";
}

// One character for each purpose and vendor, "1" for yes and "0" for no. The status is stored as
// obtained after a refusal too: it means that the player answered, not that they agreed.
void WriteTcfAnswer() {
    const bool accept = Accepts();
    const std::string purposes(10, accept ? '1' : '0');
    const std::string vendors(800, accept ? '1' : '0');
    AndroidBridge::WriteDefaultSharedPreferenceStrings({
        {ConsentSdk::IAB_PURPOSE_CONSENTS, SettingText("consent.purposeConsents").value_or(purposes)},
        {ConsentSdk::IAB_PURPOSE_LEGITIMATE_INTERESTS,
         SettingText("consent.purposeLegitimateInterests").value_or(purposes)},
        {ConsentSdk::IAB_VENDOR_CONSENTS, SettingText("consent.vendorConsents").value_or(vendors)},
        {kStoredStatusKey, std::string("obtained")},
    });
}

void WriteGppAnswer() {
    const std::string answer = Accepts() ? ConsentSdk::GPP_ACCEPTED : ConsentSdk::GPP_REFUSED;
    AndroidBridge::WriteDefaultSharedPreferenceStrings(
        {{ConsentSdk::IAB_GPP_STRING, SettingText("consent.gppString").value_or(answer)}});
}

void Complete(const ConsentSdk::Completion& onDone, std::optional<std::string> error) {
    // The callback is copied into the task because the caller's reference may be gone when the
    // task runs. An empty callback is allowed.
    MainThreadQueue::Post([onDone, error = std::move(error)] {
        if (onDone)
            onDone(error);
    });
}

}  // namespace

void ConsentSdk::Update(const RequestParameters& parameters, Completion onDone) {
    ++S().record.gathers;
    S().record.lastRequest = parameters;
    // A failed update still counts in the record but leaves the status and the stored keys as they
    // were.
    if (auto error = SettingText("consent.updateError")) {
        Complete(onDone, *error);
        return;
    }
    S().status = StatusFromSettings();
    if (auto gpp = SettingText("consent.gppString"))
        AndroidBridge::WriteDefaultSharedPreferenceStrings({{IAB_GPP_STRING, *gpp}});
    Complete(onDone, std::nullopt);
}

ConsentSdk::ConsentStatus ConsentSdk::GetConsentStatus() {
    // Once set, the status hides later changes to the setting until the next successful update.
    // Before that, it is worked out from the settings on each call.
    return S().status.value_or(StatusFromSettings());
}

ConsentSdk::PrivacyOptionsRequirementStatus ConsentSdk::GetPrivacyOptionsRequirementStatus() {
    return IsPrivacyOptionsRequired() ? PrivacyOptionsRequirementStatus::Required
                                      : PrivacyOptionsRequirementStatus::NotRequired;
}

bool ConsentSdk::IsPrivacyOptionsRequired() {
    return Settings::GetString("consent.privacyOptionsRequired", "false") == "true";
}

bool ConsentSdk::CanRequestAds() {
    const ConsentStatus status = GetConsentStatus();
    // Unknown blocks ads just as Required does, so after a reset an update has to succeed or a
    // privacy options form be answered first.
    return status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

void ConsentSdk::LoadAndShowConsentFormIfRequired(Completion onDone) {
    // Checked before the form error, so a failing form matters only where one is needed. Unknown
    // also completes here without an error, which is why Update has to come before this call after
    // a reset.
    if (GetConsentStatus() != ConsentStatus::Required) {
        Complete(onDone, std::nullopt);
        return;
    }
    if (auto error = SettingText("consent.formError")) {
        Complete(onDone, *error);
        return;
    }
    ++S().record.consentFormsShown;
    WriteTcfAnswer();
    S().status = ConsentStatus::Obtained;
    Log::Write(LogLevel::Debug, "ConsentSdk: consent form shown");
    Complete(onDone, std::nullopt);
}

void ConsentSdk::ShowPrivacyOptionsForm(Completion onDone) {
    if (auto error = SettingText("consent.formError")) {
        Complete(onDone, *error);
        return;
    }
    ++S().record.privacyOptionsFormsShown;
    // The status picks the kind of answer: where consent applies, the form rewrites the purpose
    // and vendor texts; otherwise it writes only the GPP text and leaves the status alone.
    const ConsentStatus status = GetConsentStatus();
    if (status == ConsentStatus::Required || status == ConsentStatus::Obtained) {
        WriteTcfAnswer();
        S().status = ConsentStatus::Obtained;
    } else {
        WriteGppAnswer();
    }
    Log::Write(LogLevel::Debug, "ConsentSdk: privacy options form shown");
    Complete(onDone, std::nullopt);
}

void ConsentSdk::Reset() {
    // Set to Unknown rather than emptied: an empty status would be answered from the settings at
    // once.
    S().status = ConsentStatus::Unknown;
    // Without this, a setting of "obtained" would bring the consent back at the next update.
    S().forgotten = true;
    ++S().record.resets;
    AndroidBridge::WriteDefaultSharedPreferenceStrings({{IAB_PURPOSE_CONSENTS, std::nullopt},
                                                        {IAB_PURPOSE_LEGITIMATE_INTERESTS, std::nullopt},
                                                        {IAB_VENDOR_CONSENTS, std::nullopt},
                                                        {IAB_GPP_STRING, std::nullopt},
                                                        {kStoredStatusKey, std::nullopt}});
    Log::Write(LogLevel::Debug, "ConsentSdk: consent information reset");
}

void ConsentSdk::SetDebugGeography(DebugGeography geography) {
    S().geography = geography;
}

ConsentSdk::DebugGeography ConsentSdk::GetDebugGeography() {
    return S().geography;
}

// A reference to the live record: later calls show through it, and ResetForTest clears it in
// place.
const ConsentSdk::Record& ConsentSdk::RecordForTest() {
    return S().record;
}

// Clears only this run's memory. The stored preferences stay, so a consent obtained earlier can
// still be found there, as after a new launch.
void ConsentSdk::ResetForTest() {
    S() = State{};
}

}  // namespace platform
