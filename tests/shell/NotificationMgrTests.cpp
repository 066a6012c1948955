// The local reminders: their triggers, what is sent, the switch, the permission, failures of the
// notification service, and the one-time permission dialog on the daily-challenge map.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "map/MapDCController.h"
#include "platform/AndroidBridge.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/LocalNotifications.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "shell/NotificationMgr.h"
#include "shell/NotificationMonitor.h"
#include "shell/NotificationPanel.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using platform::LocalNotifications;

constexpr int kEventId = NotificationMgr::EVENT_START_NOTIFICATION_ID;
constexpr int kDailyId = NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID;

// Also used for the wall clocks of other zones: the date is then counted as if it were UTC, and
// the zone's offset is applied separately.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return platform::CivilTime{year, month, day, hour, minute, second, ms}.ToUnixMs();
}

bool HasKey(const char* key) {
    return platform::PreferenceBackend::Instance().HasKey(key);
}

struct RemindersTest : ::testing::Test {
    void SetUp() override {
        // The manager's state, the bridge and the notification service are reset before each test,
        // so that reminders and permission requests of an earlier one don't count.
        NotificationMgr::ResetForTest();
        platform::AndroidBridge::ResetForTest();
        LocalNotifications::ReloadForTest();
        LocalNotifications::SetLaunchNotification(std::nullopt);
    }

    static NotificationMgr& Reminders() {
        NotificationMgr* reminders = NotificationMgr::Instance();
        EXPECT_NE(reminders, nullptr);
        return *reminders;
    }

    // The server's answer at a moment of its zone's wall clock (zone offset in minutes).
    static void ServerAnswers(std::int64_t zoneWallClockMs, int zoneOffsetMinutes) {
        // The offset has to be set before the time, because SetServerTime already schedules the
        // reminders and would work with the old zone. For 13:00 at an offset of 60 minutes, the
        // time passed on is 12:00 UTC.
        Tavrin::SetServerTimeZoneOffsetMinutes(zoneOffsetMinutes);
        Tavrin::SetServerTime(zoneWallClockMs - zoneOffsetMinutes * std::int64_t{60000});
    }

    engine::Headless app;  // The manager is a kept object of the engine.
};

TEST_F(RemindersTest, TriggersMoveIntoTheDaytimeAndKeepTheirMinutes) {
    struct Case {
        std::int64_t wall, expected;
    };
    // Times from 10:00 up to but not including 22:00 stay as they are, to the millisecond. Earlier
    // ones move to 10:00 of the same day, later ones to 10:00 of the next, which may be in a new
    // year (31 December) or on a leap day (28 February 2028).
    const Case cases[] = {
        {Utc(2026, 5, 4, 21, 59, 59, 999), Utc(2026, 5, 4, 21, 59, 59, 999)},
        {Utc(2026, 5, 4, 10, 0), Utc(2026, 5, 4, 10, 0)},
        {Utc(2026, 5, 4, 15, 42, 17, 123), Utc(2026, 5, 4, 15, 42, 17, 123)},
        {Utc(2026, 5, 4, 22, 0), Utc(2026, 5, 5, 10, 0)},
        {Utc(2026, 5, 4, 23, 59, 59, 999), Utc(2026, 5, 5, 10, 0)},
        {Utc(2026, 5, 4, 9, 59, 59, 999), Utc(2026, 5, 4, 10, 0)},
        {Utc(2026, 5, 4, 0, 30), Utc(2026, 5, 4, 10, 0)},
        {Utc(2026, 5, 4, 0, 0), Utc(2026, 5, 4, 10, 0)},
        {Utc(2026, 12, 31, 22, 30), Utc(2027, 1, 1, 10, 0)},
        {Utc(2028, 2, 28, 23, 0), Utc(2028, 2, 29, 10, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotificationMgr::NormalizeNotificationTime(c.wall), c.expected) << c.wall;
}

// The daily reminder's trigger is worked out on the server zone's wall clock and handed over as the
// device's local time, so a device far ahead of the server zone is reminded before the unlock.
TEST_F(RemindersTest, DailyTriggerIsTheZonesNextMorningOnTheDevicesClock) {
    struct Case {
        const char* what;
        std::int64_t zoneWallClock;
        int zoneOffsetMinutes;
        int deviceOffsetMinutes;
        std::optional<std::int64_t> fireUtc;
    };
    // The zone's offset only fixes its date; the device's offset turns 10:00 into UTC. For a
    // device at -300 minutes, 10:00 on the 28th is 15:00 UTC. At +720 it is 22:00 UTC on the 27th,
    // two hours before the zone's midnight. On the last day of a month there is no reminder, since
    // no further day of that month follows.
    const Case cases[] = {
        {"same zones", Utc(2026, 12, 27, 13, 0), 0, 0, Utc(2026, 12, 28, 10, 0)},
        {"zone past midnight", Utc(2026, 12, 28, 0, 30), 60, 0, Utc(2026, 12, 29, 10, 0)},
        {"device behind", Utc(2026, 12, 27, 13, 0), 60, -300, Utc(2026, 12, 28, 15, 0)},
        {"device far ahead", Utc(2026, 12, 27, 13, 0), 0, 720, Utc(2026, 12, 27, 22, 0)},
        {"day before the last", Utc(2026, 12, 30, 8, 0), 0, 0, Utc(2026, 12, 31, 10, 0)},
        {"last day of the month", Utc(2026, 12, 31, 8, 0), 0, 0, std::nullopt},
        {"last day of February", Utc(2027, 2, 28, 8, 0), 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        LocalNotifications::CancelAll();
        // The stamp has to go along with the notification: a stamp left by an earlier row could
        // keep an equal trigger from being sent.
        TavrinPrefs::DeleteKey(NotificationMgr::SP_DAILY_CHALLENGE_STAMP);
        // Set before the server answers, because that answer already works out the trigger.
        platform::DeviceClock::SetFixedLocalOffsetMinutes(c.deviceOffsetMinutes);
        ServerAnswers(c.zoneWallClock, c.zoneOffsetMinutes);
        const auto sent = LocalNotifications::Find(kDailyId);
        // Fatal, so that the optional values below are only read when both hold one.
        ASSERT_EQ(sent.has_value(), c.fireUtc.has_value()) << c.what;
        if (sent) {
            EXPECT_EQ(sent->fireTimeUtcMs, *c.fireUtc) << c.what;
            EXPECT_EQ(TavrinPrefs::GetLong(NotificationMgr::SP_DAILY_CHALLENGE_STAMP, 0), *c.fireUtc)
                << c.what;
        }
    }
}

TEST_F(RemindersTest, ScheduleAllTwiceSendsEachReminderOnceWithItsContent) {
    platform::DeviceClock::SetFixedLocalOffsetMinutes(-300);
    // 20 October, 13:00 on the server zone's clock: Halloween (22) starts on the 25th at 10:00.
    ServerAnswers(Utc(2026, 10, 20, 13, 0), 60);
    LocalNotifications::CancelAll();  // What SetServerTime sent; ScheduleAll sends nothing new below.
    // Emptying the service leaves the stamps in place, and with them ScheduleAll would take both
    // reminders as already sent.
    TavrinPrefs::DeleteKeys(
        {NotificationMgr::SP_EVENT_START_STAMP, NotificationMgr::SP_DAILY_CHALLENGE_STAMP});

    Reminders().ScheduleAll();
    const auto event = LocalNotifications::Find(kEventId);
    const auto daily = LocalNotifications::Find(kDailyId);
    ASSERT_TRUE(event && daily);
    EXPECT_EQ(event->channelId, "event_start");
    EXPECT_EQ(event->title, "New event!");
    EXPECT_EQ(event->text, "The event is live. Come play!");
    EXPECT_EQ(event->fireTimeUtcMs, Utc(2026, 10, 25, 15, 0));  // 10:00 on the device's clock.
    EXPECT_EQ(event->intentData, "com.tavrinlabs.pexla2://event?id=22");
    EXPECT_EQ(daily->channelId, "daily_challenge");
    EXPECT_EQ(daily->title, "Daily Challenge!");
    EXPECT_EQ(daily->text, "A new day is unlocked. Come play!");
    // The next morning at 10:00 on a device five hours behind UTC; the server zone's 60 minutes
    // only decide which day comes next.
    EXPECT_EQ(daily->fireTimeUtcMs, Utc(2026, 10, 21, 15, 0));
    EXPECT_EQ(daily->intentData, "com.tavrinlabs.pexla2://dailychallenge");
    // Each stamp holds the fire time in UTC, the value that a later call compares its new trigger
    // with.
    EXPECT_EQ(TavrinPrefs::GetLong(NotificationMgr::SP_EVENT_START_STAMP, 0), event->fireTimeUtcMs);
    EXPECT_EQ(TavrinPrefs::GetLong(NotificationMgr::SP_DAILY_CHALLENGE_STAMP, 0), daily->fireTimeUtcMs);
    const auto channels = LocalNotifications::Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].id, "event_start");
    EXPECT_EQ(channels[0].name, "Event start");
    EXPECT_EQ(channels[0].description, "Event start reminders");
    EXPECT_EQ(channels[0].importance, 3);
    EXPECT_EQ(channels[1].name, "Daily Challenge");
    EXPECT_EQ(channels[1].description, "Daily Challenge reminders");

    // Both fire (they leave the service); the same server time sends neither again.
    LocalNotifications::CancelAll();
    // The stamps are still stored here, unlike after the manager's own CancelAll, and they are
    // what prevents a second sending.
    Reminders().ScheduleAll();
    EXPECT_TRUE(LocalNotifications::Notifications().empty());
}

TEST_F(RemindersTest, AnEventUnderWayGetsNoReminder) {
    // The event began on the 25th at 10:00, so its start is already past, while the daily reminder
    // does not depend on events.
    ServerAnswers(Utc(2026, 10, 26, 13, 0), 0);  // Halloween runs.
    EXPECT_FALSE(LocalNotifications::Find(kEventId));
    EXPECT_TRUE(LocalNotifications::Find(kDailyId));
}

TEST_F(RemindersTest, SwitchAndPermissionAtApiLevel33) {
    // Android asks for the notification permission at run time from API level 33 on.
    platform::Settings::SetForTest("device.sdkLevel", "33");
    EXPECT_EQ(NotificationMgr::GetAndroidSdkInt(), 33);
    EXPECT_FALSE(NotificationMgr::HasNotificationPermission());
    EXPECT_FALSE(NotificationMgr::HasAskedNotificationPermission());
    EXPECT_FALSE(NotificationMgr::AreNotificationsEnabled());  // Never stored: follows the permission.
    ServerAnswers(Utc(2026, 10, 20, 13, 0), 0);
    // The server's answer normally schedules both reminders; with notifications disabled it sends
    // nothing.
    EXPECT_TRUE(LocalNotifications::Notifications().empty());

    // The settings' button: the permission is asked for once, then granted.
    NotificationMgr::SetAskedNotificationPermission(true);
    // True means that a request was made. Once the permission is granted the same call returns
    // false and the request count stays at 1.
    EXPECT_TRUE(NotificationMgr::RequestPermissionIfNeeded());
    EXPECT_EQ(platform::AndroidBridge::NotificationPermissionRequestsForTest(), 1);
    EXPECT_TRUE(NotificationMgr::HasAskedNotificationPermission());
    EXPECT_TRUE(TavrinPrefs::GetBool(NotificationMgr::SP_PERMISSION_ASKED, false));
    EXPECT_TRUE(NotificationMgr::HasNotificationPermission());
    EXPECT_FALSE(NotificationMgr::RequestPermissionIfNeeded());
    EXPECT_EQ(platform::AndroidBridge::NotificationPermissionRequestsForTest(), 1);
    EXPECT_TRUE(NotificationMgr::AreNotificationsEnabled());
    Reminders().ScheduleAll();
    EXPECT_EQ(LocalNotifications::Notifications().size(), 2u);

    // Switched off: stays off although granted, and cancels nothing by itself.
    NotificationMgr::SetNotificationsEnabled(false);
    EXPECT_FALSE(NotificationMgr::AreNotificationsEnabled());
    EXPECT_EQ(LocalNotifications::Notifications().size(), 2u);
    // A server answer on the 21st would move the daily reminder to the 22nd. It stays on the 21st
    // because the switch is off.
    ServerAnswers(Utc(2026, 10, 21, 13, 0), 0);
    EXPECT_EQ(LocalNotifications::Find(kDailyId)->fireTimeUtcMs, Utc(2026, 10, 21, 10, 0));  // Not moved.
    Reminders().CancelAll();
    EXPECT_TRUE(LocalNotifications::Notifications().empty());
    // The manager's CancelAll also deletes the stamps, so the same triggers can be sent again once
    // the switch is back on.
    EXPECT_FALSE(HasKey(NotificationMgr::SP_EVENT_START_STAMP));
    EXPECT_FALSE(HasKey(NotificationMgr::SP_DAILY_CHALLENGE_STAMP));

    NotificationMgr::SetNotificationsEnabled(true);
    Reminders().ScheduleAll();
    // The server clock still stands at 21 October, 13:00, so the next morning is the 22nd.
    EXPECT_EQ(LocalNotifications::Find(kDailyId)->fireTimeUtcMs, Utc(2026, 10, 22, 10, 0));

    // Storing false deletes the key, so "not asked" has a single form in the preferences.
    NotificationMgr::SetAskedNotificationPermission(false);
    EXPECT_FALSE(HasKey(NotificationMgr::SP_PERMISSION_ASKED));
    EXPECT_FALSE(NotificationMgr::HasAskedNotificationPermission());
}

TEST_F(RemindersTest, BelowApiLevel33ThePermissionCountsAsGrantedAndAsked) {
    // 32 is the last level without the run-time permission; 0 goes the same way.
    for (const char* level : {"0", "32"}) {
        platform::Settings::SetForTest("device.sdkLevel", level);
        EXPECT_TRUE(NotificationMgr::HasNotificationPermission()) << level;
        EXPECT_TRUE(NotificationMgr::HasAskedNotificationPermission()) << level;
        EXPECT_FALSE(NotificationMgr::RequestPermissionIfNeeded()) << level;
        EXPECT_TRUE(NotificationMgr::AreNotificationsEnabled()) << level;
    }
    EXPECT_EQ(platform::AndroidBridge::NotificationPermissionRequestsForTest(), 0);
}

// The settings call the operations outside any guard: a failing service is reported, never thrown, and
// one reminder failing does not keep the other.
TEST_F(RemindersTest, AFailingServiceIsReportedAndNothingEscapes) {
    pexla_test::ReportLog log;
    platform::Settings::SetForTest("device.notificationSchedule", "fail");
    ServerAnswers(Utc(2026, 10, 20, 13, 0), 0);
    // The server's answer has already tried to schedule and reported its failures. Clearing them
    // leaves the reports of the direct call below.
    log.errors.clear();
    EXPECT_NO_THROW(Reminders().ScheduleAll());
    EXPECT_TRUE(log.Contains("failed to schedule notification 1001"));
    EXPECT_TRUE(log.Contains("failed to schedule notification 1002"));
    EXPECT_TRUE(log.Contains("NotificationMgr.ScheduleEventStartNotification"));
    // A failed reminder leaves no stamp, since a stamp would make later calls take it as sent.
    EXPECT_FALSE(HasKey(NotificationMgr::SP_EVENT_START_STAMP));
    EXPECT_FALSE(HasKey(NotificationMgr::SP_DAILY_CHALLENGE_STAMP));
    // The single operations and the cancelling must hold back errors on their own, not only when
    // called through ScheduleAll.
    EXPECT_NO_THROW(Reminders().ScheduleEventStartNotification());
    EXPECT_NO_THROW(Reminders().ScheduleDailyChallengeNotification());
    EXPECT_NO_THROW(Reminders().CancelAll());
}

// A refused reminder keeps no stamp, so the next ScheduleAll tries it again.
TEST_F(RemindersTest, ARefusedReminderIsReportedAndSentAgainNextTime) {
    pexla_test::ReportLog log;
    platform::Settings::SetForTest("device.notificationSchedule", "refuse");
    ServerAnswers(Utc(2026, 10, 20, 13, 0), 0);
    EXPECT_TRUE(LocalNotifications::Notifications().empty());
    EXPECT_TRUE(log.Contains("Notification 1002 was refused"));
    EXPECT_TRUE(log.Contains("Notification 1001 was refused"));
    EXPECT_FALSE(HasKey(NotificationMgr::SP_EVENT_START_STAMP));
    EXPECT_FALSE(HasKey(NotificationMgr::SP_DAILY_CHALLENGE_STAMP));

    platform::Settings::SetForTest("device.notificationSchedule", "accept");
    // No new server answer is needed: the clock set above still applies, and without stamps both
    // reminders are due again.
    Reminders().ScheduleAll();
    EXPECT_TRUE(LocalNotifications::Find(kEventId));
    EXPECT_TRUE(LocalNotifications::Find(kDailyId));
    EXPECT_EQ(TavrinPrefs::GetLong(NotificationMgr::SP_DAILY_CHALLENGE_STAMP, 0), Utc(2026, 10, 21, 10, 0));
}

// Adds the permission dialog to the reminders' setup. Raising OnCurrentMonthUpToDate plays the
// map's signal, and the monitor decides whether the dialog opens.
struct MonitorTest : RemindersTest {
    // A daily-challenge map with the permission dialog hidden and the monitor pointing at it.
    void SetUp() override {
        // The base setup runs first, so the monitor is created against a reset manager and bridge.
        RemindersTest::SetUp();
        engine::Object* map = engine::Object::Create("MapDC");
        engine::Object* dialog = map->CreateChild("NotificationPanel");
        // Hidden from the start, so an active dialog in a test means that the monitor opened it.
        dialog->SetActive(false);
        NotificationPanel* panel = dialog->AddComponent<NotificationPanel>();
        panel->source = NotificationPanel::NotificationSource::DailyChallenge;
        monitor = map->AddComponent<NotificationMonitor>();
        monitor->notificationPanel = panel;
        this->dialog = dialog;
    }

    engine::Object* dialog = nullptr;
    NotificationMonitor* monitor = nullptr;
};

TEST_F(MonitorTest, TheDialogIsOfferedOnceAtApiLevel33) {
    platform::Settings::SetForTest("device.sdkLevel", "33");
    MapDCController::OnCurrentMonthUpToDate.Raise();
    EXPECT_TRUE(dialog->ActiveSelf());
    EXPECT_TRUE(TavrinPrefs::GetBool(NotificationMonitor::SP_PANEL_SHOWN, false));

    // The stored flag, not an answer from the player, keeps the dialog from opening a second time.
    dialog->SetActive(false);  // The player closed it without answering.
    MapDCController::OnCurrentMonthUpToDate.Raise();
    EXPECT_FALSE(dialog->ActiveSelf());
}

TEST_F(MonitorTest, TheDialogStaysHiddenWhenItHasNothingToAsk) {
    struct Case {
        const char* what;
        const char* sdkLevel;
        bool asked;
        std::optional<bool> switchStored;
        bool listening;
    };
    // Each row differs in one point from the situation that does open the dialog: API level 33,
    // not yet asked, no switch stored and the monitor enabled. A row that fails therefore names
    // the condition that broke.
    const Case cases[] = {
        {"below API level 33", "32", false, std::nullopt, true},
        {"already asked", "33", true, std::nullopt, true},
        {"reminders switched on", "33", false, true, true},
        {"monitor disabled", "33", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        platform::Settings::SetForTest("device.sdkLevel", c.sdkLevel);
        NotificationMgr::SetAskedNotificationPermission(c.asked);
        // Deleted and not set to false, because a switch that was never stored follows the
        // permission, while a stored one speaks for itself.
        TavrinPrefs::DeleteKey(NotificationMgr::SP_NOTIFICATIONS_ENABLED);
        if (c.switchStored)
            NotificationMgr::SetNotificationsEnabled(*c.switchStored);
        monitor->SetEnabled(c.listening);
        MapDCController::OnCurrentMonthUpToDate.Raise();
        EXPECT_FALSE(dialog->ActiveSelf()) << c.what;
        // An offer that was not made must not use up the single one; the flag stays absent so the
        // dialog can still come later.
        EXPECT_FALSE(HasKey(NotificationMonitor::SP_PANEL_SHOWN)) << c.what;
    }

    // Restores every condition for opening the dialog, so its destruction is the only reason left
    // for not offering it.
    monitor->SetEnabled(true);
    NotificationMgr::SetAskedNotificationPermission(false);
    TavrinPrefs::DeleteKey(NotificationMgr::SP_NOTIFICATIONS_ENABLED);
    engine::Destroy(dialog);  // The dialog is gone: nothing to show.
    MapDCController::OnCurrentMonthUpToDate.Raise();
    EXPECT_FALSE(HasKey(NotificationMonitor::SP_PANEL_SHOWN));
}

}  // namespace

// A stored zone offset without a server time is no set clock: the device's present counts, not 1970.
TEST(NotificationMgrClock, AZoneOffsetAloneDoesNotReadAsASetServerClock) {
    Tavrin::SetServerTimeZoneOffsetMinutes(60);
    // With the offset as the only stored value, the present must come from the device's clock and
    // so be later than the server time read by zone.
    EXPECT_GT(NotificationMgr::GetServerLocalNow(), Tavrin::GetServerTimeByTZ());
    EXPECT_EQ(platform::CivilTime::FromUnixMs(NotificationMgr::GetServerLocalNow()).year, 2026);
}
