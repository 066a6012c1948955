// The server clock: stored time, zone offset, elapsed device time and the refreshes of a new server time.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/RevenueTracker.h"
#include "challenges/DailyChallengeMgr.h"
#include "core/DebugMgr.h"
#include "core/PageMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/LocalNotifications.h"
#include "platform/PreferenceBackend.h"
#include "shell/NotificationMgr.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

// Drives the static clock in Tavrin against a pinned device time and checks what it returns,
// stores and triggers. Setting a server time stores it with the device time of its arrival, runs a
// chain of named refreshes in a fixed order, then raises ServerTimeUpdated. The later tests follow
// that chain into the daily challenge, revenue tracking and the scheduled reminders. The zone
// offset is stored separately and raises no update, so tests that need one set it before the time.
// State is shared through statics and stored preferences, which is why several tests write
// preference keys directly.
constexpr std::int64_t kMinute = 60000;
constexpr std::int64_t kHour = 60 * kMinute;

// Hour, minute and second default to 0, so Utc(2026, 12, 1) is midnight at the start of that day.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return platform::CivilTime{year, month, day, hour, minute, second, 0}.ToUnixMs();
}

// Packs the UTC day into one decimal number, the form GetServerDate returns: 31 December 2026
// becomes 2026 * 10000 + 12 * 100 + 31 = 20261231.
int DateOf(std::int64_t ms) {
    const platform::CivilTime t = platform::CivilTime::FromUnixMs(ms);
    return t.year * 10000 + t.month * 100 + t.day;
}

using pexla_test::ReportLog;

// A server time of 0 is the mark for "never synchronised". The date alone falls back to the device
// clock, so callers get a usable day even without a reply.
TEST(ServerClock, NeverSynchronisedFallsBackToTheDevice) {
    EXPECT_EQ(Tavrin::GetServerTime(), 0);
    EXPECT_EQ(Tavrin::GetServerTimeByTZ(), 0);
    EXPECT_EQ(Tavrin::GetServerTimeFormatted(), "Not synchronized yet");
    EXPECT_EQ(Tavrin::GetServerDate(), 20261227);
    // The whole device time since 1970: callers test GetServerTime first.
    EXPECT_EQ(Tavrin::GetElapsedTimeSinceLastSync(), pexla_test::kFixedNowUtcMs);
}

// Two values are stored per reply: the server's time and the device time at which it came. Elapsed
// time is the device clock now minus the second, so the 5 s difference between the clocks does not
// enter into it.
TEST(ServerClock, KeepsTheReplyAndCountsDeviceTimeSinceIt) {
    const std::int64_t serverMs = pexla_test::kFixedNowUtcMs - 5000;  // The server runs 5 s behind.
    Tavrin::SetServerTime(serverMs);
    EXPECT_EQ(Tavrin::GetServerTime(), serverMs);
    EXPECT_EQ(TavrinPrefs::GetLong("sp4", 0), serverMs);
    EXPECT_EQ(TavrinPrefs::GetLong("sp_dlst001", 0), pexla_test::kFixedNowUtcMs);
    EXPECT_EQ(Tavrin::GetElapsedTimeSinceLastSync(), 0);

    platform::DeviceClock::AdvanceMs(7000);
    EXPECT_EQ(Tavrin::GetElapsedTimeSinceLastSync(), 7000);
    EXPECT_EQ(Tavrin::GetServerTime(), serverMs);  // It does not advance by itself.

    // A device clock set back before the last reply gives no negative time.
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs - kHour);
    // The plain difference would be minus one hour here; it is clamped to 0.
    EXPECT_EQ(Tavrin::GetElapsedTimeSinceLastSync(), 0);
}

// GetServerDate ignores the zone offset, while GetServerTimeByTZ adds it to the milliseconds.
// Reading the shifted value as UTC therefore gives the zone's calendar day.
TEST(ServerClock, ServerDateIsUtcWhileTheZoneTimeMayBeAnotherDay) {
    struct Case {
        std::int64_t serverMs;
        int offsetMinutes;
        int serverDate;  // UTC.
        int zoneDate;    // GetServerTimeByTZ read as UTC.
    };
    // 23:30 plus 60 minutes is 00:30 on the next day and year; 00:30 minus 60 is 23:30 on the day
    // before. The last two rows sit on either side of midnight: 22:59 becomes 23:59, the same day,
    // and 23:00 becomes exactly 00:00 of the next.
    const Case cases[] = {
        {Utc(2026, 12, 31, 23, 30), 60, 20261231, 20270101},
        {Utc(2027, 1, 1, 0, 30), -60, 20270101, 20261231},
        {Utc(2026, 12, 31, 22, 59), 60, 20261231, 20261231},
        {Utc(2026, 12, 31, 23, 0), 60, 20261231, 20270101},
    };
    for (const Case& c : cases) {
        Tavrin::SetServerTimeZoneOffsetMinutes(c.offsetMinutes);
        Tavrin::SetServerTime(c.serverMs);
        EXPECT_EQ(Tavrin::GetServerDate(), c.serverDate) << c.serverMs;
        EXPECT_EQ(Tavrin::GetServerTimeByTZ(), c.serverMs + c.offsetMinutes * kMinute);
        EXPECT_EQ(DateOf(Tavrin::GetServerTimeByTZ()), c.zoneDate) << c.serverMs;
    }
}

// RevenueTracker comes first in the chain, so an exception escaping from it would stop everything
// behind it. Ready and the raised count show that the chain went on to the challenge and the
// event.
TEST(ServerClock, AFailingRevenueTrackerIsReportedAndTheUpdateStillFollows) {
    ReportLog errors;
    Tavrin::serverTimeRefreshHookForTest = [](std::string_view name) {
        if (name == "RevenueTracker")
            throw std::runtime_error("tracker broke");
    };
    int raised = 0;
    Tavrin::ServerTimeUpdated.Add([&] { ++raised; });
    Tavrin::SetServerTime(Utc(2026, 12, 27, 12, 0));
    // The hook is static and would go on throwing at later time changes if it stayed set.
    Tavrin::serverTimeRefreshHookForTest = nullptr;
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(DailyChallengeMgr::Instance().Ready);
    EXPECT_TRUE(errors.Contains("SetServerTime refresh failed: RevenueTracker"));
}

// The upper limit is exclusive: the first millisecond of 2200 is refused, 23:59 on the day before
// is accepted. A refused value leaves both the value in use and the stored one alone, raises no
// update and is reported with its number.
TEST(ServerClock, TimesOfZeroOrLessOrPastTheYear2200AreRefusedAndTheLastGoodOneKept) {
    const std::int64_t good = Utc(2026, 12, 1);
    Tavrin::SetServerTime(good);
    int raised = 0;
    // Added after the good time was set, so the count starts with the refused values.
    Tavrin::ServerTimeUpdated.Add([&] { ++raised; });
    for (std::int64_t refused : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN, Utc(2200, 1, 1), INT64_MAX}) {
        // A new log per value, so a report for an earlier one cannot satisfy the check.
        ReportLog errors;
        Tavrin::SetServerTime(refused);
        EXPECT_EQ(Tavrin::GetServerTime(), good) << refused;
        EXPECT_EQ(TavrinPrefs::GetLong("sp4", 0), good) << refused;
        EXPECT_TRUE(errors.Contains("SetServerTime refused " + std::to_string(refused))) << refused;
    }
    EXPECT_EQ(raised, 0);
    Tavrin::SetServerTime(Utc(2199, 12, 31, 23, 59));
    EXPECT_EQ(raised, 1);
}

// Damaged stored values and far-off times must not overflow (UBSan stops the test on the first).
TEST(ServerClock, DamagedStoredTimesNeitherOverflowNorReadAsASetClock) {
    TavrinPrefs::SetLong("sp4", INT64_MAX, true);
    // An offset of 2147483647 minutes is about 1.29e14 ms, which fits 64 bits but not 32, so the
    // product must be formed in 64 bits to stay positive.
    TavrinPrefs::SetInt("sp_tzoffset001", INT32_MAX, true);
    EXPECT_EQ(Tavrin::GetServerTime(), 0);  // Out of the clock's range: never synchronised.
    EXPECT_GT(Tavrin::GetServerTimeByTZ(), 0);
    TavrinPrefs::SetLong("sp_dlst001", INT64_MIN, true);
    // Now minus INT64_MIN does not fit a signed 64-bit value; the result saturates at the maximum.
    EXPECT_EQ(Tavrin::GetElapsedTimeSinceLastSync(), INT64_MAX);
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 0);

    // Clears the damaged offset, which would otherwise shift the valid time set next.
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    Tavrin::SetServerTime(Utc(2199, 12, 31, 12));
    // Has to follow SetServerTime, which writes this key itself. Now the clock is set but the
    // elapsed time is huge, and the countdown must end at 0, not go negative.
    TavrinPrefs::SetLong("sp_dlst001", INT64_MIN, true);
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 0);
    DailyChallengeMgr& today = DailyChallengeMgr::Instance();
    // Year * 10000 + month * 100: 21990000 + 1200. With the year forced to INT32_MAX below, the
    // same sum saturates.
    EXPECT_EQ(today.GetLevelBase(), 21991200);
    today.year = INT32_MAX;
    EXPECT_EQ(today.GetLevelBase(), INT32_MAX);
}

// A stored zone offset without any server time is no set clock: no 1970 challenge, no 8000-level cap.
TEST(ServerClock, CallersTestTheClockItselfNotTheZoneTime) {
    Tavrin::SetServerTimeZoneOffsetMinutes(60);
    DailyChallengeMgr& today = DailyChallengeMgr::Instance();
    today.UpdateServerSyncTime();
    EXPECT_FALSE(today.Ready);
    EXPECT_EQ(today.GetYear(), 0);
    EXPECT_EQ(DailyChallengeMgr::GetCountdownToNextDay(), 0);
    EXPECT_EQ(PageMgr::GetTotalLevelsByDate(), 9700);  // December 2026 by the device.
}

TEST(ServerClock, ZoneOffsetIsStoredAndWithoutAServerTimeStandsAlone) {
    Tavrin::SetServerTimeZoneOffsetMinutes(60);
    EXPECT_EQ(TavrinPrefs::GetInt("sp_tzoffset001", 0), 60);
    EXPECT_EQ(Tavrin::GetServerTimeByTZ(), kHour);  // Not 0: callers testing against 0 see a set clock.
    EXPECT_EQ(Tavrin::GetServerDate(), 20261227);
}

TEST(ServerClock, ReadsTheStoredValuesOnFirstUse) {
    // Written past the setters, as an earlier run would have left them. No refresh is triggered
    // this way; the getters have to pick the values up themselves.
    TavrinPrefs::SetLong("sp4", Utc(2026, 6, 1, 8), true);
    TavrinPrefs::SetInt("sp_tzoffset001", -300, true);
    EXPECT_EQ(Tavrin::GetServerTime(), Utc(2026, 6, 1, 8));
    EXPECT_EQ(Tavrin::GetServerTimeZoneOffsetMinutes(), -300);
    EXPECT_EQ(Tavrin::GetServerDate(), 20260601);
}

TEST(ServerClock, FormattedTimeIsTheDevicesLocalTime) {
    ASSERT_TRUE(platform::Culture::SetCurrent("en-US"));
    // 23:05 UTC plus 90 minutes is 00:35 on the 28th, so the date must roll over together with the
    // time.
    platform::DeviceClock::SetFixedLocalOffsetMinutes(90);
    Tavrin::SetServerTime(Utc(2026, 12, 27, 23, 5));
    EXPECT_EQ(Tavrin::GetServerTimeFormatted(), "28 Dec 2026, 00:35");
}

TEST(ServerClock, EveryNewTimeRaisesOneUpdateAfterTheCalendarsFollowed) {
    int raised = 0;
    int dayAtRaise = 0;
    // The day is read inside the handler, because a check after SetServerTime returns could not
    // tell whether the calendar moved before or after the event.
    const engine::EventToken token = Tavrin::ServerTimeUpdated.Add([&] {
        ++raised;
        dayAtRaise = DailyChallengeMgr::Instance().GetDay();
    });
    Tavrin::SetServerTimeZoneOffsetMinutes(60);
    EXPECT_EQ(raised, 0);  // The client sets the offset first; one update covers both.

    Tavrin::SetServerTime(Utc(2026, 12, 27, 23, 30));
    EXPECT_EQ(raised, 1);
    // 23:30 UTC plus the 60-minute offset is 00:30 on the 28th.
    EXPECT_EQ(dayAtRaise, 28);  // The zone's day, already followed when the update is raised.
    Tavrin::SetServerTime(Utc(2026, 12, 29, 12, 0));
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(dayAtRaise, 29);
    // The handler holds references to this test's locals and must not be called once they are
    // gone.
    Tavrin::ServerTimeUpdated.Remove(token);
}

// A refresh that fails no longer keeps the ones after it on the old time: each runs on its own, its
// failure is reported, and the update is raised.
class ServerClockRefreshFailure : public ::testing::TestWithParam<const char*> {};

// The hook is called with a refresh's name ahead of its work, so throwing there makes exactly that
// one fail. The name is recorded before the throw, which lets the list show all four attempts in
// order whichever fails.
TEST_P(ServerClockRefreshFailure, TheOtherRefreshesStillRunAndTheUpdateIsRaised) {
    const std::string failing = GetParam();
    ReportLog errors;
    std::vector<std::string> ran;
    Tavrin::serverTimeRefreshHookForTest = [&](std::string_view name) {
        ran.emplace_back(name);
        if (name == failing)
            throw std::runtime_error("refresh broke");
    };
    int raised = 0;
    Tavrin::ServerTimeUpdated.Add([&] { ++raised; });
    // Created while there is no server time, so Ready can only become true through the refresh
    // under test.
    DailyChallengeMgr& today = DailyChallengeMgr::Instance();  // Made before the clock has a time.

    const std::int64_t serverMs = Utc(2026, 12, 27, 12, 0);
    Tavrin::SetServerTime(serverMs);
    // The lambda refers to locals of this test, so it is removed as soon as the call is over.
    Tavrin::serverTimeRefreshHookForTest = nullptr;

    EXPECT_EQ(ran, (std::vector<std::string>{"RevenueTracker", "DailyChallengeMgr", "EventMgr",
                                             "NotificationMgr"}));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Tavrin::GetServerTime(), serverMs);
    EXPECT_TRUE(errors.Contains("refresh broke")) << failing;
    EXPECT_TRUE(errors.Contains(failing)) << failing;
    // What did not fail followed the new time.
    EXPECT_EQ(today.Ready, failing != "DailyChallengeMgr");
    const bool reminded =
        platform::LocalNotifications::Find(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID).has_value();
    // The daily reminder needs two links of the chain: the challenge calendar on the new time and
    // NotificationMgr to schedule it. Failing either leaves none, even though NotificationMgr
    // still runs when the calendar fails; EventMgr has no part in it.
    EXPECT_EQ(reminded, failing == "EventMgr");
}

// RevenueTracker is left to its own test above.
INSTANTIATE_TEST_SUITE_P(EachRefresh, ServerClockRefreshFailure,
                         ::testing::Values("DailyChallengeMgr", "EventMgr", "NotificationMgr"));

TEST(ServerClock, FirstServerTimeIsKeptForRevenueTracking) {
    TavrinPrefs::SetBool(RevenueTracker::SP_IS_NEW_USER, false, true);
    TavrinPrefs::SetString(RevenueTracker::SP_DAYS_SOURCE, "account_creation", true);
    Tavrin::SetServerTime(Utc(2026, 12, 1));
    EXPECT_EQ(TavrinPrefs::GetLong(RevenueTracker::SP_FIRST_SEEN_SERVER_MS, 0), Utc(2026, 12, 1));
    // HasKey asks for the key itself, since reading a stored false would look the same as a
    // missing key with a false default.
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(RevenueTracker::SP_IS_NEW_USER));
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(RevenueTracker::SP_DAYS_SOURCE));

    // The key is put back to show that the clean-up belongs to recording the first time: the
    // second server time neither replaces that record nor removes the key.
    TavrinPrefs::SetBool(RevenueTracker::SP_IS_NEW_USER, false, true);
    Tavrin::SetServerTime(Utc(2026, 12, 2));
    EXPECT_EQ(TavrinPrefs::GetLong(RevenueTracker::SP_FIRST_SEEN_SERVER_MS, 0), Utc(2026, 12, 1));
    EXPECT_TRUE(platform::PreferenceBackend::Instance().HasKey(RevenueTracker::SP_IS_NEW_USER));
}

TEST(ServerClock, DebugOverrideReadsAsJustSynchronisedInTheTestBuild) {
    Tavrin::SetServerTime(Utc(2026, 12, 1));
    // Gives a non-zero elapsed time, so the 0 expected under the override cannot come from the
    // real sync.
    platform::DeviceClock::AdvanceMs(kHour);
    DebugMgr::SERVER_LAST_SYNC = "20200815 10:30:00";

    Tavrin::TEST_MODE = false;  // Inert in the shipped build.
    EXPECT_EQ(Tavrin::GetServerTime(), Utc(2026, 12, 1));
    EXPECT_EQ(Tavrin::GetElapsedTimeSinceLastSync(), kHour);

    Tavrin::TEST_MODE = true;
    EXPECT_EQ(Tavrin::GetServerTime(), Utc(2020, 8, 15, 10, 30));
    EXPECT_EQ(Tavrin::GetElapsedTimeSinceLastSync(), 0);
    EXPECT_EQ(Tavrin::GetServerDate(), 20261201);  // No override there.

    DebugMgr::SERVER_LAST_SYNC = "2020-08-15 10:30";  // Not the form: ignored.
    EXPECT_EQ(Tavrin::GetServerTime(), Utc(2026, 12, 1));
}

// The trigger is 10:00 on the day after the server's day, here the 28th. The same value is kept as
// a stamp, which the next test relies on.
TEST(ServerClockReminders, ANewTimeSchedulesTheNextDayAtTenInTheMorning) {
    Tavrin::SetServerTime(Utc(2026, 12, 27, 12, 0));  // Permission counts as granted below API level 33.
    const auto reminder =
        platform::LocalNotifications::Find(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID);
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->fireTimeUtcMs, Utc(2026, 12, 28, 10, 0));
    EXPECT_EQ(reminder->intentData, "com.tavrinlabs.pexla2://dailychallenge");
    EXPECT_EQ(reminder->title, "Daily Challenge!");
    EXPECT_EQ(TavrinPrefs::GetLong(NotificationMgr::SP_DAILY_CHALLENGE_STAMP, 0), Utc(2026, 12, 28, 10, 0));
}

TEST(ServerClockReminders, TheSameTriggerIsNotSentTwice) {
    Tavrin::SetServerTime(Utc(2026, 12, 27, 12, 0));
    ASSERT_TRUE(platform::LocalNotifications::Find(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID));
    platform::LocalNotifications::Cancel(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID);  // Say it fired.
    // The same server time yields the same trigger, which equals the stamp, so nothing is
    // scheduled. Having cancelled the first one, a reminder found here could only be a second
    // sending.
    Tavrin::SetServerTime(Utc(2026, 12, 27, 12, 0));
    EXPECT_FALSE(platform::LocalNotifications::Find(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID));

    Tavrin::SetServerTime(Utc(2026, 12, 28, 12, 0));  // A new day: a new trigger replaces the stamp.
    const auto reminder =
        platform::LocalNotifications::Find(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID);
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->fireTimeUtcMs, Utc(2026, 12, 29, 10, 0));
}

// On 31 December the next day belongs to another month, and no reminder is made for it.
TEST(ServerClockReminders, NoDailyReminderOnAMonthsLastDayOrWhenSwitchedOff) {
    Tavrin::SetServerTime(Utc(2026, 12, 31, 12, 0));
    EXPECT_FALSE(platform::LocalNotifications::Find(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID));

    NotificationMgr::SetNotificationsEnabled(false);
    // A day in mid-month that would otherwise get a reminder, so only the switch explains its
    // absence.
    Tavrin::SetServerTime(Utc(2027, 1, 5, 12, 0));
    EXPECT_FALSE(platform::LocalNotifications::Find(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID));
}

// The allowed window runs from 10:00 up to but not including 22:00. Earlier times move to 10:00
// the same day, later ones to 10:00 the next day, which may cross into a new year as in the last
// row.
TEST(ServerClockReminders, TriggersMoveIntoTheDaytime) {
    struct Case {
        std::int64_t wall, expected;
    };
    const Case cases[] = {
        {Utc(2026, 5, 4, 21, 59, 59), Utc(2026, 5, 4, 21, 59, 59)},
        {Utc(2026, 5, 4, 10, 0), Utc(2026, 5, 4, 10, 0)},
        {Utc(2026, 5, 4, 22, 0), Utc(2026, 5, 5, 10, 0)},
        {Utc(2026, 5, 4, 9, 59, 59), Utc(2026, 5, 4, 10, 0)},
        {Utc(2026, 5, 4, 0, 30), Utc(2026, 5, 4, 10, 0)},
        {Utc(2026, 12, 31, 23, 0), Utc(2027, 1, 1, 10, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotificationMgr::NormalizeNotificationTime(c.wall), c.expected);
    EXPECT_EQ(NotificationMgr::BuildEventIntentData(22), "com.tavrinlabs.pexla2://event?id=22");
}

}  // namespace
