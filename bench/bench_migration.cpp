// The version-step migration chain for a full profile of the previous app (every known key in both
// preference files, unfinished games in every table): the time it blocks the splash's first frame.
// Each copied key costs a decipher and an encipher, each with its own key derivation.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <map>
#include <string>

#include "core/TavrinPrefs.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "progress/BadgeMgr.h"
#include "shell/DeferredPopupTracker.h"
#include "shell/SplashScene.h"
#include "tests/fixtures/LegacyAppSupport.h"

namespace {

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pexla-bench-migration-" + std::to_string(::getpid()));
    return folder;
}

// The values the chain reads itself; every other known key holds a small number.
const std::map<std::string, std::string> kTypedValues = {{"sp4", "1798372800000"},
                                                         {"sp8", "75"},
                                                         {"sp8b", "420"},
                                                         {"sp8g", "x0123123123"},
                                                         {"sp_us002", "77"},
                                                         {"sp8fg", "5"},
                                                         {"kvx.u_UED_001", "22|3|9|1200|True|False"}};

void WriteFullLegacyProfile() {
    std::filesystem::remove_all(ScratchFolder());
    std::filesystem::create_directories(ScratchFolder());
    platform::PreferenceBackend::ResetForTest();
    pexla_test::LegacyPrefsFile defaults;
    pexla_test::LegacyPrefsFile package;
    defaults.Cipher("sp1", "120").Cipher("sp9", "es").Cipher("sp_dg001", "0");
    for (const std::string& key : TavrinPrefs::GetKnownPrefsKeysForMigration()) {
        const auto typed = kTypedValues.find(key);
        defaults.Cipher(key, typed != kTypedValues.end() ? typed->second : "1");
        package.Cipher(key, "2");  // Found stored: skipped without deciphering.
    }
    defaults.WriteAs(true);
    package.WriteAs(false);

    std::vector<pexla_test::LegacyGameRow> rows;
    for (const auto& [table, id] : std::initializer_list<std::pair<const char*, int>>{
             {"tbl1", 0}, {"tbl1", 420}, {"tbl3", 20261201}, {"tbl4", 20262201}}) {
        rows.push_back(pexla_test::LegacyGameRow{
            .table = table,
            .id = id,
            .difficulty = 3,
            .levelId = id == 0 ? 321 : 0,
            .board = pexla_test::VersionOneBoard(pexla_test::kPuzzleDigits, pexla_test::kPuzzleDigits),
            .solved = pexla_test::kSolutionDigits,
            .state = std::string("0"),
            .timeMs = std::string("60000"),
            .mistakes = std::string("1"),
        });
    }
    pexla_test::WriteLegacyDatabase(rows);
    BadgeMgr::ClearLocalState();
    DeferredPopupTracker::ResetForTest();
}

void BM_MigrationChainFullLegacyProfile(benchmark::State& state) {
    platform::DataFolder::SetRoot(ScratchFolder());
    platform::Settings::Load();
    platform::Settings::SetForTest("encryptionKey", "00112233445566778899aabbccddeeff");
    platform::DeviceClock::SetFixedUtcMs(1798372800000);
    for (auto _ : state) {
        state.PauseTiming();
        WriteFullLegacyProfile();
        state.ResumeTiming();
        // What the splash runs synchronously before its next frame.
        SplashScene::CheckVersionChange();
        SplashScene::RepairMapDifficultyIfNeeded();
    }
    state.counters["keys"] = static_cast<double>(TavrinPrefs::GetKnownPrefsKeysForMigration().size());
    std::filesystem::remove_all(ScratchFolder());
}
BENCHMARK(BM_MigrationChainFullLegacyProfile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
