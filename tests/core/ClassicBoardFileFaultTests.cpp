// A classic board file that cannot be read (a disk that filled it with zeros, a folder in its place) is no
// saved game: the press of Play reads it once, reports it, and a new classic game is written in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ClassicLevelMgr.h"
#include "core/LevelData.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/ReportLog.h"

namespace {

namespace fs = std::filesystem;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

long Reports(const pexla_test::ReportLog& log) {
    return std::count_if(log.errors.begin(), log.errors.end(), [](const std::string& line) {
        return line.find("Unreadable classic board file") != std::string::npos;
    });
}

TEST(ClassicBoardFile, AnUnreadableFileIsNoSavedGameAndANewGameIsBuiltOverOrBesideIt) {
    pexla_test::OnePuzzleStore store;
    const fs::path file = LevelData::GetFullPathName(Mode::CLASSIC);
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"zeros", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, '\0'); }},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"an empty folder", [](const fs::path& f) { fs::create_directories(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pexla_test::ReportLog log;
        fs::remove_all(file);
        fs::create_directories(file.parent_path());
        c.make(file);
        // What a press of Play asks, in its order: no throw, one report, no saved game.
        EXPECT_EQ(ClassicLevelMgr::GetSavedLevelID(), -1);
        EXPECT_EQ(ClassicLevelMgr::GetSavedDifficultyIndex(), -1);
        EXPECT_EQ(Reports(log), 1);
        const int id = ClassicLevelMgr::CreateNewClassicLevel(Difficulty::EASY);
        ASSERT_GT(id, 0);
        EXPECT_TRUE(fs::is_regular_file(file));
        EXPECT_EQ(ClassicLevelMgr::GetSavedLevelID(), id);
        EXPECT_TRUE(LevelData::EnsureLevelData(Mode::CLASSIC, Difficulty::EASY, id));
        EXPECT_EQ(Reports(log), 1);
    }
    EXPECT_TRUE(fs::is_directory(fs::path(file.string() + ".damaged")));  // The folder, set aside.
}

}  // namespace
