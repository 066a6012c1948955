// Deep links: the link grammar, the pending requests, the receiver made at start-up, and the links of the
// local notifications that open the app.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "challenges/EventMgr.h"
#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "platform/CivilTime.h"
#include "platform/DeepLinks.h"
#include "platform/LocalNotifications.h"
#include "shell/DeepLinkMgr.h"
#include "shell/NotificationMgr.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using Id = EventMgr::EventId;
using platform::LocalNotifications;

// Builds a server time in Unix milliseconds from a UTC date with months counted from 1: Utc(2026,
// 10, 20, 13) is 13:00 on 20 October. Seconds and milliseconds are zero.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0) {
    return platform::CivilTime{year, month, day, hour, minute, 0, 0}.ToUnixMs();
}

// The link manager, the notifications and the platform link source keep their state in statics, so
// each test starts by resetting them all.
struct DeepLinkTest : ::testing::Test {
    void SetUp() override {
        DeepLinkMgr::ResetForTest();
        NotificationMgr::ResetForTest();
        platform::DeepLinks::ResetForTest();
        LocalNotifications::ReloadForTest();
        // Otherwise a notification chosen by an earlier test would be handled as soon as the next
        // one starts the app.
        LocalNotifications::SetLaunchNotification(std::nullopt);
    }

    // Looks without taking, so it can be called repeatedly. The result of the lookup is dropped
    // because NONE already says that nothing is pending.
    static Id PendingEvent() {
        Id id = Id::NONE;
        DeepLinkMgr::TryGetPendingEvent(id);
        return id;
    }
};

// Each row starts with MUSIC pending, so three outcomes can be told apart: replaced, cleared and
// left alone. With nothing pending at first, an ignored link and one with id=0 would both read as
// NONE.
TEST_F(DeepLinkTest, LinkGrammar) {
    struct Case {
        const char* url;
        Id event;             // The pending event afterwards (MUSIC was pending before).
        bool dailyChallenge;  // The pending daily challenge afterwards (none before).
        bool reported;        // Not an absolute URI.
    };
    const Id kBefore = Id::MUSIC;
    // The query wins over the path: winter with id=22 gives HALLOWEEN. An empty id falls back to
    // the path, but a malformed escape does not, so halloween with %G1 changes nothing. Escapes
    // are decoded before the lookup: %32%32 becomes 22. One trailing slash is tolerated, two leave
    // an empty last segment. 2147483648 is one more than a 32-bit int holds. Spaces around a link
    // are trimmed, but one inside makes it no URI.
    const Case cases[] = {
        // Daily challenge: either host, any letter case; path and query ignored.
        {"com.tavrinlabs.pexla2://dailychallenge", kBefore, true, false},
        {"COM.TAVRINLABS.PEXLA2://DAILYCHALLENGE", kBefore, true, false},
        {"com.tavrinlabs.pexla2://daily-challenge/today?id=22", kBefore, true, false},
        // An event by number or by name, from the query or the last path segment.
        {"com.tavrinlabs.pexla2://event?id=22", Id::HALLOWEEN, false, false},
        {"com.tavrinlabs.pexla2://event/halloween", Id::HALLOWEEN, false, false},
        {"com.tavrinlabs.pexla2://event/season/Halloween/", Id::HALLOWEEN, false, false},
        {"com.tavrinlabs.pexla2://event?ID=5&ref=mail", Id::CIRCUS, false, false},
        {"com.tavrinlabs.pexla2://event?ref=mail&id=%32%32", Id::HALLOWEEN, false, false},
        {"com.tavrinlabs.pexla2://event?id=july%5F4th", Id::JULY_4TH, false, false},
        {"com.tavrinlabs.pexla2://event?id=007", Id::SPORTS, false, false},
        {"com.tavrinlabs.pexla2://event/winter?id=22", Id::HALLOWEEN, false, false},
        {"com.tavrinlabs.pexla2://event/winter?id=", Id::WINTER, false, false},
        {"com.tavrinlabs.pexla2://event/winter?id", Id::WINTER, false, false},
        {"com.tavrinlabs.pexla2://user@event:8080/halloween#top", Id::HALLOWEEN, false, false},
        {"  com.tavrinlabs.pexla2://event?id=22\n", Id::HALLOWEEN, false, false},
        // NONE clears the pending event.
        {"com.tavrinlabs.pexla2://event?id=0", Id::NONE, false, false},
        {"com.tavrinlabs.pexla2://event/none", Id::NONE, false, false},
        // Texts that name no event change nothing.
        {"com.tavrinlabs.pexla2://event?id=99", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=29", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=-1", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=99999999999999999999", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=2147483648", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=%ZZ", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=%2", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=%", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event/halloween?id=%G1", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=%00", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=22=1", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event?id=UNKNOWN", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event/", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event/halloween//", kBefore, false, false},
        {"com.tavrinlabs.pexla2://event#id=22", kBefore, false, false},
        // Other schemes are ignored.
        {"https://tavrinlabs.example/event?id=22", kBefore, false, false},
        {"other.scheme://dailychallenge", kBefore, false, false},
        // Not an absolute URI: reported.
        {"", kBefore, false, true},
        {"not a link", kBefore, false, true},
        {"://event?id=22", kBefore, false, true},
        {"com.tavrinlabs.pexla2://event?id=hallo ween", kBefore, false, true},
        {"com.tavrinlabs.pexla2://event:http/halloween", kBefore, false, true},
        {"com.tavrinlabs.pexla2://[::1/halloween", kBefore, false, true},
    };
    for (const Case& c : cases) {
        DeepLinkMgr::ResetForTest();
        // Event 23 is MUSIC. It is set through a real link, and the assertion stops the test if
        // that setup fails, as the rows' "unchanged" results would then mean nothing.
        DeepLinkMgr::OnDeepLink("com.tavrinlabs.pexla2://event?id=23");
        ASSERT_EQ(PendingEvent(), kBefore);
        // Created after the setup link and once for each row, so it holds just the reports of the
        // link under test.
        pexla_test::ReportLog log;
        EXPECT_NO_THROW(DeepLinkMgr::OnDeepLink(c.url));
        EXPECT_EQ(PendingEvent(), c.event) << c.url;
        EXPECT_EQ(DeepLinkMgr::s_pendingDailyChallenge, c.dailyChallenge) << c.url;
        EXPECT_EQ(log.Contains("not an absolute URI"), c.reported) << c.url;
        // The count is checked as well as the text: a bad link gives exactly one error, and a link
        // that is merely ignored gives none.
        EXPECT_EQ(log.errors.size(), c.reported ? 1u : 0u) << c.url;
    }
}

TEST_F(DeepLinkTest, RequestsWaitUntilTakenAndNeverClearEachOther) {
    // The event link sits between two daily challenge links, so each kind of request arrives while
    // the other is pending.
    DeepLinkMgr::OnDeepLink("com.tavrinlabs.pexla2://dailychallenge");
    DeepLinkMgr::OnDeepLink("com.tavrinlabs.pexla2://event/halloween");
    DeepLinkMgr::OnDeepLink("com.tavrinlabs.pexla2://daily-challenge");
    Id id = Id::NONE;
    EXPECT_TRUE(DeepLinkMgr::TryGetPendingEvent(id));
    EXPECT_EQ(id, Id::HALLOWEEN);
    EXPECT_TRUE(DeepLinkMgr::TryGetPendingEvent(id));  // Read, not taken.
    EXPECT_EQ(id, Id::HALLOWEEN);

    DeepLinkMgr::OnDeepLink("com.tavrinlabs.pexla2://event?id=none");  // Clears the event only.
    EXPECT_FALSE(DeepLinkMgr::TryGetPendingEvent(id));
    // The failed lookup overwrites the argument, which still held HALLOWEEN from the call before.
    EXPECT_EQ(id, Id::NONE);
    // The challenge survived the clearing of the event. It is a flag and not a count: two links
    // asked for it, yet it can be taken once.
    EXPECT_TRUE(DeepLinkMgr::TryConsumePendingDailyChallenge());
    EXPECT_FALSE(DeepLinkMgr::TryConsumePendingDailyChallenge());

    DeepLinkMgr::OnDeepLink("com.tavrinlabs.pexla2://event?id=22");
    DeepLinkMgr::ClearPendingEvent();
    EXPECT_FALSE(DeepLinkMgr::TryGetPendingEvent(id));
}

TEST_F(DeepLinkTest, TheLaunchLinkIsPendingBeforeTheFirstSceneAndLaterLinksArrive) {
    // Set before Start, because the receiver picks up the launch link while the app is starting.
    platform::DeepLinks::SetLaunchUrl("com.tavrinlabs.pexla2://event?id=22");
    engine::Headless app;
    app.Start();
    EXPECT_EQ(PendingEvent(), Id::HALLOWEEN);
    engine::Object* receiver = engine::Object::Find("DeepLinkMgr");
    ASSERT_NE(receiver, nullptr);
    // Objects in the kept scene are not unloaded with the others, which is what lets the receiver
    // go on working after LoadScene below.
    EXPECT_EQ(receiver->GetScene(), &engine::SceneManager::KeptScene());
    EXPECT_TRUE(DeepLinkMgr::s_initialized);

    // A second copy removes itself; the first keeps receiving across scene loads.
    engine::Object* copy = engine::Object::Create("AnotherDeepLinkMgr");
    // The component wakes inside AddComponent, finds that a receiver exists and destroys its
    // object at once, so no frame step is needed before the check.
    copy->AddComponent<DeepLinkMgr>();
    EXPECT_TRUE(copy->IsDestroyed());
    engine::SceneManager::LoadScene(0);
    // Lets the scene load finish before a link is delivered.
    app.Step(2);

    platform::DeepLinks::DeliverForTest("com.tavrinlabs.pexla2://dailychallenge");
    EXPECT_TRUE(DeepLinkMgr::TryConsumePendingDailyChallenge());
    EXPECT_EQ(PendingEvent(), Id::HALLOWEEN);  // The main menu takes it: read, then cleared.
    DeepLinkMgr::ClearPendingEvent();
    EXPECT_EQ(PendingEvent(), Id::NONE);
    EXPECT_FALSE(DeepLinkMgr::TryConsumePendingDailyChallenge());

    // Quitting destroys the receiver and resets the flag. The link delivered afterwards finds no
    // listener and must leave the pending state as it was.
    app.Quit();
    EXPECT_FALSE(DeepLinkMgr::s_initialized);
    platform::DeepLinks::DeliverForTest("com.tavrinlabs.pexla2://dailychallenge");  // No receiver now.
    EXPECT_FALSE(DeepLinkMgr::s_pendingDailyChallenge);
}

TEST_F(DeepLinkTest, TheEventReminderThatOpenedTheAppLeavesItsEventPending) {
    engine::Headless app;
    // Setting the server time is what schedules the reminders, so it has to come before the lookup
    // by id and before the reminder is named as the one that opened the app.
    Tavrin::SetServerTime(Utc(2026, 10, 20, 13, 0));  // Schedules the reminder of Halloween (22).
    // Without a scheduled reminder there would be no link to follow, and the failure further down
    // would point at the wrong place.
    ASSERT_TRUE(LocalNotifications::Find(NotificationMgr::EVENT_START_NOTIFICATION_ID));
    LocalNotifications::SetLaunchNotification(NotificationMgr::EVENT_START_NOTIFICATION_ID);
    app.Start();
    EXPECT_EQ(PendingEvent(), Id::HALLOWEEN);
    EXPECT_FALSE(DeepLinkMgr::s_pendingDailyChallenge);
}

// The notification service keeps answering with the notification that opened the app: each focus change
// asks again, and it is handled once. The next day's reminder reuses the id and is handled again.
TEST_F(DeepLinkTest, EachNotificationIsHandledOnceAndTheNextWithTheSameIdAgain) {
    engine::Headless app;
    Tavrin::SetServerTime(Utc(2026, 10, 20, 13, 0));
    LocalNotifications::SetLaunchNotification(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID);
    app.Start();
    // Taking the request empties the flag, so a true in the loop below could come only from
    // handling the same notification again.
    EXPECT_TRUE(DeepLinkMgr::TryConsumePendingDailyChallenge());  // The main menu takes it.
    for (int i = 0; i < 3; ++i) {
        // Focus is lost and then regained, as when the player leaves the app and returns; the
        // return is what makes the manager ask for the opening notification.
        app.SendFocus(false);
        app.SendFocus(true);
        app.Step(1);
        EXPECT_FALSE(DeepLinkMgr::TryConsumePendingDailyChallenge()) << i;
    }

    Tavrin::SetServerTime(Utc(2026, 10, 21, 13, 0));  // Tomorrow's reminder, same id.
    // Naming the notification again stands for the tap. Together with the new day it makes this a
    // different notification, although the id is the same as yesterday's.
    LocalNotifications::SetLaunchNotification(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID);  // Tapped.
    app.SendFocus(false);
    app.SendFocus(true);
    EXPECT_TRUE(DeepLinkMgr::TryConsumePendingDailyChallenge());
    // A further focus gain, this time without a loss before it, still must not handle the second
    // notification twice.
    app.SendFocus(true);
    EXPECT_FALSE(DeepLinkMgr::TryConsumePendingDailyChallenge());
}

// A server reply reschedules the reminder under the id that opened the app: without a tap, a focus change
// leaves the daily challenge alone.
TEST_F(DeepLinkTest, ARescheduledReminderIsNoNewTap) {
    engine::Headless app;
    Tavrin::SetServerTime(Utc(2026, 10, 20, 13, 0));
    LocalNotifications::SetLaunchNotification(NotificationMgr::DAILY_CHALLENGE_NOTIFICATION_ID);
    app.Start();
    ASSERT_TRUE(DeepLinkMgr::TryConsumePendingDailyChallenge());
    // Each round moves the server time on a day, which replaces the reminder under the same id,
    // but SetLaunchNotification is not called again. A new schedule alone must therefore not make
    // the handled notification look new.
    for (int day = 21; day < 24; ++day) {
        Tavrin::SetServerTime(Utc(2026, 10, day, 13, 0));  // Rescheduled, not tapped.
        app.SendFocus(false);
        app.SendFocus(true);
        app.Step(1);
        EXPECT_FALSE(DeepLinkMgr::TryConsumePendingDailyChallenge()) << day;
    }
}

TEST_F(DeepLinkTest, ANotificationWithoutALinkOrANegativeIdIsIgnored) {
    LocalNotifications::RegisterChannel({"other", "Other", "Other", 3});
    // The two notifications isolate the two reasons for being ignored: 7 has a valid id but an
    // empty link, while -3 has a link that would set HALLOWEEN if its id were accepted.
    LocalNotifications::Schedule({7, "other", "t", "b", Utc(2026, 12, 28), ""});
    LocalNotifications::Schedule(
        {-3, "other", "t", "b", Utc(2026, 12, 28), "com.tavrinlabs.pexla2://event?id=22"});
    // Number 7 is also the one that opens the app, so it is checked at start-up as well as on the
    // focus change in the loop.
    LocalNotifications::SetLaunchNotification(7);
    engine::Headless app;
    app.Start();
    // Shows that a receiver is listening; without one, nothing would become pending and the loop
    // would pass for the wrong reason.
    ASSERT_TRUE(DeepLinkMgr::s_initialized);
    for (const int id : {7, -3}) {
        LocalNotifications::SetLaunchNotification(id);
        app.SendFocus(true);
        EXPECT_EQ(PendingEvent(), Id::NONE) << id;
        // An ignored notification is not remembered as handled either: the key stays empty through
        // start-up and both focus changes.
        EXPECT_FALSE(DeepLinkMgr::s_lastProcessedNotificationKey.has_value()) << id;
    }
}

}  // namespace
