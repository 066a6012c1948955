// The start-up scene's flow: hint, migration, launch count, the bar, the terms gate and the hand-over.
#include "shell/SplashScene.h"

#include <algorithm>

#include "ads/AdsSetup.h"
#include "ads/FirebaseMgr.h"
#include "core/InternetChecker.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "core/TermsGate.h"
#include "engine/ui/Canvas.h"
#include "online/SessionSyncManager.h"
#include "online/WebImageHelper.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "progress/BadgeMgr.h"
#include "shell/DeferredPopupTracker.h"

namespace {

// Runs the start-up scene as two chained routines beside a per-frame check. Start reads the terms
// acceptance and starts StartFlow, which shows a hint, runs the migration in one blocking stretch
// and then starts DoSplash for the bar. Update calls TryHandOver every frame; it waits until
// DoSplash has set splashEnded, the terms are accepted, and the ads are ready, the phone is
// offline or the grace time is over. The two sides meet only in the member fields, so the order in
// which those are set matters.
constexpr int kMaxHintLookups = 100;
constexpr int kStoredVersionIsBuildCode = 1000000;  // "sp1" at or above it holds a build code.

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void SplashScene::Start() {
    if (Tavrin::TEST_MODE && testModeText)
        testModeText->GetObject()->SetActive(true);
    termsAccepted_ = TermsGate::IsAccepted();
    StartRoutine(StartFlow());
}

void SplashScene::AcceptTerms_OnClick() {
    SFX_Manager::PlayClick();
    // Both are needed: TermsGate keeps the acceptance, while TryHandOver looks only at
    // termsAccepted_.
    TermsGate::Accept();
    termsAccepted_ = true;
    if (engine::Object* panel = TermsGatePanel.Get())
        panel->SetActive(false);
}

// Follows the version checks of CheckVersionChange without writing anything, so a change there
// belongs here too. With "sp1" at 0 and a previous app's code of 240, any build above 240 gives
// true; with neither stored, a new profile gives false.
bool SplashScene::HasPendingVersionUpdate() {
    int version = TavrinPrefs::GetInt(SP_VERSION_CODE, 0);
    if (version >= kStoredVersionIsBuildCode)
        version = Tavrin::TVR_VERSION_CODE;
    if (version == 0) {
        const int legacy = ReadLegacyVersionCode();
        if (legacy > 0)
            version = legacy;
    }
    return version > 0 && version < Tavrin::TVR_VERSION_CODE;
}

void SplashScene::SetRandomHint() {
    std::string hint;
    try {
        // An empty translation leads to another draw; the limit of 100 keeps a table without hints
        // from looping forever.
        for (int lookups = 0; lookups < kMaxHintLookups && hint.empty(); ++lookups) {
            const int n = platform::Random::Range(1, TOTAL_HINTS + 1);
            hint = platform::Localization::Translate("Splash/hint" + std::to_string(n), "");
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Splash random hint");
    }
    if (hint.empty())
        hint = platform::Localization::Translate("Splash/hint1", "");
    if (hintText)
        hintText->SetText(hint);
}

void SplashScene::LogSplashBreadcrumb(const std::string& stage, const std::string& details) {
    try {
        std::string text = "dc_open stage:" + stage + " scene:Splash";
        if (!details.empty())
            text += " " + details;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(text);
    } catch (...) {
        // A breadcrumb is never worth a report of its own.
    }
}

engine::Routine SplashScene::StartFlow() {
    if (HasPendingVersionUpdate()) {
        if (hintText)
            hintText->SetText(platform::Localization::Translate("Splash/hint0", "Applying the update..."));
        if (slider)
            slider->SetValue(PENDING_UPDATE_PROGRESS);
        // The migration blocks the frame loop: put the message on screen first.
        engine::Canvas::ForceUpdateCanvases();
        co_await engine::NextFrame();
    } else {
        SetRandomHint();
    }
    // Must come before the calls below, so that they find migrated data. Failures are caught
    // inside, so the bar starts either way.
    RunMigrationGuarded();
    DeferredPopupTracker::InitSession();
    BadgeMgr::GrantBetaBadgeIfNeeded();
    flowDone_ = true;
    StartRoutine(DoSplash());
}

void SplashScene::RunMigrationGuarded() {
    try {
        CheckVersionChange();
        // The follow-ups read the done keys CheckVersionChange writes, so they come after it; if
        // it throws, they are skipped for this launch.
        RunEventMigrationFollowUpIfNeeded();
        RunRevenueImportFollowUpIfNeeded();
        RunDCLegacyImportOnce();
        RepairMapDifficultyIfNeeded();
    } catch (...) {
        // "sp1" stays where it was, so the chain runs again at the next launch.
        Tavrin::HandleException(std::current_exception());
    }
    SessionSyncManager::MarkMigrationCompleted();
}

engine::Routine SplashScene::DoSplash() {
    StartRoutine(WebImageHelper::EnsureBundledFilesReady());
    const std::int64_t start = TavrinTools::GetNowMillis();
    // Starting from the present value keeps the bar from jumping back: from 0.08, half the time
    // gives 0.08 + 0.5 * 0.92 = 0.54.
    const float initial = slider ? Clamp01(slider->Value()) : 0.0f;
    if (slider)
        slider->SetValue(initial);
    std::int64_t elapsed = 0;
    while (elapsed < SPLASH_DURATION) {
        elapsed = TavrinTools::GetNowMillis() - start;
        if (slider) {
            const float share = Clamp01(static_cast<float>(elapsed) / static_cast<float>(SPLASH_DURATION));
            slider->SetValue(initial + share * (1.0f - initial));
        }
        co_await engine::WaitEndOfFrame();
    }
    splashEnded = true;
    splashEndedAtMillis = TavrinTools::GetNowMillis();
    termsAccepted_ = termsAccepted_ || TermsGate::IsAccepted();
    if (!termsAccepted_) {
        if (engine::Object* panel = TermsGatePanel.Get())
            panel->SetActive(true);
    }
}

void SplashScene::Update() {
    TryHandOver();
}

void SplashScene::TryHandOver() {
    // Acceptance is read once at start and kept: it can only change through the accept button here.
    if (!termsAccepted_)
        return;
    // A scene without a checker counts as online.
    const bool hasInternet =
        engine::FindObjectOfType<InternetChecker>() == nullptr || InternetChecker::IsConnected();
    AdsSetup* ads = AdsSetup::Existing();
    const bool adsInitialized = ads != nullptr && ads->IsInitialized();
    // In whole milliseconds this means 8000 or more. It counts from the end of the bar, so time
    // spent on the terms panel is included.
    const bool graceExpired = splashEndedAtMillis > 0 &&
                              TavrinTools::GetNowMillis() - splashEndedAtMillis > ADS_INIT_GRACE_MILLIS - 1;
    if (!splashEnded || mainMenuCalled)
        return;
    if (!graceExpired && !adsInitialized && hasInternet)
        return;
    SceneMgr* loader = SceneMgr::Instance();
    const bool accepted = loader != nullptr && loader->LoadScene(MyScenes::MAIN_MENU);
    LogSplashBreadcrumb("splash_to_main_menu", std::string("ads_initialized:") + TrueFalse(adsInitialized) +
                                                   " has_internet:" + TrueFalse(hasInternet) +
                                                   " ads_grace_expired:" + TrueFalse(graceExpired) +
                                                   " load_accepted:" + TrueFalse(accepted));
    // A refused load leaves this false, so the next frame tries again.
    mainMenuCalled = accepted;
}
