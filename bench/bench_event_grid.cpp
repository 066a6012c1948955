// The event scene's answer to a good "ue" reply for a 25-level event (ZODIAC 2026, a 5 x 5 grid, twelve
// levels won, one of them rejected): the player's data, the leaderboard and the level grid rebuilt, then
// the frame in which the new tiles start. Counted per rebuild: reads of row 5 of the user data file (each
// a file read and a decipher) and sprite lookups by path (the rows' avatars among them). A second
// benchmark runs the star counter's count from 0 to the player's stars, as the reply's load sets it going;
// every value it shows goes to the star pictures and the bar.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "challenges/EventMgr.h"
#include "challenges/EventScene.h"
#include "challenges/UserEventData.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "core/UserData.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/ui/Resources.h"
#include "online/WSEvents.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "progress/UserMgr.h"
#include "widgets/NumberCounter.h"

namespace {

using Row = UserData::RowData;

// A data folder, a passphrase and server addresses of the benchmark's own: nothing leaves the machine.
void UseScratchDataFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("pexla-bench-event-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }();
    platform::DataFolder::SetRoot(folder);
    platform::PreferenceBackend::ResetForTest();
    platform::Settings::Load();
    platform::Settings::SetForTest("encryptionKey", "00112233445566778899aabbccddeeff");
    platform::Settings::SetForTest("serverHost", "http://127.0.0.1:9");
    platform::Settings::SetForTest("probeUrl", "http://127.0.0.1:9/generate_204");
}

struct EventScreen {
    engine::Headless app{0.05};
    engine::Handle<EventScene> scene;

    EventScreen() {
        UseScratchDataFolder();
        // A day into ZODIAC 2026 on the server's clock.
        const EventMgr probe(EventMgr::EventId::ZODIAC, platform::CivilTime{2026, 1, 1, 12, 0}.ToUnixMs());
        const std::int64_t now = probe.calStartDate + 24 * 3600000LL;
        platform::DeviceClock::SetFixedUtcMs(now);
        Tavrin::SetServerTimeZoneOffsetMinutes(0);
        Tavrin::SetServerTime(now);
        EventMgr::_instance = std::make_unique<EventMgr>(EventMgr::EventId::ZODIAC, now);
        UserMgr::SetUserGameID(42, std::string("Ana"));
        UserEventData* record = UserEventData::Instance();
        const int base = EventMgr::Instance()->GetLevelBase();
        for (int level = 1; level <= 12; ++level)
            record->AddLevelFinished(base + level, level == 7 ? 0 : 1000 + level, 3, 2);
        record->HasTicket = true;
        std::vector<LeaderboardPlayer> players;
        for (int i = 0; i < 20; ++i)
            players.push_back(
                {7000 + i, "Player " + std::to_string(i), i % 10, 0, 1, 40 - i, 20000 - 500 * i});
        record->SetLeaderboardPlayers(players);
        record->SaveEventData();
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::EVENT));
        app.StepSeconds(1.5);
        scene = EventScene::Instance();
    }
};

void BM_EventGridRebuildAfterUe(benchmark::State& state) {
    EventScreen screen;
    const std::uint64_t readsBefore = UserData::ReadCount(Row::EVENT_LEVELS_DFFICULTY);
    const std::uint64_t loadsBefore = engine::Resources::SpriteLoadCount();
    for (auto _ : state) {
        WSEvents::WebserviceCallbackFinished_Method("ue", 0);
        screen.app.Step(1);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["row5_reads"] =
        static_cast<double>(UserData::ReadCount(Row::EVENT_LEVELS_DFFICULTY) - readsBefore) / n;
    state.counters["row5_reads_goal"] = 1;
    state.counters["sprite_loads"] =
        static_cast<double>(engine::Resources::SpriteLoadCount() - loadsBefore) / n;
    state.SetLabel(screen.scene.Get() != nullptr ? "ZODIAC 2026, 25 levels" : "no event scene");
}
BENCHMARK(BM_EventGridRebuildAfterUe)->Unit(benchmark::kMillisecond);

void BM_EventStarCountAfterUe(benchmark::State& state) {
    EventScreen screen;
    NumberCounter* stars = screen.scene->starsNC.Get();
    std::uint64_t loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stars->InitValue(0);
        const std::uint64_t before = engine::Resources::SpriteLoadCount();
        state.ResumeTiming();
        // What the reply's load of the player's data does to the counter; the rows' avatars stay out.
        stars->SetValue(UserEventData::Instance()->Stars);
        screen.app.StepSeconds(1.2);  // The whole count.
        loads += engine::Resources::SpriteLoadCount() - before;
    }
    state.counters["sprite_loads"] = static_cast<double>(loads) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EventStarCountAfterUe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
