// The ads facade: the active provider, the total-won gates, the rewarded placements and the breadcrumbs.
#include "ads/AdsSetup.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <iterator>

#include "ads/AdsNetworkManager.h"
#include "ads/AppLovinMaxSetup.h"
#include "ads/FirebaseMgr.h"
#include "ads/GoogleAdsSetup.h"
#include "board/Lives.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "platform/TypeNames.h"
#include "progress/UserStatsMgr.h"

namespace {

using Keys = FirebaseMgr::RemoteConfigKeys;
using Placement = RewardedIntentStats::RewardedPlacement;

// The engine runs both start-up hooks before the first scene's objects exist.
engine::StartupHook chooseNetwork(engine::StartupPhase::BeforeFirstScene, 40, "AdsNetworkManager",
                                  &AdsNetworkManager::InitializeStartupNetwork);
// Making the facade wakes it, and its Awake reads CurrentNetwork. That read makes the choice
// itself if it has not been made yet, so the facade gets a valid provider even when it is created
// before the other hook has run.
engine::StartupHook makeFacade(engine::StartupPhase::BeforeFirstScene, 41, "AdsSetup",
                               &AdsSetup::EnsureInstance);

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Prefers a component already in the loaded scenes, so a provider placed there is not doubled.
// Just the newly created object is made persistent here; a found one keeps whatever lifetime it
// has.
template <class T>
T* TakeOrCreate(const char* name) {
    if (T* found = engine::FindObjectOfType<T>())
        return found;
    engine::Object* object = engine::Object::Create(name);
    engine::DontDestroyOnLoad(object);
    return object->AddComponent<T>();
}

// Turns a throwing remote read into a chosen value. The gates pass 0, so when the remote value
// can't be read a user with no wins is let through rather than blocked.
int RemoteInt(const FirebaseMgr::RemoteConfigKey<int>& key, int onFailure) {
    try {
        return FirebaseMgr::GetRemoteConfigValue(key);
    } catch (...) {
        return onFailure;
    }
}

}  // namespace

// ---- The instance ----

AdsSetup* AdsSetup::Instance() {
    // Tested before anything else, so that a late call during shutdown can't create a new object.
    // Callers must therefore handle null.
    if (IsQuitting())
        return nullptr;
    if (AdsSetup* live = s_instance.Get())
        return live;
    if (AdsSetup* found = engine::FindObjectOfType<AdsSetup>()) {
        // Stored at once, so later calls skip the scene search.
        s_instance = found;
        engine::DontDestroyOnLoad(found->GetObject());
        return found;
    }
    engine::Object* object = engine::Object::Create("AdsSetup");
    engine::DontDestroyOnLoad(object);
    AdsSetup* made = object->AddComponent<AdsSetup>();  // Wakes at once and stores itself.
    s_instance = made;
    return made;
}

void AdsSetup::EnsureInstance() {
    Instance();
}

AdsSetup* AdsSetup::Existing() {
    if (IsQuitting())
        return nullptr;
    if (AdsSetup* live = s_instance.Get())
        return live;
    // Unlike Instance, this neither stores what it finds nor makes it persistent; asking has no
    // side effect.
    return engine::FindObjectOfType<AdsSetup>();
}

bool AdsSetup::IsQuitting() {
    return s_quitting || engine::Application::IsQuitting();
}

void AdsSetup::ResetForTest() {
    s_instance.Reset();
    s_quitting = false;
}

void AdsSetup::Awake() {
    AdsSetup* live = s_instance.Get();
    // A second facade removes its whole object and returns before it touches the providers, so the
    // first one's subscriptions stay the single route for events.
    if (live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(GetObject());
    InitializeProviders();
}

void AdsSetup::OnDestroy() {
    // A duplicate turned away by Awake still finds the live facade in the handle. It subscribed to
    // nothing, so it has nothing to undo.
    if (s_instance.Get() == this || s_instance.Get() == nullptr)
        UnhookProviderEvents();
}

void AdsSetup::OnApplicationQuit() {
    s_quitting = true;
}

void AdsSetup::InitializeProviders() {
    // Both providers are made whichever network was chosen, but just the chosen one is hooked. The
    // handles must be filled before SetActiveProvider, which takes the provider to subscribe to
    // from them.
    s_admobProvider = TakeOrCreate<GoogleAdsSetup>("GoogleAdsSetup");
    s_applovinProvider = TakeOrCreate<AppLovinMaxSetup>("AppLovinMaxSetup");
    SetActiveProvider(AdsNetworkManager::CurrentNetwork());
}

// ---- The active provider and its events ----

void AdsSetup::SetActiveProvider(AdsNetwork network) {
    s_activeNetwork = network;
    // The status event is passed separately because it is a static member of each provider class
    // and not part of IAdsProvider, unlike the three events hooked through the interface.
    if (network == AdsNetwork::AppLovin)
        HookProviderEvents(s_applovinProvider.Get(), &AppLovinMaxSetup::OnRewardedStatusChange);
    else
        HookProviderEvents(s_admobProvider.Get(), &GoogleAdsSetup::OnRewardedStatusChange);
    Tavrin::LogD("Active ads provider: " + AdsNetworkManager::NetworkName(network) + ".");
}

void AdsSetup::UseProviderForTest(IAdsProvider* provider, RewardedStatusChange* rewardedStatusEvent) {
    testProvider_ = provider;
    if (provider != nullptr)
        HookProviderEvents(provider, rewardedStatusEvent);
    else
        SetActiveProvider(s_activeNetwork.value_or(AdsNetworkManager::CurrentNetwork()));
}

// A test provider wins over the launch's choice. The result is null before SetActiveProvider has
// run and also when the chosen provider's object has been destroyed, which is why the callers test
// it on every request.
IAdsProvider* AdsSetup::ActiveProvider() const {
    if (testProvider_ != nullptr)
        return testProvider_;
    if (!s_activeNetwork)
        return nullptr;
    if (*s_activeNetwork == AdsNetwork::AppLovin)
        return s_applovinProvider.Get();
    return s_admobProvider.Get();
}

void AdsSetup::HookProviderEvents(IAdsProvider* provider, RewardedStatusChange* rewardedStatusEvent) {
    // The old subscriptions go first, even when the new provider is null. Without this a switch
    // would leave two providers forwarding into the same facade events, and the tokens needed to
    // remove the older ones would be overwritten.
    UnhookProviderEvents();
    if (provider == nullptr)
        return;
    hookedProvider_ = provider;
    bannerToken_ = provider->OnBannerVisibilityChange.Add(
        [this](bool hidden) { ForwardBannerVisibilityChange(hidden); });
    shownToken_ = provider->OnInterstitialShown.Add([this] { ForwardInterstitialShown(); });
    tvrToken_ = provider->OnShowTVRInterstitial.Add([this] { ForwardShowTVRInterstitial(); });
    if (rewardedStatusEvent != nullptr) {
        hookedStatusEvent_ = rewardedStatusEvent;
        statusToken_ =
            rewardedStatusEvent->Add([this](AD_STATUS status) { ForwardRewardedStatusChange(status); });
    }
}

void AdsSetup::UnhookProviderEvents() {
    // A provider destroyed meanwhile took its events with it; only a live one is unsubscribed.
    const bool providerLive = hookedProvider_ != nullptr &&
                              (hookedProvider_ == testProvider_ ||
                               hookedProvider_ == static_cast<IAdsProvider*>(s_admobProvider.Get()) ||
                               hookedProvider_ == static_cast<IAdsProvider*>(s_applovinProvider.Get()));
    if (providerLive) {
        hookedProvider_->OnBannerVisibilityChange.Remove(bannerToken_);
        hookedProvider_->OnInterstitialShown.Remove(shownToken_);
        hookedProvider_->OnShowTVRInterstitial.Remove(tvrToken_);
    }
    // Removed without the liveness test above: for the two real providers this event is static and
    // so outlives the provider's object.
    if (hookedStatusEvent_ != nullptr)
        hookedStatusEvent_->Remove(statusToken_);
    hookedProvider_ = nullptr;
    hookedStatusEvent_ = nullptr;
    // Cleared so that a second unhook, for instance from OnDestroy after a hook with a null
    // provider, finds nothing to remove.
    bannerToken_ = shownToken_ = tvrToken_ = statusToken_ = {};
}

void AdsSetup::ForwardBannerVisibilityChange(bool hidden) {
    OnBannerVisibilityChange.Raise(hidden);
}

void AdsSetup::ForwardInterstitialShown() {
    LogCrashlyticsAdsBreadcrumb("interstitial_shown_event");
    OnInterstitialShown.Raise();
}

void AdsSetup::ForwardShowTVRInterstitial() {
    LogCrashlyticsAdsBreadcrumb("tvr_interstitial_requested");
    OnShowTVRInterstitial.Raise();
}

// Moves a placement from loading to loaded and counts its opportunity once. A placement asked for
// while it was eligible may no longer be when the ad arrives: LivesPerfectRun requested with 1
// life left is not credited if the ad loads at 0 lives. The facade's own event comes last, so its
// listeners see the finished bookkeeping.
void AdsSetup::ForwardRewardedStatusChange(AD_STATUS rewardedStatus) {
    if (rewardedStatus == AD_STATUS::NONE) {
        // NONE ends the pending request, but the loaded placement stays. ShowRewardedAd relies on
        // that difference, since a provider may report NONE while it is being shown.
        s_rewardedLoadingPlacement.reset();
    } else if (rewardedStatus == AD_STATUS::LOADED) {
        if (s_rewardedLoadingPlacement) {
            if (IsRewardedPlacementEligible(*s_rewardedLoadingPlacement)) {
                s_rewardedLoadedPlacement = s_rewardedLoadingPlacement;
                s_rewardedLoadedOpportunityTracked = false;
            }
            // Dropped whether or not it was eligible, so a later LOADED can't credit the same
            // request again.
            s_rewardedLoadingPlacement.reset();
        }
        if (s_rewardedLoadedPlacement) {
            // Checked again because the loaded placement may be an older one, kept from an earlier
            // ad, whose condition has ended since.
            if (!IsRewardedPlacementEligible(*s_rewardedLoadedPlacement)) {
                s_rewardedLoadedPlacement.reset();
                s_rewardedLoadedOpportunityTracked = false;
            } else if (!s_rewardedLoadedOpportunityTracked) {
                // The flag keeps repeated LOADED events for the same ad from counting the
                // opportunity twice.
                RewardedIntentStats::MarkLoadedOpportunity(*s_rewardedLoadedPlacement);
                s_rewardedLoadedOpportunityTracked = true;
            }
        }
    }
    OnRewardedStatusChange.Raise(rewardedStatus);
}

// ---- Gates ----

void AdsSetup::LogGateStateIfChanged(GateLog& log, const char* gateName, bool allowed, int won,
                                     int required) {
    // The gates are asked on many paths, so a line is written only when the answer or one of its
    // two numbers differs from last time.
    if (log.initialized && log.lastAllowed == allowed && log.lastWon == won && log.lastRequired == required)
        return;
    // Stored for an allowed result too, although that logs nothing. A gate that opens and later
    // closes again therefore logs the second closing.
    log = GateLog{true, allowed, won, required};
    if (!allowed)
        Tavrin::LogD(fmt::format("{0} gated by total won. Won={1} Required={2}.", gateName, won, required));
}

// The required number is inclusive: with 10 required, 9 wins are blocked and 10 pass. Both numbers
// are read afresh at each call, so a new remote value or another win takes effect at the next
// request.
bool AdsSetup::CanLoadBannerForCurrentUser() {
    const int required = RemoteInt(Keys::AdsAllowBannerAfterTotalWon, 0);
    const int won = UserStatsMgr::GetWonAllCached();
    const bool allowed = won >= required;
    LogGateStateIfChanged(bannerGateLog_, "Banner", allowed, won, required);
    return allowed;
}

bool AdsSetup::CanLoadInterstitialForCurrentUser() {
    const int required = RemoteInt(Keys::AdsAllowInterstitialAfterTotalWon, 0);
    const int won = UserStatsMgr::GetWonAllCached();
    const bool allowed = won >= required;
    // The interstitial keeps its own log record; sharing the banner's would make the two gates
    // overwrite each other and log at nearly every call.
    LogGateStateIfChanged(interstitialGateLog_, "Interstitial", allowed, won, required);
    return allowed;
}

// ---- Banner ----

bool AdsSetup::IsInitialized() {
    IAdsProvider* provider = ActiveProvider();
    return provider != nullptr && provider->IsInitialized();
}

bool AdsSetup::IsBannerEnabled() {
    IAdsProvider* provider = ActiveProvider();
    // The gate stands last, so a disabled or missing provider costs no remote read and logs no
    // gate line.
    return provider != nullptr && provider->IsBannerEnabled() && CanLoadBannerForCurrentUser();
}

void AdsSetup::SetBannerDisplayAllowed(bool allowed) {
    // Passes no gate, unlike LoadBannerAd. A provider can have a banner the gate did not let
    // through, such as one loaded at its SDK's start, and a request to hide it must still arrive.
    if (IAdsProvider* provider = ActiveProvider())
        provider->SetBannerDisplayAllowed(allowed);
}

void AdsSetup::LoadBannerAd() {
    IAdsProvider* provider = ActiveProvider();
    if (provider != nullptr && provider->IsBannerEnabled() && CanLoadBannerForCurrentUser())
        provider->LoadBannerAd();
}

void AdsSetup::DestroyBannerAd() {
    if (IAdsProvider* provider = ActiveProvider())
        provider->DestroyBannerAd();
}

void AdsSetup::RequestBanner(const void* requester) {
    // Requesters are kept in a set by address, so asking twice counts once and one release is
    // enough. The address is a mere key and is not dereferenced.
    if (requester != nullptr)
        bannerRequesters_.insert(requester);
}

bool AdsSetup::ReleaseBanner(const void* requester) {
    // With two requesters the first release answers false and the second true. An unknown pointer
    // removes nothing, and the answer is true whenever nobody is left, even if nobody had asked. A
    // requester that goes away without releasing keeps the banner held.
    bannerRequesters_.erase(requester);
    return bannerRequesters_.empty();
}

// ---- Interstitial ----

bool AdsSetup::IsInterstitialEnabled() {
    IAdsProvider* provider = ActiveProvider();
    return provider != nullptr && provider->IsInterstitialEnabled() && CanLoadInterstitialForCurrentUser();
}

void AdsSetup::LoadInterstitialAd() {
    IAdsProvider* provider = ActiveProvider();
    if (provider == nullptr) {
        LogCrashlyticsAdsBreadcrumb("interstitial_load_skipped", "reason:no_active_provider");
        return;
    }
    if (provider->IsInterstitialEnabled() && CanLoadInterstitialForCurrentUser()) {
        LogCrashlyticsAdsBreadcrumb("interstitial_load_request");
        provider->LoadInterstitialAd();
        return;
    }
    // The gate is asked again because the condition above may have stopped at a disabled provider.
    // In the breadcrumb gate_allowed:True therefore means that the provider was disabled, while
    // False means that the gate blocked, whatever the provider's flag.
    LogCrashlyticsAdsBreadcrumb("interstitial_load_skipped",
                                std::string("reason:disabled_or_gated gate_allowed:") +
                                    TrueFalse(CanLoadInterstitialForCurrentUser()));
}

// The checks run from the cheapest to the gate, and each refusal leaves its own reason in the
// breadcrumbs. The callback is handed over at the provider call and not before, so an early false
// means that nobody holds it and the caller must go on by itself.
bool AdsSetup::ShowInterstitialAd(std::function<void()> onAdClosedCallback) {
    IAdsProvider* provider = ActiveProvider();
    if (provider == nullptr) {
        LogCrashlyticsAdsBreadcrumb("interstitial_show_skipped", "reason:no_active_provider");
        return false;
    }
    if (!provider->IsInterstitialEnabled()) {
        LogCrashlyticsAdsBreadcrumb("interstitial_show_skipped", "reason:provider_disabled");
        return false;
    }
    if (!CanLoadInterstitialForCurrentUser()) {
        LogCrashlyticsAdsBreadcrumb("interstitial_show_skipped", "reason:user_gate_blocked");
        return false;
    }
    LogCrashlyticsAdsBreadcrumb("interstitial_show_request");
    // The provider can still refuse, for example during its cooldown. The result breadcrumb tells
    // such a refusal from the gate's.
    const bool shown = provider->ShowInterstitialAd(std::move(onAdClosedCallback));
    LogCrashlyticsAdsBreadcrumb("interstitial_show_result", std::string("shown:") + TrueFalse(shown));
    return shown;
}

void AdsSetup::DestroyInterstitialAd() {
    if (IAdsProvider* provider = ActiveProvider())
        provider->DestroyInterstitialAd();
}

// ---- Rewarded ----

bool AdsSetup::IsRewardedPlacementEligible(Placement placement) {
    // Without a Lives object both lives placements are ineligible. Otherwise they exclude each
    // other: were TOTAL_LIVES 5, then 1 to 4 lives suit LivesPerfectRun, 0 suits LivesGameOver and
    // 5 suits neither. Other placements have no condition.
    const Lives* lives = Lives::Instance();
    switch (placement) {
        case Placement::LivesPerfectRun:
            return lives != nullptr && lives->lives > 0 && lives->lives < Lives::TOTAL_LIVES;
        case Placement::LivesGameOver:
            return lives != nullptr && lives->lives <= 0;
        default:
            return true;
    }
}

bool AdsSetup::IsRewardedEnabled() {
    IAdsProvider* provider = ActiveProvider();
    return provider != nullptr && provider->IsRewardedEnabled();
}

void AdsSetup::LoadRewardedAd() {
    // Loads without naming a placement. A placement already waiting for an ad is left in place and
    // is credited when one arrives.
    LoadRewardedAd(std::nullopt);
}

void AdsSetup::LoadRewardedAd(std::optional<Placement> placement) {
    IAdsProvider* provider = ActiveProvider();
    if (provider == nullptr || !provider->IsRewardedEnabled())
        return;
    if (placement) {
        // An ineligible placement stops the whole request: no ad is loaded and the current
        // bookkeeping stays as it was.
        if (!IsRewardedPlacementEligible(*placement))
            return;
        // An ad is already there, so nothing is loaded and the waiting ad is reassigned to the
        // placement asking now. A new placement counts its own opportunity; the same one asking
        // again returns early once it has been counted.
        if (provider->GetRewardedStatus() == AD_STATUS::LOADED) {
            if (s_rewardedLoadedPlacement != placement) {
                s_rewardedLoadedPlacement = placement;
                s_rewardedLoadedOpportunityTracked = false;
            } else if (s_rewardedLoadedOpportunityTracked) {
                return;
            }
            RewardedIntentStats::MarkLoadedOpportunity(*placement);
            s_rewardedLoadedOpportunityTracked = true;
            return;
        }
        // Set before the provider is called, so a LOADED event raised from inside that call finds
        // it. When a load is already running, the provider may ignore the call, but the placement
        // still changes: the last one to ask gets the credit.
        s_rewardedLoadingPlacement = placement;
    }
    provider->LoadRewardedAd();
}

AdsSetup::AD_STATUS AdsSetup::GetRewardedStatus() {
    IAdsProvider* provider = ActiveProvider();
    return provider != nullptr ? provider->GetRewardedStatus() : AD_STATUS::NONE;
}

bool AdsSetup::ShowRewardedAd(std::function<void()> userRewardEarnedCallback,
                              std::function<void()> onAdClosedCallback) {
    IAdsProvider* provider = ActiveProvider();
    if (provider == nullptr || !provider->IsRewardedEnabled())
        return false;
    // Copied before the show, because the provider can raise status events during the call and
    // those reach the bookkeeping through ForwardRewardedStatusChange.
    const std::optional<Placement> placement = s_rewardedLoadedPlacement;
    if (!provider->ShowRewardedAd(std::move(userRewardEarnedCallback), std::move(onAdClosedCallback)))
        return false;
    // Done after the show has succeeded. A failed show must not consume the placement, and a NONE
    // raised inside the call would clear a loading placement that was set earlier. An ad loaded
    // without a placement has nothing to consume.
    if (placement) {
        RewardedIntentStats::MarkConsumed(*placement);
        s_rewardedLoadedOpportunityTracked = false;
        s_rewardedLoadingPlacement = placement;  // The next ad the provider loads is credited here too.
        s_rewardedLoadedPlacement.reset();
    }
    return true;
}

void AdsSetup::DestroyRewardedAd() {
    IAdsProvider* provider = ActiveProvider();
    if (provider == nullptr)
        return;
    // Cleared before the provider is called, so listeners to the NONE it may raise already find no
    // placement attached.
    s_rewardedLoadingPlacement.reset();
    s_rewardedLoadedPlacement.reset();
    s_rewardedLoadedOpportunityTracked = false;
    provider->DestroyRewardedAd();
}

void AdsSetup::LoadParameters() {
    IAdsProvider* provider = ActiveProvider();
    if (provider == nullptr)
        return;
    provider->LoadParameters();
    // The gates come after the provider's reload, because a provider may rebuild its banner and
    // interstitial there without knowing about total wins. What the current user may not see is
    // taken down again.
    if (!CanLoadBannerForCurrentUser())
        DestroyBannerAd();
    if (!CanLoadInterstitialForCurrentUser())
        DestroyInterstitialAd();
}

// ---- Diagnostics ----

void AdsSetup::OnApplicationPause(bool paused) {
    LogCrashlyticsAdsBreadcrumb("app_pause", std::string("paused:") + TrueFalse(paused));
}

void AdsSetup::OnApplicationFocus(bool focused) {
    LogCrashlyticsAdsBreadcrumb("app_focus", std::string("focused:") + TrueFalse(focused));
}

void AdsSetup::AppendProviderShortName(std::string& out) {
    // Reads the stored handle instead of calling Instance, since writing a breadcrumb must not
    // create a facade. The provider can be missing early in the start, and a test's own provider
    // is named by its C++ type.
    AdsSetup* facade = s_instance.Get();
    IAdsProvider* provider = facade != nullptr ? facade->ActiveProvider() : nullptr;
    if (provider == nullptr)
        out += "none";
    else if (dynamic_cast<GoogleAdsSetup*>(provider) != nullptr)
        out += "admob";
    else if (dynamic_cast<AppLovinMaxSetup*>(provider) != nullptr)
        out += "max";
    else
        out += platform::TypeNames::Demangled(typeid(*provider));
}

void AdsSetup::LogCrashlyticsAdsBreadcrumb(const std::string& stage, const std::string& details) {
    try {
        std::string mode = "-";
        std::optional<int> level;
        // The inner try covers just the game data. Early in a launch it may not be available; the
        // breadcrumb is then written with dashes for mode and level instead of being lost.
        try {
            const GameData& game = GameData::Instance();
            mode = GameModeMgr::GetModeName(game.mode);
            level = game.levelID;
        } catch (...) {
            mode = "-";
            level.reset();
        }
        const engine::Scene& scene = engine::SceneManager::GetActiveScene();
        FirebaseMgr& firebase = FirebaseMgr::Instance();  // Before the line: making it may log one too.
        // Formats compiled once, into a line of the thread's own that keeps its room: a win's frame writes
        // about ten of these.
        thread_local std::string line;
        // Clearing keeps the string's capacity, so later breadcrumbs on this thread normally
        // allocate nothing for the line. The back inserter goes through the string itself and so
        // stays valid while text is also appended directly.
        line.clear();
        const auto out = std::back_inserter(line);
        fmt::format_to(out, FMT_COMPILE("ads stage:{} provider:"), stage);
        AppendProviderShortName(line);
        line += " scene:";
        // A scene without a name is identified by its build index. A finished line could read "ads
        // stage:app_pause provider:max scene:Main frame:120 realtime:4.250 mode:- level:-
        // paused:True".
        if (scene.Name().empty())
            fmt::format_to(out, FMT_COMPILE("{}"), scene.BuildIndex());
        else
            line += scene.Name();
        fmt::format_to(out, FMT_COMPILE(" frame:{} realtime:{:.3f} mode:{} level:"),
                       engine::Time::FrameCount(), engine::Time::RealtimeSinceStartup(), mode);
        if (level)
            fmt::format_to(out, FMT_COMPILE("{}"), *level);
        else
            line += '-';
        if (details.find_first_not_of(" \t\r\n") != std::string::npos) {
            line += ' ';
            line += details;
        }
        firebase.LogCrashlyticsBreadcrumb(line);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "AdsSetup.LogCrashlyticsAdsBreadcrumb");
    }
}

namespace {
// Registered while static objects are initialized, which makes the reset part of RunState without
// anyone having to call it by name.
const bool kRunStateRegistered = RunState::Register(&AdsSetup::ResetForTest);
}  // namespace
