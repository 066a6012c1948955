// The weekly report's arithmetic: the five scores and their totals for past weeks and the week in
// progress, the tip of the weakest score with a given draw, and the dates text of a week.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/TavrinPrefs.h"
#include "platform/Culture.h"
#include "progress/UserStatsMgr.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using Week = UserStatsMgr::StatsHistoryDataIndex;
using pexla_test::SetNowUtc;

// Named fields for the counters of a week, in the order in which they are stored after the version
// and the Monday.
struct Record {
    int won, mistakes, difficulty, days, seconds;
};

std::string WeekText(int monday, const Record& r) {
    return "1|" + std::to_string(monday) + "|" + std::to_string(r.won) + "|" + std::to_string(r.mistakes) +
           "|" + std::to_string(r.difficulty) + "|" + std::to_string(r.days) + "|" +
           std::to_string(r.seconds);
}

// The week in progress begins on Monday 30 November 2026; the day given is today, in that week.
void StoreCurrentWeek(int today, const Record& r) {
    // Both values are written straight to the preferences. The day turns 30 into 20261130 and, by
    // adding 100 to reach the next month, 2 into 20261202.
    TavrinPrefs::SetString(UserStatsMgr::SP_STATS_CURRENT, WeekText(20261130, r), true);
    TavrinPrefs::SetInt(UserStatsMgr::SP_STATS_CURRENT_DAY, 20261100 + (today < 30 ? today + 100 : today),
                        true);
    if (today >= 30)
        SetNowUtc(2026, 11, today);
    else
        SetNowUtc(2026, 12, today);
    // The manager has to read again after the keys and the clock are set, or it would go on with
    // the week it already holds.
    UserStatsMgr::ReloadForTest();
}

// Fills the last slot only and leaves the first and previous weeks empty. The default Monday is
// the one right before the current week.
void StoreLastWeek(const Record& r, int monday = 20261123) {
    const std::string empty = UserStatsMgr::STATS_WEEK_DEFAULT;
    TavrinPrefs::SetString(UserStatsMgr::SP_STATS_HISTORY,
                           "1\\" + empty + "\\" + empty + "\\" + WeekText(monday, r), true);
    UserStatsMgr::ReloadForTest();
}

// The order is the one used by the expected scores and by the radar values, so the arrays can be
// compared by index.
std::array<int, 5> Scores(Week week) {
    return {UserStatsMgr::GetPrecision(week), UserStatsMgr::GetSpeed(week),
            UserStatsMgr::GetConcentration(week), UserStatsMgr::GetIntensity(week),
            UserStatsMgr::GetDedication(week)};
}

}  // namespace

TEST(WeeklyReport, ScoresOfPastWeeksAndTheWeekInProgress) {
    struct Case {
        const char* what;
        bool past;
        int today;  // Day of the current week's calendar (30 = the Monday, 1 to 6 the days after).
        Record record;
        std::array<int, 5> scores;  // Precision, speed, concentration, intensity, dedication.
    };
    // Precision is 100 less a third of 100 for each mistake per win: 6 in 10 wins cost 20, and
    // 33.3 is cut to 33, leaving 67. Speed loses 20 for each full 600 seconds a win, down to 20 at
    // 2400. Intensity is the mean difficulty out of 5, so 20 over 10 wins gives 40.
    const Case cases[] = {
        {"10 wins, 6 mistakes, 599.9 s a win", true, 2, {10, 6, 20, 3, 5999}, {80, 100, 47, 40, 42}},
        {"31 mistakes, exactly 600 s a win", true, 2, {10, 31, 50, 7, 6000}, {0, 80, 47, 100, 100}},
        {"21 wins, all very easy, 2400 s a win", true, 2, {21, 0, 0, 0, 50400}, {100, 20, 100, 0, 0}},
        {"30 mistakes for 10 wins is not too many", true, 2, {10, 30, 10, 1, 12000}, {0, 60, 47, 20, 14}},
        {"one mistake a win truncates 33.3", true, 2, {1, 1, 5, 1, 1800}, {67, 40, 4, 100, 14}},
        {"more days than the week", true, 2, {25, 0, 200, 9, 100}, {100, 100, 100, 100, 100}},
        {"an empty past week", true, 2, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"Monday, three wins on one day", false, 30, {3, 0, 6, 1, 3600}, {100, 60, 100, 40, 100}},
        {"Wednesday, four wins on two days", false, 2, {4, 3, 4, 2, 7196}, {75, 60, 44, 20, 66}},
        {"Sunday, 21 wins on seven days", false, 6, {21, 0, 105, 7, 100}, {100, 100, 100, 100, 100}},
        {"an empty current week", false, 3, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs its own start, since a history stored by an earlier row would otherwise
        // remain.
        UserStatsMgr::ResetUserStats();
        if (c.past) {
            // Past weeks need a current week too: it sets the clock to the week after the one
            // scored, and its zero counters show that the scores come from the history.
            StoreCurrentWeek(c.today, {0, 0, 0, 0, 0});
            StoreLastWeek(c.record);
        } else {
            StoreCurrentWeek(c.today, c.record);
        }
        const Week week = c.past ? Week::LAST_WEEK : Week::CURRENT_WEEK;
        EXPECT_EQ(Scores(week), c.scores);
        int total = 0;
        for (int s : c.scores)
            total += s;
        EXPECT_EQ(UserStatsMgr::GetTotalScore(week), total);
        const std::array<float, 5> values = UserStatsMgr::GetRadarTargetValues(week);
        // The chart takes the same five scores as fractions, so 47 becomes 0.47.
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_FLOAT_EQ(values[i], static_cast<float>(c.scores[i]) / 100.0f);
    }
}

// A past week is measured against 21 wins and 7 days, the current one against 3 wins for each day
// begun. Ten wins are thus 10/12 = 83 or 10/21 = 47, and three days are 3/4 = 75 or 3/7 = 42, cut
// and not rounded.
TEST(WeeklyReport, TheSameWinsCountAgainstTheDaysGoneInTheCurrentWeekOnly) {
    StoreCurrentWeek(3, {10, 0, 10, 3, 600});  // Thursday: d = 3, so q = 12 wins and 4 days.
    StoreLastWeek({10, 0, 10, 3, 600});
    EXPECT_EQ(UserStatsMgr::GetConcentration(Week::CURRENT_WEEK), 83);
    EXPECT_EQ(UserStatsMgr::GetConcentration(Week::LAST_WEEK), 47);
    EXPECT_EQ(UserStatsMgr::GetDedication(Week::CURRENT_WEEK), 75);
    EXPECT_EQ(UserStatsMgr::GetDedication(Week::LAST_WEEK), 42);
}

// The lowest of the five scores picks the tip, and on a tie the earlier one wins, in the order
// precision, speed, concentration, intensity, dedication. One win by Wednesday gives concentration
// 1/9 = 11 and dedication 1/3 = 33, so the tip is about concentration.
TEST(WeeklyReport, TipOfTheWeakestScoreWithTheDraw) {
    struct Case {
        const char* what;
        int today;
        Record record;
        const char* firstKey;  // With a draw below 0.5; the second tip is the same key ending in 2.
    };
    const Case cases[] = {
        {"precision and speed tie at 20", 30, {5, 12, 25, 1, 12000}, "Dialog/WeeklyReport/tipPrecision1"},
        {"slow wins", 30, {3, 0, 15, 1, 7200}, "Dialog/WeeklyReport/tipSpeed1"},
        {"one win by Wednesday", 2, {1, 0, 5, 1, 100}, "Dialog/WeeklyReport/tipConcentration1"},
        {"very easy wins", 30, {3, 0, 0, 1, 100}, "Dialog/WeeklyReport/tipIntensity1"},
        {"every win on one day", 6, {21, 0, 105, 1, 100}, "Dialog/WeeklyReport/tipDedication1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserStatsMgr::ResetUserStats();
        StoreCurrentWeek(c.today, c.record);
        const std::string first = c.firstKey;
        // The two tips of a score differ in the last character of their key, so the second is made
        // by swapping the 1 for a 2.
        const std::string second = first.substr(0, first.size() - 1) + "2";
        EXPECT_EQ(UserStatsMgr::GetWeeklyImprovementTip(0.0f)[0], first);
        // The draw splits at 0.5, which itself already belongs to the second tip.
        EXPECT_EQ(UserStatsMgr::GetWeeklyImprovementTip(0.4999f)[0], first);
        EXPECT_EQ(UserStatsMgr::GetWeeklyImprovementTip(0.5f)[0], second);
        EXPECT_EQ(UserStatsMgr::GetWeeklyImprovementTip(0.99f)[0], second);
    }
    UserStatsMgr::ResetUserStats();
    StoreCurrentWeek(30, {5, 12, 25, 1, 12000});
    // The result is a pair: the key of the text and then its English wording.
    EXPECT_EQ(UserStatsMgr::GetWeeklyImprovementTip(0.1f),
              (std::array<std::string, 2>{"Dialog/WeeklyReport/tipPrecision1",
                                          "Slow down and double-check moves"}));
    EXPECT_EQ(UserStatsMgr::GetWeeklyImprovementTip(0.9f)[1],
              "Recover stars after mistakes to stay accurate");

    // Nothing played this week: the same tip whatever the draw, and the past weeks do not count.
    UserStatsMgr::ResetUserStats();
    StoreCurrentWeek(2, {0, 0, 0, 0, 0});
    StoreLastWeek({10, 0, 10, 3, 600});
    for (float draw : {0.0f, 0.7f}) {
        EXPECT_EQ(UserStatsMgr::GetWeeklyImprovementTip(draw),
                  (std::array<std::string, 2>{"Dialog/WeeklyReport/tipStartPlaying",
                                              "Start playing this week to build your stats"}));
    }
}

// The end is six days after the Monday by the calendar, so 28 December runs into 3 January of the
// next year. An empty slot, with Monday 0, gives a dash just as an unreadable date does.
TEST(WeeklyReport, DatesTextRunsFromMondayToSundayInTheCulturesShortDates) {
    pexla_test::ReportLog log;
    StoreCurrentWeek(2, {1, 0, 1, 1, 60});
    struct Case {
        const char* culture;
        int monday;
        const char* text;
    };
    const Case cases[] = {
        {"en-US", 20261123, "11/23/2026 - 11/29/2026"},
        {"en-US", 20261228, "12/28/2026 - 1/3/2027"},
        {"de-DE", 20261228, "28.12.2026 - 03.01.2027"},
        {"en-US", 0, "-"},
        {"en-US", 20261345, "-"},  // No such day: reported.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // If the culture cannot be set, the test stops here instead of comparing dates in the
        // wrong format.
        ASSERT_TRUE(platform::Culture::SetCurrent(c.culture));
        UserStatsMgr::ResetUserStats();
        StoreCurrentWeek(2, {1, 0, 1, 1, 60});
        StoreLastWeek({1, 0, 1, 1, 60}, c.monday);
        EXPECT_EQ(UserStatsMgr::GetWeekDescription(Week::LAST_WEEK), c.text);
    }
    EXPECT_TRUE(log.Contains("GetWeekDescription")) << "the unreadable date is reported";
    // Puts the usual culture back, both for the two checks below and for tests that run
    // afterwards.
    platform::Culture::SetCurrent("en-US");
    EXPECT_EQ(UserStatsMgr::GetWeekDescription(Week::CURRENT_WEEK), "11/30/2026 - 12/6/2026");
    // StoreLastWeek left the first slot empty, so there is no Monday to start from.
    EXPECT_EQ(UserStatsMgr::GetWeekDescription(Week::FIRST_WEEK), "-");
}
