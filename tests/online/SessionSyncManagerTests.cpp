// The synchronisation scheduler: the stale rule as a table, and against the fake game server the gate of
// the migration, the first frame's handshake, the five calls on its code 0, the wait after a failed one
// and a player without an account who only ever gets handshakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/FirebaseMgr.h"
#include "core/InternetChecker.h"
#include "core/Tavrin.h"
#include "engine/Application.h"
#include "online/SessionSyncManager.h"
#include "platform/Clock.h"
#include "platform/CrashReporter.h"
#include "platform/Settings.h"
#include "progress/UserMgr.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/online/OnlineTestSupport.h"

namespace {

using pexla_test::FakeGameServer;

constexpr std::int64_t kMinute = 60000;
constexpr std::int64_t kHour = 60 * kMinute;

TEST(SessionSyncStale, TableOfClocks) {
    // The fixed device time is 12:00 UTC; the server's reply time is set relative to it.
    struct Case {
        const char* name;
        bool everSet;
        std::int64_t serverOffset;  // Server time minus the device time of the reply.
        int zoneMinutes;
        std::int64_t elapsed;  // Device time passed since the reply; negative: the clock was set back.
        bool stale;
    };
    const std::vector<Case> cases = {
        {"never set", false, 0, 0, 0, true},
        {"just now", true, 0, 0, 0, false},
        {"59:59.999 on the same day", true, 0, 0, kHour - 1, false},
        {"one hour", true, 0, 0, kHour, true},
        {"a minute past the zone's midnight", true, 11 * kHour + 59 * kMinute, 0, 2 * kMinute, true},
        {"the zone's offset moves midnight", true, 0, 11 * 60 + 59, 2 * kMinute, true},
        {"a minute before midnight", true, 11 * kHour + 57 * kMinute, 0, 2 * kMinute, false},
        {"device clock set back, other day", true, 11 * kHour + 59 * kMinute, 0, -2 * kHour, false},
    };
    for (const Case& c : cases) {
        platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs);
        Tavrin::ResetForTest();
        if (c.everSet) {
            Tavrin::SetServerTimeZoneOffsetMinutes(c.zoneMinutes);
            Tavrin::SetServerTime(pexla_test::kFixedNowUtcMs + c.serverOffset);
        }
        platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs + c.elapsed);
        EXPECT_EQ(SessionSyncManager::IsServerTimeStale(), c.stale) << c.name;
    }
}

struct SessionSyncTest : pexla_test::OnlineFixture {
    int SignIn() {
        FakeGameServer::Account account;
        account.pd = "Nick";
        const int gid = server.PutAccount(account);
        UserMgr::SetUserGameID(gid, "Nick");
        return gid;
    }
    std::vector<std::string> Started() const {
        std::vector<std::string> started;
        for (const std::string& e : events) {
            if (e.rfind("started:", 0) == 0)
                started.push_back(e.substr(8));
        }
        return started;
    }
    SessionSyncManager& Scheduler() { return *SessionSyncManager::Instance(); }
};

TEST_F(SessionSyncTest, NothingBeforeTheMarkThenOneHandshakeAndTheFiveCallsInOrder) {
    SignIn();
    ASSERT_TRUE(UserMgr::NeedsSync());
    Scheduler();
    app.Step(3);
    EXPECT_TRUE(Started().empty());  // The migration has not been marked.
    EXPECT_TRUE(SessionSyncManager::IsWaitingForMigration());

    SessionSyncManager::MarkMigrationCompleted();
    app.Step(1);
    ASSERT_TRUE(WaitForReply("hs"));
    EXPECT_TRUE(Scheduler().IsHandshakeDone());
    ASSERT_TRUE(StepUntil([&] { return CallbacksOf("uu") >= 1; }));
    const std::vector<std::string> started = Started();
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front(), "hs");
    EXPECT_EQ(std::count(started.begin(), started.end(), "hs"), 1);
    // The five in order (the ones with nothing to upload skip themselves).
    std::vector<std::string> after(started.begin() + 1, started.end());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), "uu");
    const std::vector<std::string> order = {"uu", "up", "udc", "us", "ue"};
    std::size_t at = 0;
    for (const std::string& ws : after) {
        while (at < order.size() && order[at] != ws)
            ++at;
        EXPECT_LT(at, order.size()) << ws << " out of order";
    }
    EXPECT_TRUE(Scheduler().IsInitialSyncTriggered());
}

TEST_F(SessionSyncTest, MarkedBeforeTheFirstFrameOneHandshakeThere) {
    SignIn();
    SessionSyncManager::MarkMigrationCompleted();
    Scheduler();
    app.Step(1);
    // The first frame's TryHandshake sent it; its start made TryHandshakeForInitialSync find it in flight.
    EXPECT_EQ(Started(), (std::vector<std::string>{"hs"}));
    ASSERT_TRUE(WaitForReply("uu"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "started:hs"), 1);
}

TEST_F(SessionSyncTest, MarkedAfterTheFirstConnectivityReportSyncsOnTheNextFrame) {
    SignIn();
    InternetChecker::EnsureInstance();
    Scheduler();
    app.Step(2);
    InternetChecker::OnStatusChange.Raise(true);  // Still before the mark: nothing is sent.
    app.Step(2);
    EXPECT_TRUE(Started().empty());
    SessionSyncManager::MarkMigrationCompleted();
    app.Step(1);
    ASSERT_TRUE(WaitForReply("uu"));  // No further change to online was needed.
    EXPECT_EQ(std::count(events.begin(), events.end(), "started:hs"), 1);
    EXPECT_TRUE(Scheduler().IsInitialSyncTriggered());
}

TEST_F(SessionSyncTest, AFailedHandshakeWaitsForTheConnectionToReturn) {
    SignIn();
    InternetChecker::EnsureInstance();
    server.SetScript("hs", [] {
        FakeGameServer::Script s;
        s.broken = FakeGameServer::Broken::Status500;
        return s;
    }());
    Scheduler();
    SessionSyncManager::MarkMigrationCompleted();
    ASSERT_TRUE(WaitForReply("hs"));
    EXPECT_FALSE(Scheduler().IsHandshakeDone());
    EXPECT_TRUE(Scheduler().IsInitialSyncWaitingForHandshake());
    app.Step(30);
    EXPECT_EQ(CallbacksOf("hs"), 1);  // Nothing retried by itself.
    EXPECT_EQ(CallbacksOf("uu"), 0);

    server.ClearScripts();
    InternetChecker::OnStatusChange.Raise(true);
    ASSERT_TRUE(WaitForReply("hs", 2));
    ASSERT_TRUE(WaitForReply("uu"));
    EXPECT_TRUE(Scheduler().IsInitialSyncTriggered());
}

TEST_F(SessionSyncTest, WithoutAnAccountOnlyHandshakes) {
    Scheduler();
    SessionSyncManager::MarkMigrationCompleted();
    ASSERT_TRUE(WaitForReply("hs"));
    Tavrin::ResetForTest();  // The clock reads as never set: every trigger finds it stale.
    InternetChecker::OnStatusChange.Raise(true);
    app.Step(5);
    for (const std::string& ws : Started())
        EXPECT_EQ(ws, "hs");
    EXPECT_FALSE(Scheduler().IsInitialSyncTriggered());
}

TEST_F(SessionSyncTest, BeforeTheMarkAStaleFocusOnlyLeavesItsEnterBreadcrumbs) {
    FirebaseMgr::Instance();
    app.Step(6);  // The crash reporter takes breadcrumbs once the services are ready.
    Scheduler();
    app.Step(1);
    engine::Application::SetFocused(false);
    engine::Application::SetFocused(true);
    app.Step(1);
    EXPECT_TRUE(Started().empty());
    bool enter = false;
    for (const std::string& line : platform::CrashReporter::Instance().Logs()) {
        if (line.find("session_sync stage:try_handshake_if_stale_enter") != std::string::npos)
            enter =
                enter || line.find("waiting_migration:True internet:True stale:True") != std::string::npos;
    }
    EXPECT_TRUE(enter);
}

}  // namespace
