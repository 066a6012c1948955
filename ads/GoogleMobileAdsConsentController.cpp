// Consent gathering through the consent SDK, the regulation and the personalised-ads decision.
#include "ads/GoogleMobileAdsConsentController.h"

#include "ads/ConsentPanelMgr.h"
#include "ads/GoogleMobileAdsController.h"
#include "ads/IABController.h"
#include "core/DebugMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "platform/ConsentSdk.h"

using Sdk = platform::ConsentSdk;

// Turns the consent SDK's answers into a regulation and a stored personalised-ads flag.
// GatherConsent chains SDK callbacks: it updates the consent information, shows a form if ads
// cannot be requested yet, and lets checkConsentRegulations combine the SDK's status with the IAB
// strings before the caller hears the outcome. The state is static, so the static methods need no
// live component; Awake keeps a single copy and applies the debug settings. Requests for the app's
// own panel leave here as events, or wait in a flag while nobody listens.
GoogleMobileAdsConsentController* GoogleMobileAdsConsentController::Instance() {
    return _instance.Get();
}

void GoogleMobileAdsConsentController::Awake() {
    GoogleMobileAdsConsentController* live = _instance.Get();
    // A second copy destroys its own object and leaves before the debug reset below, so waking it
    // does not wipe consent again in the middle of a run.
    if (live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(GetObject());
    if (!Tavrin::TEST_MODE)
        return;
    Sdk::SetDebugGeography(DebugMgr::CONSENT_DEBUG_GEOGRAPHY);
    if (DebugMgr::CONSENT_RESET) {
        // Both records are cleared together: InitializeGoogleMobileAdsConsent asks for the own
        // panel only while IsConsentShown() is false, so resetting the SDK alone could keep that
        // panel hidden.
        Sdk::Reset();
        ConsentPanelMgr::SetConsentShown(false);
    }
}

bool GoogleMobileAdsConsentController::CanRequestAds() {
    return Sdk::CanRequestAds();
}

bool GoogleMobileAdsConsentController::GetPersonalizedAds() {
    if (!_personalizedAds.has_value())
        _personalizedAds = TavrinPrefs::GetBool(SP_PERSONALIZED_ADS, true);
    return *_personalizedAds;
}

void GoogleMobileAdsConsentController::SetPersonalizedAds(bool value) {
    // The cache must change with the store, because GetPersonalizedAds does not read the store
    // again once the cache holds a value.
    _personalizedAds = value;
    TavrinPrefs::SetBool(SP_PERSONALIZED_ADS, value, true);
}

GoogleMobileAdsConsentController::ConsentRegulation GoogleMobileAdsConsentController::GetConsentRegulation() {
    return _consentRegulation;
}

void GoogleMobileAdsConsentController::GatherConsent(
    std::function<void(std::optional<std::string>)> onComplete) {
    Tavrin::LogD("CONSENT", "Gathering consent.");
    Sdk::RequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.debugGeography =
        Tavrin::TEST_MODE ? DebugMgr::CONSENT_DEBUG_GEOGRAPHY : Sdk::DebugGeography::Disabled;
    request.testDeviceHashedIds = GoogleMobileAdsController::TestDeviceIds();
    // Holds its own copy of onComplete, since the SDK's answers may arrive after GatherConsent has
    // returned.
    auto completion = [onComplete](const std::optional<std::string>& message) {
        if (onComplete)
            onComplete(message);
        UpdateErrorPopup(message);
    };
    Sdk::Update(request, [completion](std::optional<std::string> error) {
        if (error) {
            completion(error);  // The regulation is not evaluated again.
            return;
        }
        if (!Sdk::CanRequestAds()) {
            Sdk::LoadAndShowConsentFormIfRequired([completion](std::optional<std::string> formError) {
                // Runs after the form because the player's choice there can change the status and
                // the IAB strings, and before completion because the caller's callback reads
                // GetPersonalizedAds(). A form error does not skip it.
                checkConsentRegulations();
                completion(formError);
            });
            return;
        }
        checkConsentRegulations();
        completion(std::nullopt);
    });
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(
    std::function<void(std::optional<std::string>)> onComplete) {
    Tavrin::LogD("CONSENT", "Showing privacy options form.");
    // The regulation is not evaluated here; OpenPrivacyOptions gathers consent again from its
    // callback, and that is how a changed choice reaches the stored flag.
    Sdk::ShowPrivacyOptionsForm([onComplete](std::optional<std::string> error) {
        if (onComplete)
            onComplete(error);
        UpdateErrorPopup(error);
    });
}

void GoogleMobileAdsConsentController::checkConsentRegulations() {
    const IABController iab;
    const IABController::AdConfiguration configuration = iab.GetAdConfiguration();
    const Sdk::ConsentStatus status = Sdk::GetConsentStatus();
    // Under US rules only NON_PERSONALIZED refuses, so NONE, meaning no usable strings, still
    // gives true. A status that matches neither branch leaves the regulation and the stored flag
    // as they were.
    if (status == Sdk::ConsentStatus::NotRequired &&
        Sdk::GetPrivacyOptionsRequirementStatus() == Sdk::PrivacyOptionsRequirementStatus::Required) {
        _consentRegulation = ConsentRegulation::US;
        SetPersonalizedAds(configuration != IABController::AdConfiguration::NON_PERSONALIZED);
    }
    // Under EU rules only FULL allows personalised ads: LIMITED, UNCLEAR and NONE all store false,
    // where the US branch would store true.
    if (status == Sdk::ConsentStatus::Required || status == Sdk::ConsentStatus::Obtained) {
        _consentRegulation = ConsentRegulation::EU;
        SetPersonalizedAds(configuration == IABController::AdConfiguration::FULL);
    }
    Tavrin::LogD("CONSENT", "Consent regulation: " + RegulationName(_consentRegulation) +
                                " configuration: " + IABController::ConfigurationName(configuration) +
                                " personalized: " + (GetPersonalizedAds() ? "True" : "False"));
}

void GoogleMobileAdsConsentController::UpdateErrorPopup(const std::optional<std::string>& message) {
    if (!message || message->empty())
        return;
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(*message, ToastMgr::MessageSeverity::ERROR);
    Tavrin::HandleException(nullptr, *message);
}

void GoogleMobileAdsConsentController::ShowConsentPanel_Method() {
    if (!On_ShowConsentPanel.HasListeners()) {
        s_consentPanelRequestPending = true;
        return;
    }
    // Cleared before the event is raised, so a listener that calls TakePendingConsentPanelRequest
    // while handling it does not get the same request twice.
    s_consentPanelRequestPending = false;
    On_ShowConsentPanel.Raise();
}

bool GoogleMobileAdsConsentController::TakePendingConsentPanelRequest() {
    const bool pending = s_consentPanelRequestPending;
    s_consentPanelRequestPending = false;
    return pending;
}

void GoogleMobileAdsConsentController::ConsentFormClosed_Method() {
    On_ConsentFormClosed.Raise();
}

std::string GoogleMobileAdsConsentController::RegulationName(ConsentRegulation regulation) {
    switch (regulation) {
        case ConsentRegulation::NONE:
            return "NONE";
        case ConsentRegulation::EU:
            return "EU";
        case ConsentRegulation::US:
            return "US";
        case ConsentRegulation::BR:
            return "BR";
    }
    // Reached only by a value outside the four enumerators; one cast from 7 comes back as "7".
    return std::to_string(static_cast<int>(regulation));
}

void GoogleMobileAdsConsentController::ResetForTest() {
    // Only the cache is emptied: the stored decision stays, and the next GetPersonalizedAds reads
    // it again.
    _personalizedAds.reset();
    _consentRegulation = ConsentRegulation::NONE;
    s_consentPanelRequestPending = false;
    _instance.Reset();
}

namespace {
const bool kRunStateRegistered = RunState::Register(&GoogleMobileAdsConsentController::ResetForTest);
}  // namespace
