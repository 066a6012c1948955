// The board save after one move, with notes on half the cells: every line is enciphered with a key
// derived for it, so a save that enciphers the whole file costs about one derivation per line; a save
// after one move should re-encipher only the lines that changed (goal: at most 1 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CryptoMgr.h"
#include "core/LevelData.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"

namespace {

using Mode = GameModeMgr::Mode;

// A data folder and a passphrase of the benchmark's own, never the deployed ones.
void UseScratchDataFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("pexla-bench-board-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    platform::DataFolder::SetRoot(folder);
    platform::PreferenceBackend::ResetForTest();
    platform::Settings::Load();
    platform::Settings::SetForTest("encryptionKey", "00112233445566778899aabbccddeeff");
}

constexpr const char* kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// Notes on every second cell: three digits each.
LevelData::BoardNotesIn HalfTheCellsNoted() {
    LevelData::BoardNotesIn notes;
    for (int i = 0; i < 81; ++i) {
        const bool noted = i % 2 == 0;
        notes.emplace_back("#cn:" + std::to_string(i),
                           noted ? std::vector<std::string>{"1", " ", " ", " ", "5", " ", " ", " ", "9"}
                                 : std::vector<std::string>(9, " "));
    }
    return notes;
}

// One move a save: the next empty cell takes its solution and loses its notes.
void BM_BoardSaveAfterOneMove(benchmark::State& state) {
    UseScratchDataFolder();
    GameData::Board_Data board = LevelData::BoardFromPuzzleTexts(kPuzzle, kSolution);
    LevelData::BoardNotesIn notes = HalfTheCellsNoted();
    LevelData::SaveData(Mode::MAP, 120, DifficultyMgr::Difficulty::NORMAL, 3, "0", board, notes);
    int cell = 0;
    int second = 0;
    for (auto _ : state) {
        state.PauseTiming();
        do {
            cell = (cell + 1) % 81;
        } while ((*board.initial)[static_cast<std::size_t>(cell)] != 0);
        if ((*board.unsolved)[static_cast<std::size_t>(cell)] != 0) {  // A fresh board once it is full.
            board = LevelData::BoardFromPuzzleTexts(kPuzzle, kSolution);
            notes = HalfTheCellsNoted();
        }
        (*board.unsolved)[static_cast<std::size_t>(cell)] = (*board.solved)[static_cast<std::size_t>(cell)];
        notes[static_cast<std::size_t>(cell)].second.assign(9, " ");
        ++second;
        state.ResumeTiming();
        LevelData::SaveData(Mode::MAP, 120, DifficultyMgr::Difficulty::NORMAL, 3, std::to_string(second),
                            board, notes);
    }
}
BENCHMARK(BM_BoardSaveAfterOneMove)->Unit(benchmark::kMillisecond);

// The same board with nothing to reuse (a change of passphrase): every line enciphered, under one key
// derivation for the save.
void BM_BoardSaveWholeFile(benchmark::State& state) {
    UseScratchDataFolder();
    const GameData::Board_Data board = LevelData::BoardFromPuzzleTexts(kPuzzle, kSolution);
    const LevelData::BoardNotesIn notes = HalfTheCellsNoted();
    bool other = false;
    for (auto _ : state) {
        state.PauseTiming();
        other = !other;
        platform::Settings::SetForTest(
            "encryptionKey", other ? "ffeeddccbbaa99887766554433221100" : "00112233445566778899aabbccddeeff");
        state.ResumeTiming();
        LevelData::SaveData(Mode::MAP, 120, DifficultyMgr::Difficulty::NORMAL, 3, "10", board, notes);
    }
}
BENCHMARK(BM_BoardSaveWholeFile)->Unit(benchmark::kMillisecond);

// What the enciphering of such a file cost with a key derived for every line: the plain lines of the
// board above, each through the randomised mode on its own (no file work).
void BM_BoardLinesEachWithItsOwnKey(benchmark::State& state) {
    UseScratchDataFolder();
    std::vector<std::string> plain = {"#id:120", "#di:2", "#ti:10", "#li:3"};
    for (const char* tag : {"#bi:", "#bu:", "#bs:"}) {
        std::string line = tag;
        for (int i = 0; i < 81; ++i) {
            line += kPuzzle[i];
            line += ',';
        }
        plain.push_back(line);
    }
    for (const auto& [key, slots] : HalfTheCellsNoted()) {
        if (slots[0] != " ")
            plain.push_back(key + ":1,5,9,");
    }
    for (auto _ : state) {
        for (const std::string& text : plain)
            benchmark::DoNotOptimize(CryptoMgr::Instance().Encrypt(text));
    }
}
BENCHMARK(BM_BoardLinesEachWithItsOwnKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
