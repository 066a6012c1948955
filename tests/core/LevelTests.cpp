// Level numbering: the number of map levels by server-zone month, pages and sections, classic games.
#include <gtest/gtest.h>

#include "core/ClassicLevelMgr.h"
#include "core/LevelData.h"
#include "core/LevelMgr.h"
#include "core/PageMgr.h"
#include "core/SudokuTokenizer.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "tests/fixtures/ReportLog.h"

#include <stdexcept>

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

// These tests check how the number of map levels follows from a month, how sections and pages
// follow from that number, and how a classic game is created. Utc turns a calendar moment into
// milliseconds, which the tests hand to the server time or the device clock. PageMgr keeps the
// count it first works out, so a test that changes the month has to ask for a recalculation before
// it reads the totals.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0) {
    return platform::CivilTime{year, month, day, hour, minute, 0, 0}.ToUnixMs();
}

TEST(MapLevels, CountGrowsWithTheServerZoneMonthBetween8000And10000) {
    struct Case {
        const char* what;
        std::int64_t serverMs;  // 0: no reply, the device's month counts.
        int offsetMinutes;
        int levels, sections, pages;
    };
    // Near the top of the range each month adds 100 levels, up to 10000. A section holds 35 levels
    // and a page 25, both rounded up: 9700 / 35 = 277.1 gives 278 sections, and 9700 / 25 gives
    // 388 pages. The row without server time has to stay first, because the loop never takes back
    // a server time once it is set. With an offset of 60 minutes, 23:30 on 28 February is already
    // 00:30 on 1 March.
    const Case cases[] = {
        {"December 2026 by the device", 0, 0, 9700, 278, 388},
        {"December 2026", Utc(2026, 12, 15, 12), 0, 9700, 278, 388},
        {"August 2020", Utc(2020, 8, 1, 0), 0, 8000, 229, 320},
        {"March 2027", Utc(2027, 3, 1, 0), 0, 10000, 286, 400},
        {"February 2027", Utc(2027, 2, 28, 22, 30), 0, 9900, 283, 396},
        {"March 2027 in the server's zone", Utc(2027, 2, 28, 23, 30), 60, 10000, 286, 400},
        {"2031", Utc(2031, 6, 1), 0, 10000, 286, 400},
    };
    for (const Case& c : cases) {
        Tavrin::SetServerTimeZoneOffsetMinutes(c.offsetMinutes);
        if (c.serverMs != 0)
            Tavrin::SetServerTime(c.serverMs);
        // GetTotalLevels would otherwise go on returning the count of the row before.
        PageMgr::RecalculateTotalLevelsForMigration();
        EXPECT_EQ(PageMgr::GetTotalLevels(), c.levels) << c.what;
        EXPECT_EQ(PageMgr::GetTotalMaps(), c.sections) << c.what;
        EXPECT_EQ(PageMgr::GetLastPage(), c.pages) << c.what;
    }
}

// The count by date gives a plain 0 here, and GetTotalLevels raises it to the minimum of 8000,
// which makes 8000 / 35 = 228.6, so 229 sections.
TEST(MapLevels, AMonthBeforeTheFirstDailyChallengeGivesTheLeastNumber) {
    platform::DeviceClock::SetFixedUtcMs(Utc(2019, 5, 1));
    EXPECT_EQ(PageMgr::GetTotalLevelsByDate(), 0);
    EXPECT_EQ(PageMgr::GetTotalLevels(), LevelMgr::TOTAL_LEVELS);
    EXPECT_EQ(PageMgr::GetTotalMaps(), 229);
}

TEST(MapLevels, AFailureOfTheCountReachesTheFallbackWhichReportsItAndGives8000) {
    platform::DeviceClock::SetFixedUtcMs(
        Utc(2300, 5, 1));  // No server time: the device's year is past the calendar.
    // The count by date lets the exception out. GetTotalLevels catches the same failure, reports
    // it and returns the minimum.
    EXPECT_THROW(PageMgr::GetTotalLevelsByDate(), std::out_of_range);
    pexla_test::ReportLog log;
    EXPECT_EQ(PageMgr::GetTotalLevels(), LevelMgr::TOTAL_LEVELS);
    EXPECT_TRUE(log.Contains("GetTotalLevels"));
}

TEST(MapLevels, TheCountStaysForTheRunUntilTheMigrationAsksAgain) {
    EXPECT_EQ(PageMgr::GetTotalLevels(), 9700);
    Tavrin::SetServerTime(Utc(2027, 1, 2));
    EXPECT_EQ(PageMgr::GetTotalLevelsByDate(), 9800);
    EXPECT_EQ(PageMgr::GetTotalLevels(), 9700);
    PageMgr::RecalculateTotalLevelsForMigration();
    EXPECT_EQ(PageMgr::GetTotalLevels(), 9800);
}

TEST(MapPages, LegacyPageAndCurrentPage) {
    // A legacy page holds 25 levels counted from 1, so the page is (level - 1) / 25 + 1: level 400
    // gives 16 and level 401 gives 17.
    const std::pair<int, int> pages[] = {{1, 1}, {25, 1}, {26, 2}, {400, 16}, {401, 17}};
    for (const auto& [level, page] : pages) {
        TavrinPrefs::SetInt("sp8b", level, true);
        EXPECT_EQ(PageMgr::GetLegacyMapPageToSync(), page) << level;
    }

    PageMgr::SetCurrentPage(0);
    PageMgr::SetCurrentPage(389);  // Beyond the last of December 2026's 388 pages.
    // Both refused pages leave no entry at all, so an out-of-range page is dropped and not clamped
    // to the nearest valid one.
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey("sp24a"));
    PageMgr::SetCurrentPage(388);
    EXPECT_EQ(TavrinPrefs::GetInt("sp24a", 0), 388);
    PageMgr::SetCurrentPage(1);
    EXPECT_EQ(TavrinPrefs::GetInt("sp24a", 0), 1);
}

// Classic games are drawn from the real store, enciphered with the deployed passphrase.
TEST(ClassicLevels, ANewGameIsARandomPuzzleOfTheDifficultyInTheClassicFile) {
    platform::Settings::ResetForTest();
    platform::Settings::Load();
    // The puzzle is drawn at random, so only the range of its id can be checked, from 1 to the
    // number given here.
    const std::pair<Difficulty, int> cases[] = {
        {Difficulty::MASTER, 800}, {Difficulty::VERY_EASY, 100}, {Difficulty::HARD, 100}};
    for (const auto& [difficulty, most] : cases) {
        const int id = ClassicLevelMgr::CreateNewClassicLevel(difficulty);
        EXPECT_GE(id, 1);
        EXPECT_LE(id, most);
        EXPECT_EQ(ClassicLevelMgr::GetSavedLevelID(), id);
        EXPECT_EQ(ClassicLevelMgr::GetSavedDifficultyIndex(), static_cast<int>(difficulty));
        EXPECT_EQ(LevelData::ReadData_Lives(Mode::CLASSIC), 3);
        EXPECT_EQ(LevelData::ReadData_Time(Mode::CLASSIC), 0.0f);
        const auto boards = LevelData::ReadData_Board(Mode::CLASSIC, difficulty);
        ASSERT_TRUE(boards);
        // No cell is filled in yet, so the board being played equals the starting one.
        EXPECT_EQ(*boards->unsolved, *boards->initial);
    }
}

TEST(ClassicLevels, APuzzleThatCannotBeBuiltLeavesNoClassicFile) {
    platform::Settings::ResetForTest();
    platform::Settings::Load();
    // A good game comes first, so that the later checks show a failed creation removes the earlier
    // file too.
    ASSERT_GT(ClassicLevelMgr::CreateNewClassicLevel(Difficulty::EASY), 0);
    ASSERT_TRUE(LevelData::FileExists(Mode::CLASSIC));

    SudokuTokenizer::SetTokenSourceForTest([](Difficulty, int) { return std::string("damaged|token"); });
    EXPECT_EQ(ClassicLevelMgr::CreateNewClassicLevel(Difficulty::EASY), -1);
    // The token source is static. An empty function takes the damaged one away before another test
    // can draw from it.
    SudokuTokenizer::SetTokenSourceForTest({});
    EXPECT_FALSE(LevelData::FileExists(Mode::CLASSIC));
    EXPECT_EQ(ClassicLevelMgr::GetSavedLevelID(), -1);
}

}  // namespace
