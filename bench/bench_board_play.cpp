// The board screen in play, headless: one frame with nothing changing (goal: no heap allocation), one frame
// with a digit entered from the keypad (input, highlights, digit counts, clock), and a whole board from the
// first digit to the win, each as CPU time per frame (goal: at most 0.5 ms a frame).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "board/Grid_Layout.h"
#include "board/InputModeMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "platform/Crypto.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "tests/fixtures/PuzzleStoreSupport.h"

namespace {

std::atomic<long long> gAllocations{0};
bool gTrap = false;  // BENCH_TRAP_ALLOC: stop in the debugger at the first allocation of an idle frame.

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    if (gTrap)
        __builtin_trap();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Not inlined: GCC would otherwise see free() on memory from operator new and warn of a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Mode = GameModeMgr::Mode;
constexpr const char* kGrid = "Canvas/SafeArea/BoardArea/Square/Grid";
constexpr const char* kKeypad = "Canvas/SafeArea/Keypad_CLASSIC";

// A data folder and a passphrase of the benchmark's own, never the deployed ones.
void UseScratchDataFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("pexla-bench-play-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    platform::DataFolder::SetRoot(folder);
    platform::PreferenceBackend::ResetForTest();
    platform::Settings::Load();
    platform::Settings::SetForTest("encryptionKey", "00112233445566778899aabbccddeeff");
}

struct Board {
    engine::Headless app;
    pexla_test::OnePuzzleStore store;
    Grid_Layout* grid = nullptr;

    Board() { Open(); }
    void Open() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));  // Leaves the last board.
        app.Step(1);
        LevelData::DeleteFile(Mode::MAP);  // A new board each time, never a resumed one.
        LevelData::EnsureLevelData(Mode::MAP, DifficultyMgr::Difficulty::NORMAL, 120);
        GameData::Instance().SetData(Mode::MAP, DifficultyMgr::Difficulty::NORMAL, 120);
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::GAMEPLAY));
        app.StepUntil(
            [&] {
                grid = engine::UiDriver::Find<Grid_Layout>(kGrid);
                return grid != nullptr && grid->IsGridInited();
            },
            60);
        app.Step(3);
        FindPoints();
    }
    int NextEmpty() const {
        for (int i = 0; i < grid->CellCount(); ++i) {
            if (grid->Cell(i)->Get_Cell_Number() == 0)
                return i;
        }
        return -1;
    }
    // Screen points of the cells and keys, found once: a frame then sees two taps as device input.
    std::vector<engine::Vector2> cellAt, keyAt;
    void FindPoints() {
        cellAt.clear();
        keyAt.clear();
        for (int i = 0; i < 81; ++i)
            cellAt.push_back(*engine::UiDriver::CenterOf(std::string(kGrid) + "/Cell" + std::to_string(i)));
        for (int d = 1; d <= 9; ++d)
            keyAt.push_back(*engine::UiDriver::CenterOf(std::string(kKeypad) + "/Key" + std::to_string(d)));
    }
    // Taps the cell and its solution's key; the next frame handles them.
    void Enter(int cell) {
        const engine::Vector2 c = cellAt[static_cast<std::size_t>(cell)];
        const engine::Vector2 k = keyAt[static_cast<std::size_t>(grid->Cell(cell)->Get_Correct_Number() - 1)];
        engine::Input::PressPointer(c.x, c.y);
        engine::Input::PressPointer(k.x, k.y);
    }
};

// PERF_CTL_FD and PERF_ACK_FD (perf record -D -1 --control fd:N,M): the profiler samples only the frames
// measured.
int EnvFd(const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : -1;
}
void Profile(bool on) {
    static const int control = EnvFd("PERF_CTL_FD"), ack = EnvFd("PERF_ACK_FD");
    if (control < 0 || ack < 0)
        return;
    const char* command = on ? "enable\n" : "disable\n";
    char answer[5];
    if (::write(control, command, std::strlen(command)) > 0) [[maybe_unused]]
        ssize_t read = ::read(ack, answer, sizeof answer);
}

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The calling thread's CPU time alone: the frame's own cost, without the file syncs and picture loads
// that other threads of the process do meanwhile.
double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The process's CPU time in the kernel (the saves' file system work), in seconds.
double SystemSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
}

void BM_BoardFrameNothingChanges(benchmark::State& state) {
    UseScratchDataFolder();
    Tavrin::TEST_MODE = false;
    Board board;
    board.app.Step(10);
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = gAllocations.load();
        gTrap = frames > 50 && std::getenv("BENCH_TRAP_ALLOC") != nullptr;
        board.app.Step(1);
        gTrap = false;
        allocations += gAllocations.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_BoardFrameNothingChanges)->Unit(benchmark::kMicrosecond);

void BM_BoardFrameWithADigit(benchmark::State& state) {
    UseScratchDataFolder();
    Tavrin::TEST_MODE = false;
    Board board;
    for (auto _ : state) {
        int cell = board.NextEmpty();
        if (cell < 0 || GameData::Instance().gameStatus != GameData::GameStatus::PLAYING) {
            state.PauseTiming();
            board.Open();
            state.ResumeTiming();
            cell = board.NextEmpty();
        }
        board.Enter(cell);
        board.app.Step(1);
    }
}
BENCHMARK(BM_BoardFrameWithADigit)->Unit(benchmark::kMicrosecond);

void BM_WholeBoardToTheWin(benchmark::State& state) {
    UseScratchDataFolder();
    Tavrin::TEST_MODE = false;
    Board board;
    double cpu = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.Open();
        state.ResumeTiming();
        const double started = CpuSeconds();
        for (int cell = board.NextEmpty(); cell >= 0; cell = board.NextEmpty()) {
            board.Enter(cell);
            board.app.Step(1);
            ++frames;
        }
        board.app.Step(30);  // The last waves and the win.
        frames += 30;
        cpu += CpuSeconds() - started;
        benchmark::DoNotOptimize(GameData::Instance().gameStatus);
    }
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / static_cast<double>(frames);
}
BENCHMARK(BM_WholeBoardToTheWin)->Unit(benchmark::kMillisecond)->Iterations(3);

// Not inlined (nor a tail call): a profile of the benchmark finds the timed frame under this name.
[[gnu::noinline]] void TheWinFrame(Board& board) {
    board.app.Step(1);
    benchmark::ClobberMemory();
}

// The frame that enters the last digit: the win's statistics, achievements, saves and dialog. Goal: at most
// 0.5 ms CPU, no key derivation once the keys were used, and at most one save of each file. cpu_ms is the
// whole process's CPU time during the frame (its background threads too), frame_thread_cpu_ms the frame's
// own thread.
void BM_WinFrame(benchmark::State& state) {
    UseScratchDataFolder();
    Tavrin::TEST_MODE = false;
    Board board;
    std::map<std::string, int> saves;  // File name to saves in the timed frame.
    bool counting = false;
    platform::Files::SetBeforeRenameHookForTest([&](const std::filesystem::path& temp) {
        if (counting) {
            std::string name = temp.filename().string();
            ++saves[name.substr(0, name.find(".tmp."))];
        }
        return true;
    });
    double cpu = 0.0, kernel = 0.0, frameThread = 0.0;
    long long wins = 0, derivations = 0, prefsSaves = 0, allocations = 0;
    int mostSavesOfAFile = 0;
    long long filesSaved = 0;
    // Opens a new board and enters every digit but the last; returns the last empty cell, its digit not
    // entered yet.
    const auto toTheLastDigit = [&] {
        board.Open();
        std::vector<int> empty;
        for (int i = 0; i < board.grid->CellCount(); ++i) {
            if (board.grid->Cell(i)->Get_Cell_Number() == 0)
                empty.push_back(i);
        }
        for (std::size_t i = 0; i + 1 < empty.size(); ++i) {
            board.Enter(empty[i]);
            board.app.Step(1);
        }
        board.app.Step(2);
        return empty.back();
    };
    // One win untimed first: a run's first win derives the keys its entries had not used yet.
    board.Enter(toTheLastDigit());
    board.app.Step(31);
    for (auto _ : state) {
        state.PauseTiming();
        board.Enter(toTheLastDigit());
        saves.clear();
        const std::uint64_t derivationsBefore = platform::crypto::Pbkdf2Count();
        const std::uint64_t prefsBefore = platform::PreferenceBackend::WriteCount();
        const std::uint64_t rewritesBefore = platform::PreferenceBackend::RewriteCount();
        const long long allocationsBefore = gAllocations.load();
        state.ResumeTiming();
        const double started = CpuSeconds(), startedInKernel = SystemSeconds();
        const double startedOnThread = ThreadCpuSeconds();
        counting = true;
        Profile(true);
        TheWinFrame(board);
        Profile(false);
        counting = false;
        frameThread += ThreadCpuSeconds() - startedOnThread;
        cpu += CpuSeconds() - started;
        kernel += SystemSeconds() - startedInKernel;
        state.PauseTiming();
        allocations += gAllocations.load() - allocationsBefore;
        derivations += static_cast<long long>(platform::crypto::Pbkdf2Count() - derivationsBefore);
        const std::uint64_t prefsWrites = platform::PreferenceBackend::WriteCount() - prefsBefore;
        prefsSaves += static_cast<long long>(prefsWrites);
        // A rewrite of the preference file passes the rename hook; an append to its journal does not.
        const std::uint64_t appends =
            prefsWrites - (platform::PreferenceBackend::RewriteCount() - rewritesBefore);
        if (appends > 0)
            saves[platform::PreferenceBackend::JournalFileName()] += static_cast<int>(appends);
        for (const auto& [name, count] : saves) {
            mostSavesOfAFile = std::max(mostSavesOfAFile, count);
            if (std::getenv("BENCH_LIST_SAVES") != nullptr)
                std::fprintf(stderr, "saved %s %d\n", name.c_str(), count);
        }
        filesSaved += static_cast<long long>(saves.size());
        ++wins;
        if (GameData::Instance().gameStatus == GameData::GameStatus::PLAYING)
            state.SkipWithError("the last digit did not win");
        board.app.Step(30);  // The dialog's waves, untimed.
        state.ResumeTiming();
    }
    platform::Files::SetBeforeRenameHookForTest(nullptr);
    const double n = static_cast<double>(wins);
    state.counters["cpu_ms"] = cpu * 1000.0 / n;
    state.counters["cpu_ms_goal"] = 0.5;
    state.counters["frame_thread_cpu_ms"] = frameThread * 1000.0 / n;
    state.counters["kernel_ms"] = kernel * 1000.0 / n;
    state.counters["pbkdf2"] = static_cast<double>(derivations) / n;
    state.counters["prefs_saves"] = static_cast<double>(prefsSaves) / n;
    state.counters["most_saves_of_a_file"] = mostSavesOfAFile;
    state.counters["files_saved"] = static_cast<double>(filesSaved) / n;
    state.counters["allocs"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_WinFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
