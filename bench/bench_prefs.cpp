// The cost of the preference store against its floor, one bare PBKDF2 derivation of 200 iterations: a read
// or a write should cost about one derivation (two at most), with file work only when saving; and the cost
// of 1000 breadcrumbs, new and repeated.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/FirebaseMgr.h"
#include "core/CryptoMgr.h"
#include "core/TavrinPrefs.h"
#include "engine/Application.h"
#include "platform/CrashReporter.h"
#include "platform/Crypto.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"

namespace {

// A data folder and a passphrase of the benchmark's own, never the deployed ones.
void UseScratchDataFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("pexla-bench-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    platform::DataFolder::SetRoot(folder);
    platform::PreferenceBackend::ResetForTest();
    platform::Settings::Load();
    platform::Settings::SetForTest("encryptionKey", "00112233445566778899aabbccddeeff");
}

void BM_Pbkdf2Of200Iterations(benchmark::State& state) {
    const platform::Bytes password = platform::crypto::ToBytes("00112233445566778899aabbccddeeff");
    const platform::Bytes salt = CryptoMgr::Instance().GetRandomBytes(CryptoMgr::saltLength);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::crypto::Pbkdf2HmacSha1(password, salt, CryptoMgr::iterationCount, 32));
    }
}
BENCHMARK(BM_Pbkdf2Of200Iterations);

void BM_PrefsWrite(benchmark::State& state) {
    UseScratchDataFolder();
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TavrinPrefs::SetInt("kvx.m_UM_400", ++value, false));
}
BENCHMARK(BM_PrefsWrite);

void BM_PrefsRead(benchmark::State& state) {
    UseScratchDataFolder();
    TavrinPrefs::SetLong("sp4", 1798372800000, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(TavrinPrefs::GetLong("sp4", 0));
}
BENCHMARK(BM_PrefsRead);

// A write that saves: the derivation plus the atomic rewrite of a store of 100 entries.
void BM_PrefsWriteAndSave(benchmark::State& state) {
    UseScratchDataFolder();
    for (int i = 0; i < 100; ++i)
        TavrinPrefs::SetInt("kvx.k_" + std::to_string(i), i, false);
    TavrinPrefs::Save();
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TavrinPrefs::SetInt("kvx.m_UM_400", ++value, true));
}
BENCHMARK(BM_PrefsWriteAndSave);

void BringServicesUp() {
    UseScratchDataFolder();
    engine::Application::Reset();
    FirebaseMgr::ResetForTest();
    FirebaseMgr::Instance();
    for (int i = 0; i < 6; ++i)
        engine::Application::Frame(0.5);
}

std::vector<std::string> BreadcrumbTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i) {
        texts.push_back("board_complete mode:1 difficulty:2 level:" + std::to_string(i) +
                        "\tmistakes:1 seconds:301");
    }
    return texts;
}

// 1000 distinct breadcrumbs: cleaning, de-duplication and the crash reporter's write of each.
void BM_ThousandBreadcrumbs(benchmark::State& state) {
    BringServicesUp();
    const std::vector<std::string> texts = BreadcrumbTexts();
    FirebaseMgr& front = FirebaseMgr::Instance();
    for (auto _ : state) {
        for (const std::string& text : texts)
            front.LogCrashlyticsBreadcrumb(text);
        state.PauseTiming();
        engine::Application::Frame(3.0);  // Past the duplicate window, so the next round writes again.
        platform::CrashReporter::ResetForTest();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandBreadcrumbs)->Unit(benchmark::kMillisecond);

// 1000 repeats within the duplicate window: cleaning and the table look-up only.
void BM_ThousandRepeatedBreadcrumbs(benchmark::State& state) {
    BringServicesUp();
    const std::vector<std::string> texts = BreadcrumbTexts();
    FirebaseMgr& front = FirebaseMgr::Instance();
    for (const std::string& text : texts)
        front.LogCrashlyticsBreadcrumb(text);
    for (auto _ : state) {
        for (const std::string& text : texts)
            front.LogCrashlyticsBreadcrumb(text);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandRepeatedBreadcrumbs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
