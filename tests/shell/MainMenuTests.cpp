// The main menu's start-up order and rules: the startup action, the tutorial gate, the full-sync cooldown
// (a clock set back included), the daily-challenge trophy and the reaction to finished server calls.
#include <gtest/gtest.h>

#include <chrono>

#include <optional>
#include <string>
#include <vector>

#include "challenges/DailyChallengeMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/DCData.h"
#include "core/MyScenes.h"
#include "core/PopupQueueMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Resources.h"
#include "online/WSEvents.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "progress/UserMgr.h"
#include "shell/AppUpdateTracker.h"
#include "shell/DeepLinkMgr.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "shell/TutorialProgress.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

// Checks the main menu's rules in two ways. The sync wait and the trophy grade are pure functions
// called with plain values; the rest loads the real menu scene in a headless engine and reads its
// widgets, the active dialog and the toasts. Start-up takes its input from preferences, clocks and
// pending static state, so a test sets these before OpenMenu. Later changes arrive through
// WSEvents, which the open menu listens to. Several tests open the menu more than once, hiding the
// dialog left from the previous time first.
constexpr std::int64_t kMinute = 60000;

struct MenuFixture : ::testing::Test {
    engine::Headless app;

    // Out of the tutorial's group unless a test says otherwise, so its prompt stays out of the queue.
    void SetUp() override {
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    }

    // Each call loads the scene again and so repeats the start-up work. The two frames let it
    // finish, so callers can check dialogs and widgets at once. The result is null if the scene
    // has no MainScene.
    MainScene* OpenMenu() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(2);
        return engine::FindObjectOfType<MainScene>();
    }
    // Gives an empty string when no dialog is active, so a test can compare names without a null
    // check.
    static std::string Shown() {
        engine::Object* panel = PopupQueueMgr::Instance()->ActivePanel();
        return panel != nullptr ? panel->Name() : std::string();
    }
    // Lists the toast on display first and the waiting ones after it, so back() is the one added
    // last. Each text is a kind and a message joined by "|".
    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        const ToastMgr* toasts = ToastMgr::Instance();
        if (toasts->CurrentMessageKey())
            texts.push_back(*toasts->CurrentMessageKey());
        for (const auto& m : toasts->WaitingMessages())
            texts.push_back(ToastMgr::MessageKey(m));
        return texts;
    }
};

TEST(MainSceneRules, FullSyncWaitByMinutesSinceTheLastRequest) {
    const std::int64_t now = pexla_test::kFixedNowUtcMs;
    // Part minutes count as whole ones: 9.5 minutes left are given as 10, and half a minute as 1.
    // At exactly ten minutes the wait is gone. A last request later than now gives no wait, as the
    // difference would otherwise grow with the clock error.
    const std::vector<std::pair<std::int64_t, std::optional<int>>> cases = {
        {0, std::nullopt},                            // Never synchronised.
        {now - kMinute / 2, 10},                      // 0.5 minutes ago.
        {now - kMinute * 19 / 2, 1},                  // 9.5 minutes ago.
        {now - kMinute * 10, std::nullopt},           // The cooldown has passed.
        {now, 10},                                    // Just now.
        {now + kMinute, std::nullopt},                // The clock was set back a minute.
        {now + kMinute * 60 * 24 * 5, std::nullopt},  // ... or five days: no wait of thousands of minutes.
    };
    for (const auto& [last, wait] : cases) {
        SCOPED_TRACE(last - now);
        EXPECT_EQ(MainScene::GetFullSyncWaitMinutes(last, now), wait);
    }
}

TEST(MainSceneRules, DailyChallengeTrophyByStarsPerCompletedDay) {
    using T = TrophyMgr::TYPE;
    // With no completed day there is no average to take, so the result is the lowest grade instead
    // of a division by zero.
    EXPECT_EQ(MainScene::GetDCTrophyType(0, 0), T::BRONZE);
    EXPECT_EQ(MainScene::GetDCTrophyType(10, 30), T::GOLD);
    EXPECT_EQ(MainScene::GetDCTrophyType(10, 10), T::BRONZE);
    // 25 stars in 10 days average 2.5, which is not rounded up to gold; only the 3.0 above is gold
    // here.
    EXPECT_EQ(MainScene::GetDCTrophyType(10, 25), T::SILVER);
}

TEST_F(MenuFixture, DailyChallengeButtonShowsTheDaysWonAndTheMonthsTrophy) {
    // The icon's name is built from the month and a grade letter, so December's silver is
    // trophy_12s.
    for (const char* kind : {"g", "s", "b"})
        engine::Resources::RegisterSprite(std::string("Sprites/trophies/trophy_12") + kind, 64, 64);
    engine::Resources::RegisterSprite("Sprites/trophies/trophy_08s", 64, 64);
    struct Case {
        int day;               // Today in December 2026.
        std::string progress;  // Days 1 on.
        float completed;       // The completed slider.
        const char* trophy;    // The completed icon.
        bool alert;
    };
    // Stars are averaged over the days won, not over the month: "12" is 3 stars in 2 days, 1.5,
    // hence silver, while its slider shows 2 of 31 days. The alert appears on day 31 with days
    // still open, but not on day 27, nor when all 31 are won.
    const Case cases[] = {{27, "33333", 5.0f / 31, "trophy_12g", false},
                          {27, "", 0.0f, "trophy_12b", false},
                          {27, "12", 2.0f / 31, "trophy_12s", false},
                          {31, "1111", 4.0f / 31, "trophy_12b", true},
                          {31, std::string(31, '1'), 1.0f, "trophy_12b", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // Both the progress in memory and its file are cleared, or stars from the case before
        // would be counted again.
        UserDCMgr::Reset();
        DCData::DeleteFile();
        // The first character belongs to 20261201, so "12" gives one star to the 1st and two to
        // the 2nd.
        for (std::size_t d = 0; d < c.progress.size(); ++d)
            UserDCMgr::UpdateDCProgress(20261201 + static_cast<int>(d), c.progress[d] - '0');
        const std::int64_t now = platform::CivilTime{2026, 12, c.day, 12, 0, 0, 0}.ToUnixMs();
        // The device clock and the server time are set to the same noon, so the menu sees one date
        // whichever it asks.
        platform::DeviceClock::SetFixedUtcMs(now);
        Tavrin::SetServerTime(now);
        MainScene* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FLOAT_EQ(menu->btnDCIconSlider.Get()->Value(), c.completed);
        // The second slider follows the calendar and not the wins: on day 27 it stands at 27/31
        // even with no day won.
        EXPECT_FLOAT_EQ(menu->btnDCIconUnlockedSlider.Get()->Value(), static_cast<float>(c.day) / 31);
        EXPECT_EQ(menu->btnDCIconCompleted.Get()->GetSprite().Name(), c.trophy);
        EXPECT_EQ(menu->btnDCIconAlert.Get()->GetObject()->ActiveSelf(), c.alert);
    }
}

TEST_F(MenuFixture, FullSyncButtonWithTheClockSetBackGoesOutAndThenWaitsTenMinutes) {
    TavrinPrefs::SetInt(UserMgr::SP_USER_GAME_ID, 7, true);  // A signed-in player.
    // The stored time lies three days ahead, as if the clock had been set back since. Taken at
    // face value it would block syncing for days.
    TavrinPrefs::SetLong(MainScene::SP_LAST_FULLSYNC_TIME, pexla_test::kFixedNowUtcMs + 3 * 24 * 60 * kMinute,
                         true);
    std::vector<std::string> calls;
    WSEvents::On_WebserviceCallbackFinished.Add(
        [&calls](const std::string& name, int code) { calls.push_back(name + ":" + std::to_string(code)); });
    MainScene* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);

    // Read before the click, to compare with the time the click stores.
    const std::int64_t clickedAt = platform::DeviceClock::NowUtcMs();
    menu->ButtonFullSync_OnClick();
    // Nobody answers the tests' server address: the request ends without a reply in a later frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The result is delivered while frames are stepped, so the loop must keep stepping. The
    // real-time limit ends it if no result comes, and the check below then fails instead of
    // hanging.
    while (calls.empty() && std::chrono::steady_clock::now() < deadline)
        app.Step(1);
    EXPECT_EQ(calls, std::vector<std::string>{"uu:-1"});
    // The time of the click replaces the one in the future and stays although the request failed,
    // so a failed sync also starts the cooldown.
    EXPECT_EQ(TavrinPrefs::GetLong(MainScene::SP_LAST_FULLSYNC_TIME, 0), clickedAt);
    UserMgr::ClearFullSyncFlag();  // The full-merge request is served by the reply.

    app.StepSeconds(30.0);
    // Earlier toasts, such as one about the failed request, may still be listed, so only the
    // increase is checked.
    const std::size_t toastsBefore = Toasts().size();
    menu->ButtonFullSync_OnClick();
    // Still one call: the second click was stopped before any request went out.
    EXPECT_EQ(calls.size(), 1u);
    const auto toasts = Toasts();
    ASSERT_EQ(toasts.size(), toastsBefore + 1);
    // The table above gives 10 for both 0 and 0.5 minutes since the request, so the text does not
    // depend on how far the clock moved in between.
    EXPECT_EQ(toasts.back(), "NORMAL|Please wait 10 more minutes before syncing again.");
}

TEST_F(MenuFixture, StartupActionQueuesItsDialogOnceAndAnUnknownOneOnlyWarns) {
    MainScene::SetStartupAction(MainScene::StartupAction::ShowGoldenLegacyDialog);
    OpenMenu();
    EXPECT_EQ(Shown(), "MigrationGoldenLegacyPanel");
    // The action is used up at start-up, so the dialog does not return with the next menu.
    EXPECT_EQ(TavrinPrefs::GetInt(MainScene::SP_STARTUP_ACTION, -1), -1);

    pexla_test::ReportLog log;
    // Written straight to the preference, since 3 is a number the menu does not know.
    TavrinPrefs::SetInt(MainScene::SP_STARTUP_ACTION, 3, true);
    // The first dialog must be closed, or Shown() would still report it after the second start.
    engine::Object::Find("Dialogs/MigrationGoldenLegacyPanel")->SetActive(false);
    OpenMenu();
    EXPECT_TRUE(pexla_test::ReportLog::Has(log.lines, "MainScene: Unknown startup action 3."));
    EXPECT_EQ(Shown(), "");
    // The unknown action is removed too, so the warning is not repeated at each start.
    EXPECT_EQ(TavrinPrefs::GetInt(MainScene::SP_STARTUP_ACTION, -1), -1);
}

TEST_F(MenuFixture, TutorialGateByProgressAndVariant) {
    struct Case {
        const char* name;
        int maxLevel;
        const char* variant;
        bool prompted;
    };
    // A profile already at level 12 is never prompted, even in the tutorial group. At level 1 the
    // variant decides.
    const std::vector<Case> cases = {
        {"upgraded profile", 12, "tutorial", false},
        {"control group", 1, "control", false},
        {"tutorial group", 1, "tutorial", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start-up settles the question itself for players it does not prompt, so the mark is
        // taken back before each case.
        TutorialProgress::SetOnboardingSkipped(false);
        TavrinPrefs::SetInt("sp8b", c.maxLevel, true);
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, c.variant, true);
        OpenMenu();
        EXPECT_EQ(Shown() == "TutorialPromptPanel", c.prompted);
        // Prompted and resolved exclude each other: the question stays open while the prompt waits
        // for an answer.
        EXPECT_EQ(TutorialProgress::IsOnboardingResolved(), !c.prompted);
        if (engine::Object* shown = PopupQueueMgr::Instance()->ActivePanel())
            shown->SetActive(false);
    }
}

TEST_F(MenuFixture, ARequiredUpdateReplyShowsTheDialogTheBannerAndAWarning) {
    MainScene* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->servicesDisabledMessage->ActiveSelf());
    // The tracker must know about the update before the callback is raised, because the menu
    // reacts to the callback.
    AppUpdateTracker::ProcessVersionResponse(0, 100, "");
    WSEvents::WebserviceCallbackFinished_Method("uu", 100);
    EXPECT_EQ(Shown(), "AppUpdatePanel");
    EXPECT_TRUE(menu->servicesDisabledMessage->ActiveSelf());
    ASSERT_FALSE(Toasts().empty());
    // Finding the text at position 0 is a prefix test, which leaves the wording of the warning
    // open.
    EXPECT_EQ(Toasts().back().rfind("WARNING|", 0), 0u);

    engine::Object::Find("Dialogs/AppUpdatePanel")->SetActive(false);
    // Another service reports the same code, so the check covers the whole launch and not one call
    // name.
    WSEvents::WebserviceCallbackFinished_Method("hs", 100);  // Offered once per launch.
    EXPECT_EQ(Shown(), "");
}

}  // namespace

namespace {

// An event link whose event has finished is dropped, and the log says why in words.
TEST_F(MenuFixture, AFinishedEventsLinkIsDroppedAndTheLogNamesItsStatus) {
    pexla_test::ReportLog log;
    Tavrin::SetServerTime(pexla_test::kFixedNowUtcMs);  // Halloween is long over.
    // Set before the menu opens, because start-up is where a pending link is handled.
    DeepLinkMgr::s_pendingEventId = EventMgr::EventId::HALLOWEEN;
    ASSERT_NE(OpenMenu(), nullptr);
    // The link is cleared although it was not followed, so later menus do not try it again.
    EXPECT_EQ(DeepLinkMgr::s_pendingEventId, EventMgr::EventId::NONE);
    EXPECT_TRUE(pexla_test::ReportLog::Has(log.lines, "ignored because status is FINISHED."));
    // Guards against the status being logged as its enum number, which would tell a reader
    // nothing.
    EXPECT_FALSE(pexla_test::ReportLog::Has(log.lines, "ignored because status is 0."));
}

}  // namespace
