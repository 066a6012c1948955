// The consent SDK stand-in: status from settings, changed by resets and gathered consent.
#include "platform/ConsentSdk.h"

#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace platform {
namespace {

struct State {
    std::optional<ConsentSdk::ConsentStatus> status;  // Set once the app changed it in this run.
    ConsentSdk::DebugGeography geography = ConsentSdk::DebugGeography::Disabled;
    ConsentSdk::Record record;
};

State& S() {
    static State state;
    return state;
}

ConsentSdk::ConsentStatus StatusFromSettings() {
    const std::string value = Settings::GetString("consent.status", "notRequired");
    if (value == "unknown")
        return ConsentSdk::ConsentStatus::Unknown;
    if (value == "required")
        return ConsentSdk::ConsentStatus::Required;
    if (value == "obtained")
        return ConsentSdk::ConsentStatus::Obtained;
    return ConsentSdk::ConsentStatus::NotRequired;
}

}  // namespace

ConsentSdk::ConsentStatus ConsentSdk::GetConsentStatus() {
    return S().status.value_or(StatusFromSettings());
}

bool ConsentSdk::IsPrivacyOptionsRequired() {
    return Settings::GetString("consent.privacyOptionsRequired", "false") == "true";
}

void ConsentSdk::Reset() {
    S().status = ConsentStatus::Unknown;
    ++S().record.resets;
    Log::Write(LogLevel::Debug, "ConsentSdk: consent information reset");
}

bool ConsentSdk::GatherConsent() {
    ++S().record.gathers;
    const ConsentStatus status = GetConsentStatus();
    if (status != ConsentStatus::Required && status != ConsentStatus::Unknown)
        return false;
    ++S().record.consentFormsShown;
    S().status = ConsentStatus::Obtained;
    Log::Write(LogLevel::Debug, "ConsentSdk: consent form shown");
    return true;
}

void ConsentSdk::ShowPrivacyOptionsForm() {
    ++S().record.privacyOptionsFormsShown;
    Log::Write(LogLevel::Debug, "ConsentSdk: privacy options form shown");
}

void ConsentSdk::SetDebugGeography(DebugGeography geography) {
    S().geography = geography;
}

ConsentSdk::DebugGeography ConsentSdk::GetDebugGeography() {
    return S().geography;
}

const ConsentSdk::Record& ConsentSdk::RecordForTest() {
    return S().record;
}

void ConsentSdk::ResetForTest() {
    S() = State{};
}

}  // namespace platform
