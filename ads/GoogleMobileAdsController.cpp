// The ad network SDK's start after the terms gate, and the consent flow around it.
#include "ads/GoogleMobileAdsController.h"

#include "ads/AdsNetworkManager.h"
#include "ads/AdsSetup.h"
#include "ads/ConsentPanelMgr.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "core/InternetChecker.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TermsGate.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "platform/AdNetworkSdk.h"
#include "platform/AdSdkDebugTools.h"
#include "platform/ConsentSdk.h"
#include "platform/Settings.h"

namespace {

// Starts the ad network SDK once the terms are accepted and runs consent gathering around that
// start. Start and each return of the connection lead to EnsureInitialization, whose routine waits
// for the terms and then calls SetUpSdk. That starts the SDK early if consent already allows it
// and gathers consent in either case; the consent callback then makes its own attempt. Both
// attempts share _isInitialized, so the later one does nothing while a start is pending or done.
// Without an InternetChecker object the device counts as online.
bool HasInternet() {
    return engine::FindObjectOfType<InternetChecker>() == nullptr || InternetChecker::IsConnected();
}

}  // namespace

GoogleMobileAdsController* GoogleMobileAdsController::Instance() {
    return sInstance.Get();
}

std::vector<std::string> GoogleMobileAdsController::TestDeviceIds() {
    std::vector<std::string> ids{"SIMULATOR"};
    const std::string configured = platform::Settings::GetString("adTestDeviceIds", "");
    std::size_t start = 0;
    // For "a1, b2," the pieces are "a1", " b2" and, with start equal to the size 7, an empty one
    // that is skipped. The <= admits that last position, where substr gives an empty string
    // instead of throwing.
    while (start <= configured.size()) {
        const std::size_t comma = configured.find(',', start);
        const std::size_t end = comma == std::string::npos ? configured.size() : comma;
        std::string id = configured.substr(start, end - start);
        // In a piece made only of spaces nothing is found, so this erase clears it; the next one
        // gets npos + 1, which wraps to 0, and has nothing left to erase.
        id.erase(0, id.find_first_not_of(' '));
        id.erase(id.find_last_not_of(' ') + 1);
        if (!id.empty())
            ids.push_back(id);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

void GoogleMobileAdsController::Awake() {
    GoogleMobileAdsController* live = sInstance.Get();
    if (live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    sInstance = this;
    engine::DontDestroyOnLoad(GetObject());
}

void GoogleMobileAdsController::Start() {
    EnsureInitialization();
}

void GoogleMobileAdsController::OnEnable() {
    // Removing first keeps a single listener however often the object is enabled. The listener
    // captures this, so OnDisable has to remove it again.
    InternetChecker::OnStatusChange.RemoveOwner(this);
    InternetChecker::OnStatusChange.Add([this](bool online) { HandleInternetStatusChanged(online); }, this);
}

void GoogleMobileAdsController::OnDisable() {
    InternetChecker::OnStatusChange.RemoveOwner(this);
}

void GoogleMobileAdsController::HandleInternetStatusChanged(bool isOnline) {
    if (isOnline)
        EnsureInitialization();
}

bool GoogleMobileAdsController::IsInitialized() {
    return _isInitialized.value_or(false);
}

void GoogleMobileAdsController::EnsureInitialization() {
    // A pending SDK start does not count as initialized, so a reconnect at that moment can run
    // SetUpSdk again; the check in InitializeGoogleMobileAds then prevents a second start.
    if (IsInitialized() || initCoroutine.IsRunning())
        return;
    initCoroutine = StartRoutine(InitRoutine());
}

engine::Routine GoogleMobileAdsController::InitRoutine() {
    while (!TermsGate::IsAccepted())
        co_await engine::NextFrame();
    SetUpSdk();
    initCoroutine = {};
}

void GoogleMobileAdsController::SetUpSdk() {
    if (IsInitialized())
        return;
    // Both settings are made before Initialize can be called, so they already apply when the SDK
    // starts.
    platform::AdNetworkSdk::SetRaiseAdEventsOnMainThread(true);
    platform::AdNetworkSdk::SetTestDeviceIds(TestDeviceIds());
    if (GoogleMobileAdsConsentController::CanRequestAds() &&
        AdsNetworkManager::CurrentNetwork() == AdsNetwork::AdMob)
        InitializeGoogleMobileAds();
    InitializeGoogleMobileAdsConsent();
}

void GoogleMobileAdsController::InitializeGoogleMobileAds() {
    // Tests for a value, not for true: false means a start is pending, and that must block a
    // second one as well.
    if (_isInitialized.has_value())
        return;
    _isInitialized = false;
    Tavrin::LogD("ADS", "Initializing Google Mobile Ads.");
    platform::AdNetworkSdk::Initialize(
        [](std::optional<std::vector<platform::AdNetworkSdk::AdapterStatus>> status) {
            if (!status) {
                Tavrin::LogE("ADS", "Google Mobile Ads initialization failed: no status.");
                // Back to empty, not false, so that a later call may try again; false would block
                // every further start in this run.
                _isInitialized.reset();
                return;
            }
            for (const auto& adapter : *status)
                Tavrin::LogD("ADS", "Adapter " + adapter.name + " is " + adapter.state);
            _isInitialized = true;
            if (HasInternet()) {
                if (AdsSetup* ads = AdsSetup::Existing()) {
                    ads->LoadBannerAd();
                    ads->LoadInterstitialAd();
                }
            }
        });
}

void GoogleMobileAdsController::InitializeGoogleMobileAdsConsent() {
    Tavrin::LogD("CONSENT", "Initializing consent.");
    GoogleMobileAdsConsentController::GatherConsent([](std::optional<std::string> error) {
        // An error does not end the flow: CanRequestAds() may still hold from earlier consent, so
        // the start is tried, and the closed event is raised for whoever waits for it.
        if (error) {
            Tavrin::LogE("CONSENT", "Failed to gather consent with error: " + *error);
        } else {
            Tavrin::LogD("CONSENT", "Consent status: " + std::to_string(static_cast<int>(
                                                             platform::ConsentSdk::GetConsentStatus())));
            // The refusal still has to be confirmed in the own panel, so the return below skips
            // both the SDK start and the closed event. After an error this question is not asked.
            if (!GoogleMobileAdsConsentController::GetPersonalizedAds() &&
                !ConsentPanelMgr::IsConsentShown()) {
                GoogleMobileAdsConsentController::ShowConsentPanel_Method();
                return;
            }
        }
        if (AdsNetworkManager::CurrentNetwork() == AdsNetwork::AdMob &&
            GoogleMobileAdsConsentController::CanRequestAds())
            InitializeGoogleMobileAds();
        GoogleMobileAdsConsentController::ConsentFormClosed_Method();
    });
}

void GoogleMobileAdsController::OpenPrivacyOptions() {
    GoogleMobileAdsConsentController::ShowPrivacyOptionsForm([](std::optional<std::string> error) {
        if (error)
            Tavrin::LogE("CONSENT", "Error: " + *error);
        else
            Tavrin::LogD("CONSENT", "Privacy options form dismissed.");
        // Gathers again even after a form error, which evaluates the regulation anew and may start
        // the SDK if it has not started yet.
        InitializeGoogleMobileAdsConsent();
    });
}

void GoogleMobileAdsController::OpenAdInspector() {
    Tavrin::LogD("ADS", "Opening ad Inspector.");
    platform::AdSdkDebugTools::OpenAdInspector();
}

void GoogleMobileAdsController::ResetForTest() {
    _isInitialized.reset();
    sInstance.Reset();
}

namespace {
const bool kRunStateRegistered = RunState::Register(&GoogleMobileAdsController::ResetForTest);
}  // namespace
