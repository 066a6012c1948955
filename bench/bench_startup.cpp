// A newcomer's cold start from the first frame to the main menu shown, with the bar's three seconds and
// the ads grace stepped over at once by moving the device clock: CPU time, and the preference reads and
// key derivations on the way (each read of a stored entry costs one derivation).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "ads/AdsSetup.h"
#include "ads/FirebaseMgr.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "core/InternetChecker.h"
#include "core/MyScenes.h"
#include "core/SceneMgr.h"
#include "core/TermsGate.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "online/SessionSyncManager.h"
#include "online/WSManager.h"
#include "platform/Clock.h"
#include "platform/Crypto.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "shell/AppUpdateTracker.h"
#include "shell/DeferredPopupTracker.h"
#include "shell/MainScene.h"
#include "shell/SplashScene.h"

namespace {

constexpr int kMaxFrames = 2000;
constexpr std::int64_t kStartMs = 1798372800000;  // 2026-12-27 12:00 UTC.

// A fresh data folder and the benchmark's own passphrase; nothing answers the connectivity probe.
void FreshInstall() {
    static int run = 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("pexla-bench-startup-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::DataFolder::SetRoot(folder);
    platform::PreferenceBackend::ResetForTest();
    platform::Settings::Load();
    platform::Settings::SetForTest("encryptionKey", "00112233445566778899aabbccddeeff");
    platform::Settings::SetForTest("probeUrl", "http://127.0.0.1:9/generate_204");
    platform::DeviceClock::SetFixedUtcMs(kStartMs);
}

bool MenuShown() {
    if (engine::SceneManager::GetActiveScene().Name() != "MAIN_MENU")
        return false;
    const MainScene* menu = engine::FindObjectOfType<MainScene>();
    const SceneMgr* loader = SceneMgr::Instance();
    return menu != nullptr && menu->HasStarted() && loader != nullptr && !loader->IsLoading();
}

// What a new launch in the same process starts without: the run state of the persistent services.
void ForgetRunState() {
    InternetChecker::ResetForTest();
    AdsSetup::ResetForTest();
    WSManager::Instance().ResetForTest();
    FirebaseMgr::ResetForTest();
    GoogleMobileAdsConsentController::ResetForTest();
    AppUpdateTracker::ResetForTest();
    DeferredPopupTracker::ResetForTest();
    SessionSyncManager::ResetForTest();
}

// One launch from the first frame to the menu shown; the terms are accepted on the way when asked.
bool RunLaunch() {
    engine::Headless app;
    app.Start();
    app.Step(1);
    platform::DeviceClock::AdvanceMs(SplashScene::SPLASH_DURATION);  // The bar's run.
    SplashScene* splash = nullptr;
    app.StepUntil(
        [&splash] {
            splash = engine::FindObjectOfType<SplashScene>();
            return splash != nullptr && splash->splashEnded;
        },
        kMaxFrames);
    if (splash == nullptr)
        return false;
    if (!TermsGate::IsAccepted())
        splash->AcceptTerms_OnClick();
    platform::DeviceClock::AdvanceMs(SplashScene::ADS_INIT_GRACE_MILLIS);  // The ads grace.
    const bool shown = app.StepUntil(MenuShown, kMaxFrames);
    app.Quit();
    return shown;
}

void Count(benchmark::State& state, std::uint64_t readsBefore, std::uint64_t derivationsBefore) {
    state.counters["prefLookups"] =
        static_cast<double>(platform::PreferenceBackend::ReadCount() - readsBefore);
    state.counters["keyDerivations"] =
        static_cast<double>(platform::crypto::Pbkdf2Count() - derivationsBefore);
}

// The first iteration in the process is the cold one (nothing fetched or loaded yet), so each benchmark
// runs once.
void BM_ColdStartToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshInstall();
        const std::uint64_t reads = platform::PreferenceBackend::ReadCount();
        const std::uint64_t derivations = platform::crypto::Pbkdf2Count();
        state.ResumeTiming();
        if (!RunLaunch())
            state.SkipWithError("the main menu never showed");
        state.PauseTiming();
        Count(state, reads, derivations);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToMainMenu)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

// A returning player's launch: every entry the first launch stored is read and deciphered.
void BM_SecondLaunchToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshInstall();
        RunLaunch();
        ForgetRunState();
        const std::uint64_t reads = platform::PreferenceBackend::ReadCount();
        const std::uint64_t derivations = platform::crypto::Pbkdf2Count();
        state.ResumeTiming();
        if (!RunLaunch())
            state.SkipWithError("the main menu never showed");
        state.PauseTiming();
        Count(state, reads, derivations);
        ForgetRunState();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SecondLaunchToMainMenu)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
