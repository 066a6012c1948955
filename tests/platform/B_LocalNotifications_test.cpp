// Local notifications kept across a restart, the notification that opened the app, deep-link delivery and
// the share-sheet record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DeepLinks.h"
#include "platform/LocalNotifications.h"
#include "platform/ShareSheet.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using platform::LocalNotifications;

// Drives the static notification store, then the deep-link listeners and the share sheet's request
// list. Notification tests change the store, or write notifications.json by hand, and call
// ReloadForTest so that the next reads come from the file and not from memory. Tap tests move the
// device clock, set a launch id and read the result through GetLastNotificationIntent, which gives
// it out once. Since the store is static, SetUp reloads it and clears the launch id first.
class LocalNotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LocalNotifications::ReloadForTest();
        LocalNotifications::SetLaunchNotification(std::nullopt);
    }

    // The values are given by position, so their order must match the members of Notification. The
    // fire time is 3600000 ms, one hour, after the fixed test time; tests that need a fired
    // reminder advance the clock past it.
    static LocalNotifications::Notification Reminder(int id, const std::string& channel,
                                                     const std::string& intent) {
        return {id,
                channel,
                "New event!",
                "The event is live. Come play!",
                pexla_test::kFixedNowUtcMs + 3600000,
                intent};
    }
};

TEST_F(LocalNotificationsTest, ScheduleAndCancelSurviveARestart) {
    LocalNotifications::RegisterChannel({"event_start", "Event start", "Event start reminders", 3});
    LocalNotifications::RegisterChannel(
        {"daily_challenge", "Daily Challenge", "Daily Challenge reminders", 3});
    EXPECT_TRUE(
        LocalNotifications::Schedule(Reminder(1001, "event_start", "com.tavrinlabs.pexla2://event?id=22")));
    EXPECT_TRUE(LocalNotifications::Schedule(
        Reminder(1002, "daily_challenge", "com.tavrinlabs.pexla2://dailychallenge")));
    // Same id: replaced, not added.
    auto later = Reminder(1001, "event_start", "com.tavrinlabs.pexla2://event?id=23");
    // Both the time and the intent differ from the first 1001, so the checks after the reload can
    // tell a replacement from the old entry.
    later.fireTimeUtcMs += 1000;
    EXPECT_TRUE(LocalNotifications::Schedule(later));
    // Scheduling on a channel that was not registered is refused, and the count of two below shows
    // that nothing was stored for it.
    EXPECT_FALSE(LocalNotifications::Schedule(Reminder(7, "unknown_channel", "x")));

    LocalNotifications::ReloadForTest();
    ASSERT_EQ(LocalNotifications::Channels().size(), 2u);
    // Channels come back in the order they were registered, not sorted by id: "daily_challenge" is
    // second although it sorts before "event_start".
    EXPECT_EQ(LocalNotifications::Channels()[1].description, "Daily Challenge reminders");
    const auto kept = LocalNotifications::Notifications();
    ASSERT_EQ(kept.size(), 2u);
    // The replaced reminder still comes before 1002.
    EXPECT_EQ(kept[0].id, 1001);
    EXPECT_EQ(kept[0].intentData, "com.tavrinlabs.pexla2://event?id=23");
    EXPECT_EQ(kept[0].fireTimeUtcMs, later.fireTimeUtcMs);
    EXPECT_EQ(kept[0].title, "New event!");
    EXPECT_EQ(kept[1].channelId, "daily_challenge");

    LocalNotifications::Cancel(1001);
    // Cancelling an id that is not scheduled leaves the others alone.
    LocalNotifications::Cancel(4242);
    LocalNotifications::ReloadForTest();
    ASSERT_EQ(LocalNotifications::Notifications().size(), 1u);
    EXPECT_EQ(LocalNotifications::Notifications()[0].id, 1002);

    LocalNotifications::CancelAll();
    LocalNotifications::ReloadForTest();
    EXPECT_TRUE(LocalNotifications::Notifications().empty());
    // CancelAll removes the notifications but keeps the channels, so new ones can be scheduled
    // without registering again.
    EXPECT_EQ(LocalNotifications::Channels().size(), 2u);
}

TEST_F(LocalNotificationsTest, ADamagedFileStartsEmptyAndIsRewritten) {
    // The text breaks off inside the array. The temporary stream closes at the end of this
    // statement, so the whole text is on disk before the store reads it.
    std::ofstream(pexla_test::DataDir() / "notifications.json") << "{\"notifications\": [{\"id\": \"x\"";
    EXPECT_TRUE(LocalNotifications::Notifications().empty());
    // A channel has to exist before Schedule accepts the reminder, and the damaged file supplied
    // none.
    LocalNotifications::RegisterChannel({"event_start", "Event start", "Event start reminders", 3});
    EXPECT_TRUE(LocalNotifications::Schedule(Reminder(1001, "event_start", "i")));
    // Reading again proves that the file itself was replaced by a readable one, not just the state
    // in memory.
    LocalNotifications::ReloadForTest();
    EXPECT_EQ(LocalNotifications::Notifications().size(), 1u);
}

TEST_F(LocalNotificationsTest, NumbersThatAreNoIntegersOfTheFieldMakeTheFileDamaged) {
    // Each case spoils one field. 4294967297 is 2^32 + 1 and would pass as id 1 if cut to 32 bits,
    // and its negative as -1. 18446744073709551615 is 2^64 - 1 and would wrap to -1 as a signed
    // 64-bit time. The others are too large, not whole or not a number.
    const char* cases[] = {
        R"("id": 1e300, "fireTimeUtcMs": 0)",      R"("id": 1.5, "fireTimeUtcMs": 0)",
        R"("id": 4294967297, "fireTimeUtcMs": 0)", R"("id": -4294967297, "fireTimeUtcMs": 0)",
        R"("id": 7, "fireTimeUtcMs": 1e300)",      R"("id": 7, "fireTimeUtcMs": 18446744073709551615)",
        R"("id": 7, "fireTimeUtcMs": "soon")",
    };
    for (const char* fields : cases) {
        std::ofstream(pexla_test::DataDir() / "notifications.json")
            << R"({"channels": [{"id": "c"}], "notifications": [{"channel": "c", )" << fields << "}]}";
        // Without this the store could answer from the case before.
        LocalNotifications::ReloadForTest();
        EXPECT_TRUE(LocalNotifications::Notifications().empty()) << fields;
    }
    std::ofstream(pexla_test::DataDir() / "notifications.json")
        << R"({"channels": [{"id": "c", "importance": 1e300}], "notifications": []})";
    LocalNotifications::ReloadForTest();
    // One bad importance costs the whole channel entry; it is not replaced by a default.
    EXPECT_TRUE(LocalNotifications::Channels().empty());
    // The counterpart that must be accepted: a negative id, and -2^63, the smallest signed 64-bit
    // time.
    std::ofstream(pexla_test::DataDir() / "notifications.json")
        << R"({"channels": [{"id": "c"}], "notifications": [{"channel": "c", "id": -7, )"
        << R"("fireTimeUtcMs": -9223372036854775808}]})";
    LocalNotifications::ReloadForTest();
    ASSERT_EQ(LocalNotifications::Notifications().size(), 1u);
    EXPECT_EQ(LocalNotifications::Notifications()[0].id, -7);
    // An importance left out of the file reads as 3, unlike one that is present but out of range.
    EXPECT_EQ(LocalNotifications::Channels()[0].importance, 3);
}

TEST_F(LocalNotificationsTest, ATapOnAFiredNotificationGivesItsIntentOnce) {
    LocalNotifications::RegisterChannel(
        {"daily_challenge", "Daily Challenge", "Daily Challenge reminders", 3});
    LocalNotifications::Schedule(Reminder(1002, "daily_challenge", "com.tavrinlabs.pexla2://dailychallenge"));
    // Scheduling alone is no tap: no launch id has been set yet.
    EXPECT_FALSE(LocalNotifications::GetLastNotificationIntent().has_value());

    // Two hours is past the reminder's fire time of one hour, which a tap needs.
    platform::DeviceClock::AdvanceMs(2 * 3600000);  // It has fired.
    LocalNotifications::SetLaunchNotification(1002);
    const auto opened = LocalNotifications::GetLastNotificationIntent();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->id, 1002);
    EXPECT_EQ(opened->intentData, "com.tavrinlabs.pexla2://dailychallenge");
    EXPECT_FALSE(LocalNotifications::GetLastNotificationIntent().has_value());  // The next focus: no tap.

    LocalNotifications::SetLaunchNotification(999);  // Nothing under that id.
    EXPECT_FALSE(LocalNotifications::GetLastNotificationIntent().has_value());
}

// A server reply reschedules the reminder under the launch id: that is no tap, before or after it fires.
TEST_F(LocalNotificationsTest, ARescheduleUnderTheLaunchIdIsNoTap) {
    LocalNotifications::RegisterChannel(
        {"daily_challenge", "Daily Challenge", "Daily Challenge reminders", 3});
    auto reminder = Reminder(1002, "daily_challenge", "com.tavrinlabs.pexla2://dailychallenge");
    LocalNotifications::Schedule(reminder);
    LocalNotifications::SetLaunchNotification(1002);  // Launched from the id before it fired.
    EXPECT_FALSE(LocalNotifications::GetLastNotificationIntent().has_value());

    // Ten hours after the fixed time, so the reminder is still pending during both reads below.
    reminder.fireTimeUtcMs = pexla_test::kFixedNowUtcMs + 10 * 3600000;
    LocalNotifications::Schedule(reminder);
    for (int focus = 0; focus < 2; ++focus)
        EXPECT_FALSE(LocalNotifications::GetLastNotificationIntent().has_value()) << focus;
    // Eleven hours passes the new fire time. The launch id was set while the reminder was pending,
    // and firing later must not turn it into a tap.
    platform::DeviceClock::AdvanceMs(11 * 3600000);  // Fired later, but never tapped.
    EXPECT_FALSE(LocalNotifications::GetLastNotificationIntent().has_value());

    // A tap on a fired reminder that the app then reschedules still opens what was tapped, once.
    LocalNotifications::SetLaunchNotification(1002);
    // The replacement is pending again, 24 hours ahead, and carries another intent, so looking up
    // id 1002 now would find the wrong notification.
    reminder.fireTimeUtcMs = platform::DeviceClock::NowUtcMs() + 24 * 3600000;
    reminder.intentData = "com.tavrinlabs.pexla2://event?id=22";
    LocalNotifications::Schedule(reminder);
    const auto opened = LocalNotifications::GetLastNotificationIntent();
    ASSERT_TRUE(opened.has_value());
    // The old intent comes back, so the tapped notification has to be remembered from before
    // Schedule replaced it.
    EXPECT_EQ(opened->intentData, "com.tavrinlabs.pexla2://dailychallenge");
    EXPECT_FALSE(LocalNotifications::GetLastNotificationIntent().has_value());
}

TEST(DeepLinksTest, DeliversToListenersAddedAndNotToThoseRemoved) {
    platform::DeepLinks::ResetForTest();
    platform::DeepLinks::SetLaunchUrl("com.tavrinlabs.pexla2://dailychallenge");
    EXPECT_EQ(platform::DeepLinks::LaunchUrl(), "com.tavrinlabs.pexla2://dailychallenge");

    std::vector<std::string> log;
    // Declared before the first listener because that lambda captures it by reference; it gets the
    // real id only when the second listener is added.
    int second = 0;
    int reported = 0;
    platform::DeepLinks::SetListenerFailureHandler([&](std::exception_ptr) { ++reported; });
    const int first = platform::DeepLinks::AddLinkOpenedListener([&](const std::string& url) {
        log.push_back("first " + url);
        platform::DeepLinks::RemoveLinkOpenedListener(second);  // Removed during delivery: not called for it.
        // A throwing listener must not stop the delivery: the exception goes to the failure
        // handler and the third listener is still called.
        throw std::runtime_error("listener failure");
    });
    second = platform::DeepLinks::AddLinkOpenedListener(
        [&](const std::string& url) { log.push_back("second " + url); });
    platform::DeepLinks::AddLinkOpenedListener(
        [&](const std::string& url) { log.push_back("third " + url); });

    platform::DeepLinks::DeliverForTest("com.tavrinlabs.pexla2://event?id=22");
    platform::DeepLinks::RemoveLinkOpenedListener(first);
    platform::DeepLinks::DeliverForTest("x");
    // In the first delivery the first listener logs, removes the second and throws, then the third
    // logs. Before "x" the first is removed too, so only the third logs it.
    EXPECT_EQ(log, (std::vector<std::string>{"first com.tavrinlabs.pexla2://event?id=22",
                                             "third com.tavrinlabs.pexla2://event?id=22", "third x"}));
    // Only the first delivery throws, so the handler is called once.
    EXPECT_EQ(reported, 1);
}

TEST(ShareSheetTest, RecordsEachRequest) {
    platform::ShareSheet::ResetForTest();
    // No share.png is created here, so the request must be recorded from its path alone.
    platform::ShareSheet::Share(pexla_test::DataDir() / "share.png", "Hey! https://x.example",
                                "Check out this game!");
    ASSERT_EQ(platform::ShareSheet::RequestsForTest().size(), 1u);
    EXPECT_EQ(platform::ShareSheet::RequestsForTest()[0].subject, "Check out this game!");
    EXPECT_EQ(platform::ShareSheet::RequestsForTest()[0].file.filename(), "share.png");
}

}  // namespace
