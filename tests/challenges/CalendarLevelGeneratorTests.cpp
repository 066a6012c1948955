// Calendar puzzle numbers: every day and event level of the years the game runs maps to a puzzle the
// builder accepts, the search rules, the code 000, and the board files the fortune wheel writes.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "challenges/DailyChallengeLevelGenerator.h"
#include "challenges/EventLevelGenerator.h"
#include "challenges/EventMgr.h"
#include "core/LevelData.h"
#include "core/SudokuTokenizer.h"
#include "core/Tavrin.h"
#include "platform/CivilTime.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using Difficulty = DifficultyMgr::Difficulty;
using Mode = GameModeMgr::Mode;

// The sweeps below try just the values listed here, so a new difficulty has to be added by hand to
// be covered.
constexpr Difficulty kDifficulties[] = {Difficulty::VERY_EASY, Difficulty::EASY,      Difficulty::NORMAL,
                                        Difficulty::HARD,      Difficulty::VERY_HARD, Difficulty::MASTER};

using pexla_test::OnePuzzleStore;
using pexla_test::ReportLog;

// The last two digits of each filled entry, which must differ within one month or event.
template <class Levels>
bool LastTwoDigitsDiffer(const Levels& levels, int count) {
    // EASY numbers are built from these two digits alone, so two days with the same ending would
    // get the same puzzle.
    std::set<std::string> seen;
    // Counts from 1 because levels are numbered from 1 and entry 0 is left empty.
    for (int k = 1; k <= count; ++k) {
        // The size is tested first, so substr(1) leaves exactly two digits and isn't called on an
        // empty entry. insert gives false in second for an ending already in the set: after "123",
        // the code "423" fails on "23".
        if (levels[k].size() != 3 || !seen.insert(levels[k].substr(1)).second)
            return false;
    }
    return true;
}

}  // namespace

TEST(CalendarLevelGenerator, EveryDayFrom2020To2099MapsToAPuzzleTheBuilderAccepts) {
    for (int year = 2020; year <= 2099; ++year) {
        // 2020 starts in August, the month that the trophy record keeps at position 0.
        for (int month = year == 2020 ? 8 : 1; month <= 12; ++month) {
            DailyChallengeLevelGenerator generator(year, month);
            // All DAYS codes are checked even in a shorter month, while the loop below asks only
            // for days the month has. February 2026 has 31 codes but 28 days to look up.
            ASSERT_TRUE(LastTwoDigitsDiffer(generator.monthLevels, DailyChallengeLevelGenerator::DAYS))
                << year << "-" << month;
            for (int day = 1; day <= platform::CivilTime::DaysInMonth(year, month); ++day) {
                for (Difficulty difficulty : kDifficulties) {
                    int id = generator.GetLevelUniqueId(difficulty, day);
                    // Puzzles are numbered from 1, so a 0 from a code ending in "00" would fail
                    // here. The upper limit matters most for MASTER, which adds 400 to the whole
                    // three-digit code.
                    ASSERT_GE(id, 1) << year << "-" << month << "-" << day;
                    ASSERT_LE(id, SudokuTokenizer::MAX_LEVELS) << year << "-" << month << "-" << day;
                }
            }
        }
    }
}

TEST(CalendarLevelGenerator, EveryLevelOfEveryEventFrom2020To2099MapsToAPuzzleTheBuilderAccepts) {
    for (int year = 2020; year <= 2099; ++year) {
        for (int id = EventMgr::FIRST_EVENT_ID; id <= EventMgr::LAST_EVENT_ID; ++id) {
            // The ids are walked as plain integers and cast, so each number from the first to the
            // last has to be a real event.
            EventLevelGenerator generator(year, static_cast<EventMgr::EventId>(id));
            ASSERT_TRUE(LastTwoDigitsDiffer(generator.eventLevels, EventMgr::MAX_TOTAL_LEVELS))
                << year << " " << id;
            // An event may use fewer levels than the table holds: the codes are checked up to
            // MAX_TOTAL_LEVELS, the puzzle numbers only up to the event's own count.
            for (int level = 1; level <= EventMgr::GetTotalLevels(id); ++level) {
                for (Difficulty difficulty : kDifficulties) {
                    int number = generator.GetLevelUniqueId(difficulty, level);
                    ASSERT_GE(number, 1) << year << " " << id << " " << level;
                    ASSERT_LE(number, SudokuTokenizer::MAX_LEVELS) << year << " " << id << " " << level;
                }
            }
        }
    }
}

TEST(CalendarLevelGenerator, NumbersFollowTheCodeByDifficulty) {
    DailyChallengeLevelGenerator daily(2026, 12);
    // A second generator for the same month must give the same codes, so they depend on the date
    // and not on chance or on an earlier run.
    DailyChallengeLevelGenerator again(2026, 12);
    EXPECT_EQ(daily.monthLevels, again.monthLevels);
    EXPECT_TRUE(daily.monthLevels[0].empty());
    for (int day = 1; day <= DailyChallengeLevelGenerator::DAYS; ++day) {
        int three = std::stoi(daily.monthLevels[day]);
        // Works the number out independently. Code 347 gives 47, so EASY is 47, NORMAL 147, HARD
        // 247, VERY_HARD 347 and MASTER 747. Code 300 leaves 0, which is raised to 1.
        int two = std::max(three % 100, 1);
        EXPECT_EQ(daily.GetLevelUniqueId(Difficulty::VERY_EASY, day), two);
        EXPECT_EQ(daily.GetLevelUniqueId(Difficulty::EASY, day), two);
        EXPECT_EQ(daily.GetLevelUniqueId(Difficulty::NORMAL, day), two + 100);
        EXPECT_EQ(daily.GetLevelUniqueId(Difficulty::HARD, day), two + 200);
        EXPECT_EQ(daily.GetLevelUniqueId(Difficulty::VERY_HARD, day), two + 300);
        EXPECT_EQ(daily.GetLevelUniqueId(Difficulty::MASTER, day), three + 400);
    }

    EventLevelGenerator event(2026, EventMgr::EventId::LOVE);
    EXPECT_EQ(event.year, 2026);
    EXPECT_EQ(event.id, 4);
    for (int level = 1; level <= EventMgr::MAX_TOTAL_LEVELS; ++level) {
        int three = std::stoi(event.eventLevels[level]);
        // Events differ from days here: VERY_EASY takes the whole code plus 400, as MASTER does.
        // Code 305 gives 705 for VERY_EASY but 5 for EASY.
        EXPECT_EQ(event.GetLevelUniqueId(Difficulty::VERY_EASY, level), three + 400);
        EXPECT_EQ(event.GetLevelUniqueId(Difficulty::EASY, level), std::max(three % 100, 1));
        EXPECT_EQ(event.GetLevelUniqueId(Difficulty::MASTER, level), three + 400);
    }
    // Day 32 is past the last entry and must throw instead of reading outside the table; the wheel
    // hook turns the same day into a false result.
    EXPECT_THROW(daily.GetLevelUniqueId(Difficulty::EASY, 32), std::out_of_range);
}

TEST(CalendarLevelGenerator, SearchStartsAtTheYearsOffset) {
    // 2097 reads 46 from the event table: for NEW_YEAR n = 46 + 35 x 28 - 500 = 526, so level 1 starts at
    // offset 1 + 526 - 497 = 30, and the first level is never refused.
    EventLevelGenerator event(2097, EventMgr::EventId::NEW_YEAR);
    EXPECT_EQ(event.eventLevels[1], std::string(EventLevelGenerator::EVENT_NUMBER_SEED.substr(30, 3)));

    // Offsets outside 1 to 496 never give a code.
    DailyChallengeLevelGenerator daily(2026, 1);
    std::string kept = daily.monthLevels[5];
    // 0 and 497 are the nearest offsets on either side of the range. A refused offset must also
    // leave the day's earlier code in place, which the last check confirms.
    EXPECT_FALSE(daily.InsertNewLevel(5, 0));
    EXPECT_FALSE(daily.InsertNewLevel(5, 497));
    EXPECT_EQ(daily.monthLevels[5], kept);
}

TEST(CalendarLevelGenerator, YearsOutsideTheTableUseTheNumberOne) {
    ReportLog reports;
    DailyChallengeLevelGenerator daily2000(2000, 3);
    DailyChallengeLevelGenerator daily1999(1999, 3);
    EXPECT_EQ(daily2000.monthLevels, daily1999.monthLevels);  // Both a = 1.
    // The daily generator falls back to 1 without a report; the event generator below does report
    // the year.
    EXPECT_FALSE(reports.Contains("Y:"));

    EventLevelGenerator event(1999, EventMgr::EventId::ZODIAC);
    EXPECT_TRUE(reports.Contains("Y:1999"));
    // 25 levels plus the empty entry 0. The check of entry 25 shows that the search fills the
    // table to its end on the fallback number too.
    EXPECT_EQ(event.eventLevels.size(), 26u);
    EXPECT_FALSE(event.eventLevels[25].empty());

    // Past the table's end, and at the int limits, where the offset itself must not overflow.
    for (int year : {2499, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        EventLevelGenerator far(year, EventMgr::EventId::ZODIAC);
        EXPECT_TRUE(reports.Contains("Y:" + std::to_string(year))) << year;
        EXPECT_EQ(far.eventLevels, event.eventLevels) << year;  // Also a = 1.
    }
    EventLevelGenerator last(2498, EventMgr::EventId::ZODIAC);  // Reads the table's last two digits.
    // 2498 and 2499 are the two sides of the table's end. The log still holds the earlier reports,
    // so the check asks for this exact year.
    EXPECT_FALSE(reports.Contains("Y:2498"));
}

TEST(CalendarLevelGenerator, CodeZeroIsReportedAndReadAsOne) {
    ReportLog reports;
    DailyChallengeLevelGenerator daily(2026, 5);
    // Put in by hand, since the zero code is wanted on a known day whatever the search finds.
    daily.monthLevels[7] = "000";
    EXPECT_EQ(daily.GetLevelUniqueId(Difficulty::EASY, 7), 1);
    // The zero is replaced before the 400 is added, so MASTER gives 401 and not 400.
    EXPECT_EQ(daily.GetLevelUniqueId(Difficulty::MASTER, 7), 401);
    EXPECT_TRUE(reports.Contains("Lvl3Digit Error!\nDiff:EASY\nday:7\nMonLev[]:"));
    EXPECT_TRUE(reports.Contains("\nYear:2026\nMonth:5"));

    EventLevelGenerator event(2026, EventMgr::EventId::HALLOWEEN);
    event.eventLevels[3] = "000";
    EXPECT_EQ(event.GetLevelUniqueId(Difficulty::VERY_EASY, 3), 401);
    // The event report uses the daily wording, "day" and "MonLev" included, so the year and month
    // lines are what tell a daily report apart in the checks above.
    EXPECT_TRUE(reports.Contains("Lvl3Digit Error!\nDiff:VERY_EASY\nday:3\nMonLev[]:|"));
}

TEST(CalendarLevelGenerator, WheelHooksWriteTheStartingBoardFile) {
    OnePuzzleStore store;
    DailyChallengeLevelGenerator daily(2026, 12);
    // The level id is year, month and day in one number: the last two digits, 27, pick the day's
    // code.
    ASSERT_TRUE(daily.InsertNewDCLevel(20261227, Difficulty::HARD));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::DAILY_CHALLENGE), 20261227);
    EXPECT_EQ(LevelData::ReadData_Lives(Mode::DAILY_CHALLENGE), 3);
    EXPECT_EQ(LevelData::ReadData_Time(Mode::DAILY_CHALLENGE), 0.0f);
    // Builds the same puzzle directly from its number, so the file's solution is compared with a
    // source other than the hook.
    SudokuTokenizer expected(Mode::DAILY_CHALLENGE, Difficulty::HARD,
                             daily.GetLevelUniqueId(Difficulty::HARD, 27), 0);
    auto board = LevelData::ReadData_Board(Mode::DAILY_CHALLENGE, Difficulty::HARD);
    ASSERT_TRUE(board);
    // Nothing has been played yet, so the working board equals the given cells. The pointers are
    // followed to compare contents.
    EXPECT_EQ(*board->unsolved, *board->initial);
    EXPECT_EQ(*board->solved,
              *LevelData::BoardFromPuzzleTexts(expected.GetLevelInitialData(), expected.GetLevelSolvedData())
                   .solved);

    // The event id argument is not used: the generator's own id counts.
    EventLevelGenerator event(2026, EventMgr::EventId::LOVE);
    ASSERT_TRUE(event.InsertNewEventLevel(EventMgr::EventId::ZODIAC, 20260403, Difficulty::MASTER));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::EVENT), 20260403);
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::EVENT), 5);

    // Created after the successful writes, so an error found in it comes from the rejected day.
    ReportLog reports;
    EXPECT_FALSE(daily.InsertNewDCLevel(20261232, Difficulty::EASY));  // No day 32.
    EXPECT_FALSE(reports.errors.empty());
    // The bad day is turned away before anything is written: the file still holds the 27th.
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::DAILY_CHALLENGE), 20261227);
}
