// The offline-play tracker on a stepped device clock: severities and buckets, the offline window, each
// degree reported once a cycle, an ad ending the cycle, and a cycle that runs across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/OfflineHeavySyncTracker.h"
#include "core/InternetChecker.h"
#include "core/RunState.h"
#include "core/TavrinPrefs.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/StartupHooks.h"
#include "platform/AnalyticsService.h"
#include "platform/Clock.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/TestEnvironment.h"

using Tracker = OfflineHeavySyncTracker;

namespace {

// The device clock is stepped in milliseconds, while the tracker's limits are in minutes.
constexpr std::int64_t kMinute = 60000;

class OfflineHeavySyncTrackerTest : public ::testing::Test {
  protected:
    // The network setting is made after the reset and before the services come up, so the services
    // start offline. A test that resets again has to repeat SetOnline(false) in the same place.
    void SetUp() override {
        pexla_test::ResetHubAndServices();
        SetOnline(false);
        pexla_test::BringServicesUp();
    }
    void TearDown() override { pexla_test::ResetHubAndServices(); }

    // This changes the device setting alone. The tests follow it with a win or a focus change,
    // which is where the tracker takes notice.
    static void SetOnline(bool online) {
        platform::Settings::SetForTest("device.networkReachable", online ? "true" : "false");
    }
    // What was sent, one "lvl_off/off_min/rule" line per event.
    static std::vector<std::string> Sent() {
        // Parameters are joined in the order they were sent, so comparing a line checks names,
        // order and values together. std::get throws if a parameter is not text, which fails the
        // test.
        std::vector<std::string> out;
        for (const auto& event : platform::AnalyticsService::Instance().Events()) {
            if (event.name != "tvr_offline_heavy")
                continue;
            std::string line;
            for (const auto& p : event.parameters)
                line += (line.empty() ? "" : "/") + p.name + "=" + std::get<std::string>(p.value);
            out.push_back(line);
        }
        return out;
    }
    static void WinLevels(int count) {
        for (int i = 0; i < count; ++i)
            Tracker::RegisterOfflineLevelWon();
    }
    // Tells a deleted key from a stored zero, which a getter with a default of 0 cannot do.
    static bool Stored(const char* key) { return platform::PreferenceBackend::Instance().HasKey(key); }
};

}  // namespace

TEST_F(OfflineHeavySyncTrackerTest, SeveritiesAndBuckets) {
    struct Case {
        int levels;
        std::int64_t minutes;
        int severity;
        const char* lvl;
        const char* min;
        const char* rule;
    };
    // The rows sit on both sides of the limits: 9 levels and 179 minutes still give 0, 10 levels
    // or 180 minutes give 1, 20 or 360 give 2, 50 or 720 give 3. One measure is enough by itself:
    // 3 levels with 100000 minutes is severity 3 with the rule "time".
    const Case cases[] = {
        {0, 0, 0, "lt10", "lt180", "none"},       {9, 179, 0, "lt10", "lt180", "none"},
        {10, 0, 1, "10_19", "lt180", "lvl"},      {19, 180, 1, "10_19", "180_359", "both"},
        {0, 180, 1, "lt10", "180_359", "time"},   {20, 0, 2, "20_49", "lt180", "lvl"},
        {0, 359, 1, "lt10", "180_359", "time"},   {0, 360, 2, "lt10", "360_719", "time"},
        {49, 719, 2, "20_49", "360_719", "both"}, {50, 0, 3, "50p", "lt180", "lvl"},
        {0, 720, 3, "lt10", "720p", "time"},      {3, 100000, 3, "lt10", "720p", "time"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tracker::GetSeverity(c.levels, c.minutes), c.severity) << c.levels << "/" << c.minutes;
        EXPECT_EQ(Tracker::GetOfflineLevelsBucket(c.levels), c.lvl) << c.levels;
        EXPECT_EQ(Tracker::GetOfflineMinutesBucket(c.minutes), c.min) << c.minutes;
        EXPECT_EQ(Tracker::GetRuleBucket(c.levels, c.minutes), c.rule) << c.levels << "/" << c.minutes;
    }
}

TEST_F(OfflineHeavySyncTrackerTest, TheStartUpHookMakesOnePersistentTracker) {
    const auto names = engine::StartupHooks::Names(engine::StartupPhase::AfterFirstScene);
    EXPECT_NE(std::find(names.begin(), names.end(), "OfflineHeavySyncTracker"), names.end());
    Tracker::EnsureInstance();
    Tracker* first = Tracker::Instance();
    ASSERT_NE(first, nullptr);
    // A second tracker gives way during AddComponent and takes its whole object with it; no frame
    // has to pass before the check.
    engine::Object* copy = engine::Object::Create("SecondTracker");
    copy->AddComponent<Tracker>();
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_EQ(Tracker::Instance(), first);
}

TEST_F(OfflineHeavySyncTrackerTest, TenTwentyAndFiftyLevelsWonOfflineEachSendOnce) {
    WinLevels(10);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"lvl_off=10_19/off_min=lt180/rule=lvl"}));
    // Nineteen wins in total are still in the first degree, so nothing is added.
    WinLevels(9);
    EXPECT_EQ(Sent().size(), 1u);
    WinLevels(1);
    // The twentieth win has just sent the second degree. These thirty bring the count to 50, and
    // the third event goes out at the last of them.
    WinLevels(30);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"lvl_off=10_19/off_min=lt180/rule=lvl",
                                                "lvl_off=20_49/off_min=lt180/rule=lvl",
                                                "lvl_off=50p/off_min=lt180/rule=lvl"}));
    // Above 50 there is no further degree to report, but the stored count goes on: 10 + 9 + 1 + 30
    // + 100 = 150.
    WinLevels(100);
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(TavrinPrefs::GetInt(Tracker::SP_OFFLINE_WON_LEVELS, 0), 150);
}

TEST_F(OfflineHeavySyncTrackerTest, ThreeHoursOfflineAreSentAtTheNextEvaluation) {
    Tracker::EnsureInstance();
    pexla_test::StepFrames(1);  // The first frame opens the window.
    EXPECT_EQ(TavrinPrefs::GetLong(Tracker::SP_OFFLINE_START_MILLIS, 0), pexla_test::kFixedNowUtcMs);
    platform::DeviceClock::AdvanceMs(180 * kMinute);
    // A later frame alone does not evaluate, although the three hours are already complete. The
    // pause below does.
    pexla_test::StepFrames(1);
    EXPECT_TRUE(Sent().empty());
    engine::Application::SetPaused(true);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"lvl_off=lt10/off_min=180_359/rule=time"}));
    engine::Application::SetPaused(false);
}

TEST_F(OfflineHeavySyncTrackerTest, OnlineWinsChangeNothingAndTheWindowClosesWhenOnline) {
    Tracker::EnsureInstance();
    pexla_test::StepFrames(1);
    // The odd 500 ms show that the window is kept in milliseconds and not cut to whole minutes.
    platform::DeviceClock::AdvanceMs(30 * kMinute + 500);
    SetOnline(true);
    // Twelve wins would reach the first degree if they counted. The first of them finds the device
    // online and closes the window, moving its length into the accumulated time.
    WinLevels(12);
    EXPECT_FALSE(Stored(Tracker::SP_OFFLINE_WON_LEVELS));
    EXPECT_FALSE(Stored(Tracker::SP_OFFLINE_START_MILLIS));
    EXPECT_EQ(TavrinPrefs::GetLong(Tracker::SP_OFFLINE_ACCUM_MILLIS, 0), 30 * kMinute + 500);
    EXPECT_TRUE(Sent().empty());

    // Back offline through focus; the accumulated half hour still counts.
    SetOnline(false);
    // Focus is taken away first so that giving it back is a real change. The new window starts at
    // the present time, not at the old start.
    engine::Application::SetFocused(false);
    engine::Application::SetFocused(true);
    EXPECT_EQ(TavrinPrefs::GetLong(Tracker::SP_OFFLINE_START_MILLIS, 0), platform::DeviceClock::NowUtcMs());
    // 30 minutes and 500 ms accumulated plus 150 minutes in the open window make 180 whole
    // minutes, just enough for the first degree. The single win below triggers the evaluation and
    // stays in the "lt10" bucket.
    platform::DeviceClock::AdvanceMs(150 * kMinute);
    WinLevels(1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"lvl_off=lt10/off_min=180_359/rule=time"}));
}

TEST_F(OfflineHeavySyncTrackerTest, TheConnectivityCheckerOpensAndClosesTheWindow) {
    InternetChecker::EnsureInstance();
    Tracker::EnsureInstance();
    pexla_test::StepFrames(1);
    EXPECT_TRUE(Stored(Tracker::SP_OFFLINE_START_MILLIS));
    platform::DeviceClock::AdvanceMs(10 * kMinute);
    // The device setting still says offline here, so it is the raised value that closes the
    // window. The handler works at once, with no frame in between.
    InternetChecker::OnStatusChange.Raise(true);
    EXPECT_FALSE(Stored(Tracker::SP_OFFLINE_START_MILLIS));
    EXPECT_EQ(TavrinPrefs::GetLong(Tracker::SP_OFFLINE_ACCUM_MILLIS, 0), 10 * kMinute);
    InternetChecker::OnStatusChange.Raise(false);
    EXPECT_TRUE(Stored(Tracker::SP_OFFLINE_START_MILLIS));
}

TEST_F(OfflineHeavySyncTrackerTest, AnAdEndsTheCycleEvenOffline) {
    WinLevels(10);
    ASSERT_EQ(Sent().size(), 1u);
    // The device is still offline, yet the start of the window is deleted as well: the ad removes
    // all four keys instead of writing zeros or opening a new window at once.
    Tracker::RegisterAdShown();
    for (const char* key : {Tracker::SP_OFFLINE_WON_LEVELS, Tracker::SP_OFFLINE_ACCUM_MILLIS,
                            Tracker::SP_OFFLINE_START_MILLIS, Tracker::SP_LAST_LOGGED_SEVERITY}) {
        EXPECT_FALSE(Stored(key)) << key;
    }
    WinLevels(10);  // A new cycle reports severity 1 again.
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(OfflineHeavySyncTrackerTest, AClockSetBackMakesTheOpenWindowAddNothing) {
    Tracker::EnsureInstance();
    pexla_test::StepFrames(1);
    // The clock now stands 200 minutes before the stored start. Taken without its sign, that
    // difference would pass the limit of 180 and send an event.
    platform::DeviceClock::AdvanceMs(-200 * kMinute);
    WinLevels(1);
    EXPECT_TRUE(Sent().empty());
    SetOnline(true);
    // Closing the window online has nothing to add, so the key for the accumulated time is not
    // even created.
    Tracker::RegisterOfflineLevelWon();
    EXPECT_FALSE(Stored(Tracker::SP_OFFLINE_ACCUM_MILLIS));
}

TEST_F(OfflineHeavySyncTrackerTest, WithAnalyticsOffASeverityIsRecordedAndNotSentLater) {
    // This second reset undoes the services SetUp brought up, so the wins below come before
    // analytics is ready.
    pexla_test::ResetHubAndServices();
    SetOnline(false);
    WinLevels(10);  // The front is not ready: nothing goes out.
    EXPECT_EQ(TavrinPrefs::GetInt(Tracker::SP_LAST_LOGGED_SEVERITY, 0), 1);
    pexla_test::BringServicesUp();
    // Fifteen levels are still severity 1, which is already on record, so nothing is sent even
    // though analytics is ready now.
    WinLevels(5);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(OfflineHeavySyncTrackerTest, ACycleRunsAcrossARestartThirteenHoursLater) {
    Tracker::EnsureInstance();
    pexla_test::StepFrames(1);
    WinLevels(2);
    engine::Application::Quit();  // The quit evaluates: nothing to report yet.
    EXPECT_TRUE(Sent().empty());

    // A new launch, still offline, 13 hours on.
    engine::Application::Reset();
    RunState::ResetAll();
    pexla_test::ResetHubAndServices();
    SetOnline(false);
    // 13 hours are 780 minutes, past the limit of 720. The cycle goes straight to severity 3 with
    // one event, and the two lower degrees are not sent separately.
    platform::DeviceClock::AdvanceMs(13 * 60 * kMinute);
    pexla_test::BringServicesUp();
    Tracker::EnsureInstance();
    pexla_test::StepFrames(1);
    // Opening the new run does not evaluate by itself; the win below does.
    EXPECT_TRUE(Sent().empty());
    WinLevels(1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"lvl_off=lt10/off_min=720p/rule=time"}));
    EXPECT_EQ(TavrinPrefs::GetInt(Tracker::SP_OFFLINE_WON_LEVELS, 0), 3);
}

TEST_F(OfflineHeavySyncTrackerTest, AConnectedCheckerCountsOnlyWhileItLivesOnAnActiveObject) {
    InternetChecker::EnsureInstance();
    Tracker::EnsureInstance();
    pexla_test::StepFrames(1);
    InternetChecker* checker = InternetChecker::Instance();
    ASSERT_NE(checker, nullptr);
    // The device setting stays offline for the whole test, so "online" can come from the checker
    // alone.
    checker->isConnected = true;
    WinLevels(1);  // Online: the window closes and no offline win is counted.
    EXPECT_FALSE(Stored(Tracker::SP_OFFLINE_WON_LEVELS));

    checker->GetObject()->SetActive(false);  // The device itself reports no network.
    WinLevels(1);
    EXPECT_TRUE(Stored(Tracker::SP_OFFLINE_WON_LEVELS));
    checker->GetObject()->SetActive(true);
    // Set again after the reactivation, so the step does not depend on what the field held while
    // the object was inactive.
    checker->isConnected = true;
    WinLevels(1);
    EXPECT_FALSE(Stored(Tracker::SP_OFFLINE_START_MILLIS));

    // With the checker gone, the device setting decides again and the next win opens a window.
    engine::Destroy(checker->GetObject());
    WinLevels(1);
    EXPECT_TRUE(Stored(Tracker::SP_OFFLINE_START_MILLIS));
}
