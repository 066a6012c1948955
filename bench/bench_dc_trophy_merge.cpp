// The first trophy merge of the daily challenge for a player with trophy data in every month since August
// 2020 and no progress: counting the wins generates and stores a progress text for each of the 77 months.
// Each month line read costs a decipher and each stored one an encipher (each with its key derivation);
// each rewrite of dcd.dat is an atomic replace with its fsync. Argument 0: no dcd.dat yet; 1: a line per
// month holding only the difficulties chosen on the wheel.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>

#include "challenges/DailyChallengeMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/DCData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"

namespace {

constexpr std::int64_t kToday = 1798372800000;  // 27 December 2026, 12:00 UTC: position 76.
constexpr int kMonths = 77;

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pexla-bench-dc-merge-" + std::to_string(::getpid()));
    return folder;
}

// Won months of 40 to 90 stars, and a month not won now and then.
std::u16string TrophyText() {
    std::u16string text(kMonths, u'\0');
    for (int i = 0; i < kMonths; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char16_t>(i % 7 == 3 ? 20 + i % 40 : 140 + i % 50);
    return text;
}

void StageProfile(bool withDifficultyLines) {
    std::filesystem::remove_all(ScratchFolder());
    std::filesystem::create_directories(ScratchFolder());
    platform::DataFolder::SetRoot(ScratchFolder());
    platform::PreferenceBackend::ResetForTest();
    platform::Settings::Load();
    platform::Settings::SetForTest("encryptionKey", "00112233445566778899aabbccddeeff");
    platform::DeviceClock::SetFixedUtcMs(kToday);
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    Tavrin::SetServerTime(kToday);
    UserDCMgr::Reset();
    TavrinPrefs::SetString(UserDCMgr::SP_DC_TROPHIES, UserDCMgr::EncodeTrophyText(TrophyText()), true);
    if (withDifficultyLines) {
        for (int i = 0; i < kMonths; ++i) {
            const auto [year, month] = DailyChallengeMgr::GetYearMonthFromPosition(i);
            DCData::SaveData(DCData::DEFAULT_MONTH_TEXT, "x2" + std::string(30, '0'), year, month);
        }
    }
    UserDCMgr::Reset();  // No cache left from staging.
}

void BM_FirstTrophyMerge(benchmark::State& state) {
    const bool withDifficultyLines = state.range(0) != 0;
    const std::string cloud = UserDCMgr::EncodeTrophyText(TrophyText());
    for (auto _ : state) {
        state.PauseTiming();
        StageProfile(withDifficultyLines);
        state.ResumeTiming();
        UserDCMgr::SyncDailyChallengeTrophies(cloud);
    }
    // The stored result, to compare between versions: a digest of every month's two texts.
    std::string stored;
    for (int i = 0; i < kMonths; ++i) {
        const auto [year, month] = DailyChallengeMgr::GetYearMonthFromPosition(i);
        const std::array<std::string, 2> texts = DCData::ReadData(year, month);
        stored += texts[0] + texts[1];
    }
    state.SetLabel("stored " + std::to_string(std::hash<std::string>{}(stored) % 1000000007) + " " +
                   std::string(DCData::ReadData(2020, 8)[0]));
    std::filesystem::remove_all(ScratchFolder());
}
BENCHMARK(BM_FirstTrophyMerge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
