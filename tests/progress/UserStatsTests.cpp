// Statistics: wins in the week in progress, weeks closed into the history across week boundaries, event
// wins, the merges of the server's week and history, calendar days across a clock change, and the reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/TavrinPrefs.h"
#include "platform/AnalyticsService.h"
#include "platform/Clock.h"
#include "progress/UserStatsMgr.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using Difficulty = DifficultyMgr::Difficulty;
using Mode = GameModeMgr::Mode;
using Week = UserStatsMgr::StatsHistoryDataIndex;
using Record = UserStatsMgr::WeekRecord;
using pexla_test::SetNowUtc;

// An easy map win. It adds 1 to the week's wins and, as EASY weighs 1, 1 to its difficulty sum,
// which is why those two fields move together in the tests below.
void Win(int mistakes = 1, int seconds = 60) {
    UserStatsMgr::UpdateStatsLevelWon(Mode::MAP, Difficulty::EASY, mistakes, seconds);
}

// Builds the stored form of the history: version 1, then the first, previous and last week,
// separated by single backslashes. Within a week the separator is a bar.
std::string History(const std::string& first, const std::string& previous, const std::string& last) {
    return "1\\" + first + "\\" + previous + "\\" + last;
}

}  // namespace

// A week record holds version, Monday, wins, mistakes, difficulty sum, days played and seconds, in
// that order. Playing again on the same day raises the wins but leaves the days at 1; the win on 3
// December makes them 2 and the seconds 100 + 10 = 110.
TEST(UserStats, WinsCountTheWeekAndItsDays) {
    SetNowUtc(2026, 12, 2);  // A Wednesday; the week began on Monday 30 November.
    Win(2, 100);
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::CURRENT_WEEK), (Record{1, 20261130, 1, 2, 1, 1, 100}));
    Win(-3, -5);  // Negative mistakes and seconds count as none.
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::CURRENT_WEEK), (Record{1, 20261130, 2, 2, 2, 1, 100}));
    SetNowUtc(2026, 12, 3);
    Win(0, 10);
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::CURRENT_WEEK), (Record{1, 20261130, 3, 2, 3, 2, 110}));
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 3);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::ALL), 3);
}

// The first week ever closed keeps its slot for good. Later ones enter as the last week and push
// the one before into the previous slot.
TEST(UserStats, WeeksMoveIntoTheHistoryAtEachNewMonday) {
    SetNowUtc(2026, 12, 2);
    Win();
    EXPECT_FALSE(UserStatsMgr::IsNewReportAvailable());
    SetNowUtc(2026, 12, 7);  // Monday: the first week ever goes to the first-week slot.
    Win();
    EXPECT_TRUE(UserStatsMgr::IsNewReportAvailable());
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::FIRST_WEEK)[1], 20261130);
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::LAST_WEEK)[1], 0);
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::CURRENT_WEEK), (Record{1, 20261207, 1, 1, 1, 1, 60}));
    // A Tuesday, so the boundary is noticed at the first win after Monday 14 December and not just
    // on the Monday itself. The week of 7 December closes into the last slot.
    SetNowUtc(2026, 12, 15);
    Win();
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::LAST_WEEK)[1], 20261207);
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::PREVIOUS_WEEK)[1], 0);
    // The week of 14 December becomes the last one and that of 7 December moves to previous, while
    // 30 November stays first.
    SetNowUtc(2026, 12, 21);
    Win();
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::FIRST_WEEK)[1], 20261130);
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::PREVIOUS_WEEK)[1], 20261207);
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::LAST_WEEK)[1], 20261214);
    EXPECT_EQ(TavrinPrefs::GetString(UserStatsMgr::SP_STATS_HISTORY, ""),
              History("1|20261130|1|1|1|1|60", "1|20261207|1|1|1|1|60", "1|20261214|1|1|1|1|60"));
}

// The stored week is put in place before anything is loaded. Reading on 9 December is enough to
// close it, without a win, and the new week starts at its own Monday with zero counters.
TEST(UserStats, FirstLoadInALaterWeekClosesTheStoredWeek) {
    TavrinPrefs::SetString(UserStatsMgr::SP_STATS_CURRENT, "1|20261130|3|0|3|2|90", true);
    SetNowUtc(2026, 12, 9);
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::FIRST_WEEK), (Record{1, 20261130, 3, 0, 3, 2, 90}));
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::CURRENT_WEEK), (Record{1, 20261207, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(UserStatsMgr::IsNewReportAvailable());
}

TEST(UserStats, CalendarDaysHoldAcrossAClockChange) {
    // Summer time begins early on Friday 27 March 2026 there: that day has 23 hours.
    ::setenv("TZ", "Asia/Jerusalem", 1);
    ::tzset();
    // Without a fixed offset, local time follows the zone set above, so the change from UTC+2 to
    // UTC+3 takes part in the test.
    platform::DeviceClock::SetFixedLocalOffsetMinutes(std::nullopt);
    // 21:30 UTC plus three hours is 00:30 on Saturday. Days count from Monday as 0, which makes
    // Saturday 5.
    SetNowUtc(2026, 3, 27, 21, 30);  // Saturday 00:30 local.
    EXPECT_EQ(UserStatsMgr::GetStatsCurrentDays(), 5);
    EXPECT_EQ(UserStatsMgr::GetStatsCurrentDate(), 20260328);
    EXPECT_EQ(UserStatsMgr::GetStatsCurrentMonday(UserStatsMgr::DateFormat::YYYYMMDD), 20260323);
    // Monday's midnight was still at UTC+2, so it is 22:00 UTC on Sunday 22 March. Taking five
    // times 24 hours off Saturday's midnight, 21:00 UTC, would land an hour early, on Sunday
    // evening.
    EXPECT_EQ(UserStatsMgr::GetStatsCurrentMonday(UserStatsMgr::DateFormat::MILLIS),
              (platform::CivilTime{2026, 3, 22, 22, 0}.ToUnixMs()));
    // One minute on either side of local midnight: the week must turn at 21:00 UTC, going from day
    // 6 to day 0.
    SetNowUtc(2026, 3, 29, 20, 59);  // Sunday 23:59 local.
    EXPECT_EQ(UserStatsMgr::GetStatsCurrentDays(), 6);
    SetNowUtc(2026, 3, 29, 21, 0);  // Monday 00:00 local.
    EXPECT_EQ(UserStatsMgr::GetStatsCurrentDays(), 0);
    ::unsetenv("TZ");
    ::tzset();
}

// Wins are kept per event, not just summed. The last argument marks an event as over: repeating
// event 10 adds nothing to its 4, and the running event 11 keeps its best, 3, when 2 comes in, for
// 4 + 3 = 7.
TEST(UserStats, AnEventIsCountedOnceAndTheRunningOneKeepsItsBest) {
    UserStatsMgr::UpdateEventWinsProgress(10, 2026, 4, true);
    UserStatsMgr::UpdateEventWinsProgress(10, 2026, 4, true);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::EVENT), 4);
    UserStatsMgr::UpdateEventWinsProgress(11, 2026, 3, false);
    UserStatsMgr::UpdateEventWinsProgress(11, 2026, 2, false);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::EVENT), 7);
    // The final result replaces the 3 counted so far, giving 4 + 16 = 20 and not 23.
    UserStatsMgr::UpdateEventWinsProgress(11, 2026, 99, true);  // Cut to the event's 16 levels.
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::EVENT), 20);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::ALL), 20);
    UserStatsMgr::UpdateEventWinsProgress(0, 2026, 3, true);
    // The month is padded to two digits. A year of 0 gives an empty key.
    EXPECT_EQ(UserStatsMgr::GetEventProgressKey(7, 2026), "2026_07");
    EXPECT_EQ(UserStatsMgr::GetEventProgressKey(7, 0), "");
}

TEST(UserStats, ServerWeekMergesByItsMonday) {
    SetNowUtc(2026, 12, 2);
    Win(0, 60);  // Local: 1|20261130|1|0|1|1|60.
    struct Case {
        const char* server;
        const char* local;     // The week in progress afterwards.
        const char* toUpload;  // "" when nothing is uploaded.
    };
    // The rows depend on their order, as each starts from the week the row before it left. In the
    // second, the maxima of 1|0|1|1|60 and 3|2|0|1|10 are 3|2|1|1|60, which then stays in place
    // until the newer week replaces it.
    const Case cases[] = {
        {"1|20261123|5|0|5|2|300", "1|20261130|1|0|1|1|60",
         "1|20261130|1|0|1|1|60"},                                                    // Older: local goes up.
        {"1|20261130|3|2|0|1|10", "1|20261130|3|2|1|1|60", "1|20261130|3|2|1|1|60"},  // Same week: maxima.
        {"1|20261130|3|2|1|1|60", "1|20261130|3|2|1|1|60", ""},                       // Equal.
        {"2|20261207|9|9|9|9|9", "1|20261130|3|2|1|1|60", ""},                        // Another version.
        {"1|20261207|4|1|4|2|200", "1|20261207|4|1|4|2|200", ""},                     // Newer: replaces.
        {"", "1|20261207|4|1|4|2|200", "1|20261207|4|1|4|2|200"},                     // Missing.
        {"1|2026120x|4|1|4|2|200", "1|20261207|4|1|4|2|200", "1|20261207|4|1|4|2|200"},  // Unreadable.
        {"1|20261207|4|1|4|2", "1|20261207|4|1|4|2|200", "1|20261207|4|1|4|2|200"},      // Too short.
    };
    for (const Case& c : cases) {
        // Without this, the upload pending from the second row would still be there in the third,
        // which expects none.
        UserStatsMgr::ClearStatsToSync();
        UserStatsMgr::SyncCurrentStats(c.server);
        EXPECT_EQ(TavrinPrefs::GetString(UserStatsMgr::SP_STATS_CURRENT, ""), c.local) << c.server;
        EXPECT_EQ(UserStatsMgr::GetCurrentStatsToSync(), c.toUpload) << c.server;
    }
}

// Each slot is merged with the same slot of the server and weeks do not move between slots. The
// server's last week, 7 December, loses to the local 14 December and is dropped, not shifted into
// the previous slot.
TEST(UserStats, HistoryMergeKeepsTheOlderFirstWeekAndTheNewerOthers) {
    const std::string empty = UserStatsMgr::STATS_WEEK_DEFAULT;
    TavrinPrefs::SetString(UserStatsMgr::SP_STATS_HISTORY,
                           History("1|20261123|2|0|2|1|10", empty, "1|20261214|5|0|5|3|50"), true);
    SetNowUtc(2026, 12, 23);
    UserStatsMgr::SyncHistoryStats(
        History("1|20261116|1|0|1|1|5", "1|20261130|3|0|3|2|30", "1|20261207|8|0|8|4|80"));
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::FIRST_WEEK), (Record{1, 20261116, 1, 0, 1, 1, 5}));
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::PREVIOUS_WEEK), (Record{1, 20261130, 3, 0, 3, 2, 30}));
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::LAST_WEEK), (Record{1, 20261214, 5, 0, 5, 3, 50}));
    // The merged history matches neither side, so all three weeks go up together.
    EXPECT_EQ(UserStatsMgr::GetHistoryStatsToSync(),
              History("1|20261116|1|0|1|1|5", "1|20261130|3|0|3|2|30", "1|20261214|5|0|5|3|50"));

    // Same date: more wins, then the higher difficulty sum wins; a full tie changes nothing.
    UserStatsMgr::ClearStatsToSync();
    UserStatsMgr::SyncHistoryStats(
        History("1|20261116|1|0|2|1|5", "1|20261130|3|0|3|2|30", "1|20261214|5|0|5|3|50"));
    // Both first weeks have the same date and one win, so the difficulty sum decides: 2 beats 1.
    // The result equals the server's history, which leaves nothing to upload.
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::FIRST_WEEK)[4], 2);
    EXPECT_EQ(UserStatsMgr::GetHistoryStatsToSync(), "");
}

// Parts of the reply are judged one by one. The x in the week and the oops in the history make
// only those two unusable; the classic wins in sw are still taken.
TEST(UserStats, UnreadableServerWeekIsUploadedAndTheRestOfTheReplyStillMerges) {
    pexla_test::ReportLog log;
    SetNowUtc(2026, 12, 2);
    Win(0, 60);
    Body_User body;
    body.sw = 7;
    body.swc = "1|20261130|x|0|1|1|60";
    body.swh = "1\\1|0|0|0|0|0|0\\oops|0|0|0|0|0|0\\1|0|0|0|0|0|0";
    UserStatsMgr::SyncData(body, UserPostSent{});
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::CLASSIC), 7);
    EXPECT_EQ(UserStatsMgr::GetCurrentStatsToSync(), "1|20261130|1|0|1|1|60");
    // No week has closed locally, so what replaces the unreadable history on the server is the
    // default one.
    EXPECT_EQ(UserStatsMgr::GetHistoryStatsToSync(), UserStatsMgr::STATS_HISTORY_DEFAULT);
    // Bad text from the server is settled by uploading the local data and is not reported as an
    // error.
    EXPECT_TRUE(log.errors.empty());
}

TEST(UserStats, HistoryOfAnotherVersionIsDroppedAndReported) {
    pexla_test::ReportLog log;
    TavrinPrefs::SetString(UserStatsMgr::SP_STATS_HISTORY, "2\\1|20261116|1|0|1|1|5", true);
    // This read loads the history and so triggers the drop, which is why it stands before the
    // checks of the report and the key.
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::FIRST_WEEK)[1], 0);
    EXPECT_TRUE(log.Contains("Users Stats invalid version (2)"));
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(UserStatsMgr::SP_STATS_HISTORY));
}

TEST(UserStats, ResetForgetsEverything) {
    SetNowUtc(2026, 12, 2);
    Win();
    UserStatsMgr::SetNewPlayed(Mode::CLASSIC);
    UserStatsMgr::NewWon(Mode::CLASSIC, Difficulty::HARD);
    UserStatsMgr::ResetUserStats();
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::ALL), 0);
    EXPECT_EQ(UserStatsMgr::GetPlayed(Mode::CLASSIC), 0);
    EXPECT_EQ(UserStatsMgr::GetWonToSync(Mode::CLASSIC), 0);
    // The emptied week is not blank: it keeps version 1 and the Monday given by the clock, ready
    // for the next win.
    EXPECT_EQ(UserStatsMgr::GetWeek(Week::CURRENT_WEEK), (Record{1, 20261130, 0, 0, 0, 0, 0}));
}

// Milestones count the wins of the modes together. With 10 map wins stored, the first win is the
// 11th; the 13 daily ones then make the next 11 + 13 + 1 = 25.
TEST(UserStats, WinMilestonesAndEveryCompletedLevelAreLogged) {
    // The comparison below is with the complete list of events, so nothing logged earlier may
    // remain.
    pexla_test::ResetHubAndServices();
    pexla_test::BringServicesUp();
    TavrinPrefs::SetInt(UserStatsMgr::SP_WON_MAP, 10, true);
    UserStatsMgr::NewWon(Mode::MAP, Difficulty::HARD);  // The 11th win: no milestone.
    TavrinPrefs::SetInt(UserStatsMgr::SP_WON_DAILY_CHALLENGE, 13, true);
    UserStatsMgr::NewWon(Mode::DAILY_CHALLENGE, Difficulty::EASY);  // The 25th.
    const auto events = platform::AnalyticsService::Instance().Events();
    std::vector<std::string> names;
    for (const auto& event : events)
        names.push_back(event.name);
    // The milestone comes before the completed level of the same win, and the order is part of
    // what is compared.
    EXPECT_EQ(names,
              (std::vector<std::string>{"tvr_level_completed", "tvr_games_won_25", "tvr_level_completed"}));
    const auto& first = events.front();
    // Stops the test here if the count is wrong, before the parameters are read by index.
    ASSERT_EQ(first.parameters.size(), 2u);
    EXPECT_EQ(std::get<std::string>(first.parameters[0].value), "map");
    // HARD is logged as the number 3, and as a 64-bit integer: std::get throws if the parameter
    // holds another type.
    EXPECT_EQ(std::get<std::int64_t>(first.parameters[1].value), 3);
    pexla_test::ResetHubAndServices();
}

// Counters stop at 2147483647, the largest int. A plain addition would overflow, which is
// undefined for signed numbers and often shows up as a negative count.
TEST(UserStats, ServerCountsAtTheTopOfAnIntSumWithoutWrapping) {
    SetNowUtc(2026, 12, 2);
    Body_User body;
    body.sw = 2147483647;
    // Same Monday as the local week, which is still empty, so the merge by maxima takes the large
    // values over.
    body.swc = "1|20261130|2147483647|0|2147483647|1|2147483647";
    UserStatsMgr::SyncData(body, UserPostSent{});
    ASSERT_EQ(UserStatsMgr::GetWon(Mode::CLASSIC), 2147483647);
    Win(1, 60);  // A map win on top.
    UserStatsMgr::UpdateStatsLevelWon(Mode::CLASSIC, Difficulty::EASY, 0, 30);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::CLASSIC), 2147483647);
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 1);
    // The sum over the modes is held at the limit as well: the classic count is already there and
    // the map win adds one more.
    EXPECT_EQ(UserStatsMgr::GetWon(Mode::ALL), 2147483647);
    const Record week = UserStatsMgr::GetWeek(Week::CURRENT_WEEK);
    EXPECT_EQ(week[2], 2147483647);  // Won.
    EXPECT_EQ(week[6], 2147483647);  // Seconds.
    EXPECT_GE(week[3], 0);
}
