// The menu's animated dialogs driven headless through the MAIN_MENU scene: the two migration reward
// dialogs from a stored startup action, stepped through their opening animation and reveal; the
// anniversary dialog for one and three years; the debug strip with and without the test build's switch;
// and the ask-for-notifications dialog of the calendar scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/FirebaseMgr.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/DebugMgr.h"
#include "core/MyScenes.h"
#include "core/PopupQueueMgr.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"
#include "online/WSEvents.h"
#include "platform/AdSdkDebugTools.h"
#include "platform/AnalyticsService.h"
#include "platform/AndroidBridge.h"
#include "platform/Culture.h"
#include "progress/BadgeMgr.h"
#include "progress/UserMgr.h"
#include "scenes/common/CommonTemplates.h"
#include "shell/AnniversaryPanel.h"
#include "shell/MainScene.h"
#include "shell/MigrationGoldenLegacyPanel.h"
#include "shell/MigrationTransmutationPanel.h"
#include "shell/NotificationMgr.h"
#include "shell/NotificationPanel.h"
#include "shell/SplashScene.h"
#include "shell/TutorialExperiment.h"

namespace {

using engine::UiDriver;

// Runs the menu inside a headless app whose frames a test advances itself, so animation times can
// be checked to fractions of a second. A migration test stores its balances and a startup action
// first and calls OpenMenu afterwards, because the menu acts on the stored action while it loads.
// The test then steps frames and reads the outcome from UI paths, the sound log and the user's
// balances. Balances, preferences and the log are static or singleton state, so a test that loops
// over several cases has to set what it depends on again in each round.
struct MenuDialogs : ::testing::Test {
    engine::Headless app;

    void SetUp() override {
        // The control variant keeps the tutorial prompt away, so the panel that Shown reports is
        // the dialog under test.
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
        // Creates the sound manager up front, so that its audio source and play log exist before a
        // test clears or counts them.
        SFX_Manager::Instance();
    }
    // Loads the scene and runs two frames, so that start-up work is done and a requested dialog is
    // already open on return. Anything the menu reads while loading must be stored before this
    // call.
    void OpenMenu() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(2);
    }
    // Name of the panel the popup queue holds as active. No active panel gives an empty string,
    // which is how the tests check that a dialog has closed.
    static std::string Shown() {
        engine::Object* panel = PopupQueueMgr::Instance()->ActivePanel();
        return panel != nullptr ? panel->Name() : std::string();
    }
    // Counts the log entries for one clip since the log was last cleared; each comparison adds 1
    // or 0.
    static int Plays(const std::string& clip) {
        int plays = 0;
        for (const auto& play : SFX_Manager::Instance()->GetAudioSource()->PlayLog())
            plays += play.clip == clip;
        return plays;
    }
    // Fill of a dialog's progress bar, from 0 to 1. The dialog must exist in the loaded menu, but
    // it may be hidden: the test that closes the transmutation midway still reads its bar
    // afterwards.
    static float Bar(const std::string& dialog) {
        return UiDriver::Find<engine::Slider>("Dialogs/" + dialog + "/Panel/Fill/Bar")->Value();
    }
};

TEST_F(MenuDialogs, GoldenLegacyCountsTheOldCoinsUpAfterItsAnimationAndChangesNoBalance) {
    UserMgr::SyncCoins(1234);
    // Remembered so the end of the test can show that the dialog moved neither gems nor coins: it
    // is a display of the old balance, not a payout.
    const int gems = UserMgr::GetGems();
    MainScene::SetStartupAction(MainScene::StartupAction::ShowGoldenLegacyDialog);
    OpenMenu();
    ASSERT_EQ(Shown(), "MigrationGoldenLegacyPanel");
    const std::string panel = "Dialogs/MigrationGoldenLegacyPanel/Panel/";
    // Before the animation the dialog must hold its start state: zero shown, button locked so it
    // cannot be dismissed early, confetti hidden.
    EXPECT_EQ(UiDriver::ReadText(panel + "CoinValue"), "0");
    EXPECT_FALSE(UiDriver::IsInteractable(panel + "Button"));
    EXPECT_FALSE(UiDriver::IsShown(panel + "Confetti"));

    app.StepSeconds(0.4);  // The opening animation (0.5 s) still plays: nothing counts yet.
    EXPECT_EQ(Bar("MigrationGoldenLegacyPanel"), 0.0f);
    // Waits for the first frame with a visible fill instead of stepping a fixed time, so the 1.0 s
    // below is measured from the start of the fill and not from the opening of the dialog.
    ASSERT_TRUE(app.StepUntil([this] { return Bar("MigrationGoldenLegacyPanel") > 0.0f; }, 30));
    app.StepSeconds(1.0);  // Half the 2 s fill: the bar is linear, the value eased ahead of it.
    const float bar = Bar("MigrationGoldenLegacyPanel");
    EXPECT_NEAR(bar, 0.5f, 0.03f);
    std::string digits;
    const std::string shown = UiDriver::ReadText(panel + "CoinValue").value_or("");
    for (const char ch : shown)
        if (ch >= '0' && ch <= '9')
            digits += ch;  // Without the culture's group separators.
    const int value = std::stoi(digits);
    // The expected number comes from the bar's actual position, not from an assumed 0.5, so a
    // frame of drift does not matter. At exactly half, 1234 coins would show 1080, well above the
    // 987.2 of the next check, while a linear count would show 617.
    EXPECT_EQ(value, MigrationGoldenLegacyPanel::EasedValue(1234, bar));
    EXPECT_GT(value, 1234 * 0.8);

    // Together with the second above this makes 2.1 s, just past the 2 s fill, so the final state
    // must be in place: full amount, full bar, confetti, one fanfare and an unlocked button.
    app.StepSeconds(1.1);
    EXPECT_EQ(UiDriver::ReadText(panel + "CoinValue"),
              platform::Culture::Current().FormatN0(std::int64_t{1234}));
    EXPECT_EQ(Bar("MigrationGoldenLegacyPanel"), 1.0f);
    EXPECT_TRUE(UiDriver::IsShown(panel + "Confetti"));
    EXPECT_EQ(Plays("achievement"), 1);
    EXPECT_EQ(UserMgr::GetGems(), gems);  // The server credits the reward.
    EXPECT_EQ(UserMgr::GetCoins(), 1234);
    ASSERT_TRUE(UiDriver::Press(panel + "Button"));
    EXPECT_EQ(Shown(), "");
}

// Half the time gives 0.875 of the amount, which fits a cubic ease-out: 1 - 0.5 * 0.5 * 0.5. The
// ends must be exact, so the count starts at 0 and finishes on the real balance.
TEST(MigrationDialogRules, EasedValueRisesFastAndRoundsHalvesToEven) {
    EXPECT_EQ(MigrationGoldenLegacyPanel::EasedValue(1234, 0.0f), 0);
    EXPECT_EQ(MigrationGoldenLegacyPanel::EasedValue(1234, 1.0f), 1234);
    EXPECT_EQ(MigrationGoldenLegacyPanel::EasedValue(1234, 0.5f), 1080);  // 1079.75.
    EXPECT_EQ(MigrationGoldenLegacyPanel::EasedValue(4, 0.5f), 4);        // 3.5 to the even 4.
    EXPECT_EQ(MigrationGoldenLegacyPanel::EasedValue(20, 0.5f), 18);      // 17.5 to the even 18.
}

TEST_F(MenuDialogs, TransmutationFliesOneCoinAtATimeAndTurnsCoinsIntoGemsUpToTheCap) {
    struct Case {
        int coins, gems, flights, gemsAfter;
    };
    // The expected gems are the larger of the current gems and the coins capped at 30. So 12 coins
    // lift 3 gems to 12, 45 coins stop at 30 flights and 30 gems, 8 coins leave 10 gems alone
    // though 8 coins still fly, and 0 coins fly nothing yet still finish the dialog.
    for (const Case c : {Case{12, 3, 12, 12}, Case{45, 3, 30, 30}, Case{8, 10, 8, 10}, Case{0, 3, 0, 3}}) {
        SCOPED_TRACE(c.coins);
        UserMgr::SyncCoins(c.coins);
        UserMgr::SetGems(c.gems);
        // All cases share one sound manager, so without this the hints and fanfares of the
        // previous case would be counted again.
        SFX_Manager::Instance()->GetAudioSource()->ClearPlayLog();
        MainScene::SetStartupAction(MainScene::StartupAction::ShowTransmutationDialog);
        OpenMenu();
        ASSERT_EQ(Shown(), "MigrationTransmutationPanel");
        auto* panel = UiDriver::Find<MigrationTransmutationPanel>("Dialogs/MigrationTransmutationPanel");
        std::size_t most = 0;
        // The button unlocks when the whole sequence is over, which makes it the end signal. The
        // condition runs between frames, so it doubles as the place to sample how many coins are
        // in the air at once.
        ASSERT_TRUE(app.StepUntil(
            [&] {
                most = std::max(most, panel->activeCoins.size());
                return UiDriver::IsInteractable("Dialogs/MigrationTransmutationPanel/Panel/Button");
            },
            400));
        EXPECT_LE(most, 1u);  // One after another.
        // One hint sound belongs to each flight, so the log gives the number of coins flown, even
        // though the coin objects are gone by now.
        EXPECT_EQ(Plays("hint"), c.flights);
        EXPECT_EQ(UserMgr::GetGems(), c.gemsAfter);
        EXPECT_EQ(Bar("MigrationTransmutationPanel"), 1.0f);
        EXPECT_TRUE(panel->activeCoins.empty());
        EXPECT_EQ(Plays("achievement"), 1);
        // Closes the dialog before the next round loads the menu again, so no panel is left
        // active.
        ASSERT_TRUE(UiDriver::Press("Dialogs/MigrationTransmutationPanel/Panel/Button"));
    }
}

TEST_F(MenuDialogs, TransmutationKeepsGemsEarnedWhileTheCoinsFly) {
    UserMgr::SyncCoins(12);
    UserMgr::SetGems(3);
    MainScene::SetStartupAction(MainScene::StartupAction::ShowTransmutationDialog);
    OpenMenu();
    // A fill above 0.2 shows that the count is under way and the target of 12 gems is settled,
    // while enough flights remain for the reward to land between them.
    ASSERT_TRUE(app.StepUntil([this] { return Bar("MigrationTransmutationPanel") > 0.2f; }, 200));
    UserMgr::AddGems(15);  // A reward lands mid-flight: 18 gems.
    ASSERT_TRUE(app.StepUntil(
        [] { return UiDriver::IsInteractable("Dialogs/MigrationTransmutationPanel/Panel/Button"); }, 400));
    // The final write has to compare with the balance at that moment: the larger of 18 and 12 is
    // 18. Writing the target outright would take 6 gems away.
    EXPECT_EQ(UserMgr::GetGems(), 18);  // Not lowered to the 12 decided at the start.
}

TEST_F(MenuDialogs, ClosingTheTransmutationMidwayStopsTheCountAndRemovesTheCoins) {
    UserMgr::SyncCoins(12);
    UserMgr::SetGems(3);
    MainScene::SetStartupAction(MainScene::StartupAction::ShowTransmutationDialog);
    OpenMenu();
    auto* panel = UiDriver::Find<MigrationTransmutationPanel>("Dialogs/MigrationTransmutationPanel");
    ASSERT_TRUE(app.StepUntil([&] { return !panel->activeCoins.empty(); }, 200));
    // Taken before the dialog closes, because closing empties the list. The handle may give null,
    // which the check below accepts as gone.
    engine::Object* coin = panel->activeCoins.front().Get();
    const float bar = Bar("MigrationTransmutationPanel");
    // Hiding the object stands for any way of closing. The cleanup must happen within this call,
    // since the list is checked before another frame runs.
    panel->GetObject()->SetActive(false);
    EXPECT_TRUE(panel->activeCoins.empty());
    EXPECT_TRUE(coin == nullptr || coin->IsDestroyed());
    // Long enough for more coins to fly if the sequence were still alive. The bar must stay where
    // it stopped, and the gems stay at 3 because the new balance is not granted part by part.
    app.StepSeconds(3.0);
    EXPECT_EQ(Bar("MigrationTransmutationPanel"), bar);
    EXPECT_EQ(UserMgr::GetGems(), 3);
}

struct AnniversaryCase {
    int years;
    std::vector<std::string> badges;  // The badge pictures in the order shown.
    std::string title;
};

TEST_F(MenuDialogs, AnniversaryPlaysItsSequenceAndClosesItself) {
    // Registers a picture for each year from 1 to 5, so the image has sprites whose names can be
    // recorded.
    for (int years = 1; years <= 5; ++years)
        engine::Resources::RegisterSprite("Sprites/badges/badge_01_" + std::to_string(years), 128, 128);
    // One year shows just its own badge. From the second case on the previous year's badge comes
    // first and is replaced: year 3 shows badge 2, then badge 3.
    for (const AnniversaryCase& c : {AnniversaryCase{1, {"badge_01_1"}, "A Year of Sudoku"},
                                     AnniversaryCase{3, {"badge_01_2", "badge_01_3"}, "3 Years With Us"}}) {
        SCOPED_TRACE(c.years);
        OpenMenu();
        // Stored after the menu has opened, so the event below is what starts the dialog, not the
        // loading of the scene.
        TavrinPrefs::SetInt(BadgeMgr::SP_YEARS_ADVANCE, c.years, true);
        WSEvents::On_WebserviceCallbackFinished.Raise("uu", 0);  // The menu checks the years badge.
        ASSERT_EQ(Shown(), "AnniversaryPanel");
        const std::string badge = "Dialogs/AnniversaryPanel/Panel/Badge";
        auto* image = UiDriver::Find<engine::Image>(badge);
        std::vector<std::string> seen;
        float peak = 0.0f;
        int frames = 0;
        // Samples before each step, so the first frame is included. The limit of 600 frames ends
        // the loop if the dialog fails to close itself; the duration check then fails instead of
        // the test hanging.
        while (UiDriver::IsShown("Dialogs/AnniversaryPanel") && frames < 600) {
            const std::string name = image->GetSprite().Name();
            // Records changes, not frames: a badge held for many frames is listed once, and frames
            // without a picture are skipped.
            if (!name.empty() && (seen.empty() || seen.back() != name))
                seen.push_back(name);
            // The peak is taken once the last badge is up, so the scale of an earlier badge cannot
            // satisfy the overshoot check.
            if (seen.size() == c.badges.size())
                peak = std::max(peak, image->GetRectTransform()->LocalScale().x);
            app.Step(1);
            ++frames;
        }
        EXPECT_EQ(seen, c.badges);
        EXPECT_GT(peak, 1.0f);  // The pop-in overshoots.
        EXPECT_EQ(image->GetRectTransform()->LocalScale().x, 1.0f);
        EXPECT_EQ(UiDriver::ReadText("Dialogs/AnniversaryPanel/Panel/Title"), c.title);
        EXPECT_EQ(UiDriver::ReadText(badge + "/Years"), std::to_string(c.years));
        // Converts counted frames to simulated time. The two expected lengths lie 0.4 s apart, so
        // the tolerance of 0.1 s still tells the short sequence from the long one.
        const double seconds = frames * app.FrameSeconds();
        const double expected = c.years >= 2 ? 3.1 : 2.7;  // Hold and shrink only from two years on.
        EXPECT_NEAR(seconds, expected, 0.1);
        EXPECT_EQ(Shown(), "");
    }
}

TEST(AnniversaryRules, PopScaleOvershootsAndSettlesAtOne) {
    EXPECT_FLOAT_EQ(AnniversaryPanel::PopScale(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnniversaryPanel::PopScale(1.0f), 1.0f);
    float peak = 0.0f;
    // Samples 101 evenly spaced points, since the curve exceeds 1 somewhere between its exact
    // ends.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, AnniversaryPanel::PopScale(i / 100.0f));
    EXPECT_GT(peak, 1.05f);
}

TEST_F(MenuDialogs, APanelWithoutAnAnimatorRevealsAtOnce) {
    UserMgr::SyncCoins(100);
    engine::Object* root = engine::Object::Create("Golden");
    // Inactive while it is assembled, so the panel's enable code runs at the SetActive(true)
    // below, with the confetti and the short fill time already assigned.
    root->SetActive(false);
    auto* panel = root->AddComponent<MigrationGoldenLegacyPanel>();
    engine::Object* confetti = engine::Object::Create("Confetti", root);
    panel->confetti = confetti;
    panel->fillDurationSeconds = 0.1f;
    root->SetActive(true);
    EXPECT_FALSE(confetti->ActiveSelf());
    // The fill takes 0.1 s, so 0.15 s is enough only if no opening animation is waited for.
    app.StepSeconds(0.15);
    EXPECT_TRUE(confetti->ActiveSelf());
    EXPECT_EQ(panel->targetCoins, 100);
}

TEST_F(MenuDialogs, AnniversaryWithNoYearsPendingClosesAtOnce) {
    OpenMenu();
    engine::Object* dialog = engine::Object::Find("Dialogs/AnniversaryPanel", true);
    // With no years stored there is nothing to show, so the panel must hide itself inside this
    // call; no frame is stepped before the check.
    dialog->SetActive(true);
    EXPECT_FALSE(dialog->ActiveSelf());
}

TEST_F(MenuDialogs, DebugStripDoesNothingOutsideTheTestBuild) {
    ASSERT_FALSE(Tavrin::TEST_MODE);  // The default build.
    TavrinPrefs::SetInt(SplashScene::SP_VERSION_CODE, 284, true);
    OpenMenu();
    app.Step(1);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/DebugMgr/DebugOptions"));
    EXPECT_FALSE(UiDriver::Press("Canvas/DebugMgr/DebugOptions/AddGemsButton"));
    auto* debug = UiDriver::Find<DebugMgr>("Canvas/DebugMgr");
    const int gems = UserMgr::GetGems();
    SFX_Manager::Instance()->GetAudioSource()->ClearPlayLog();
    // Calls the handlers directly, past the hidden buttons, to show that each one checks the
    // switch itself and that hiding the strip is not the sole guard.
    debug->AddGems();
    debug->AdInspectorMax();
    debug->ExecCustomCode();
    EXPECT_EQ(UserMgr::GetGems(), gems);
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_VERSION_CODE, 0), 284);
    EXPECT_EQ(Plays("click"), 0);  // Not even the click.
}

TEST_F(MenuDialogs, DebugStripInTheTestBuildAddsGemsAndRewindsTheMigration) {
    // Set before the menu loads, so the strip is shown from the start.
    Tavrin::TEST_MODE = true;  // The switch of a PEXLA_TEST_MODE build.
    UserMgr::SetAlternativeID("tester@example.com");
    for (const char* step : {SplashScene::SP_STEP_248_DONE, SplashScene::SP_STEP_249_DONE,
                             SplashScene::SP_STEP_269_DONE, SplashScene::SP_STEP_274_DONE})
        TavrinPrefs::SetBool(step, true, true);
    OpenMenu();
    app.Step(1);
    ASSERT_TRUE(UiDriver::IsShown("Canvas/DebugMgr/DebugOptions"));
    const int gems = UserMgr::GetGems();
    SFX_Manager::Instance()->GetAudioSource()->ClearPlayLog();
    ASSERT_TRUE(UiDriver::Press("Canvas/DebugMgr/DebugOptions/AddGemsButton")) << UiDriver::LastFailure();
    EXPECT_EQ(UserMgr::GetGems(), gems + 5);
    EXPECT_EQ(Plays("click"), 1);

    // The ad inspector button works through this controller, so one is created before the presses.
    engine::Object::Create("GoogleMobileAdsController")->AddComponent<GoogleMobileAdsController>();
    ASSERT_TRUE(UiDriver::Press("Canvas/DebugMgr/DebugOptions/AdInspectorButton"));
    ASSERT_TRUE(UiDriver::Press("Canvas/DebugMgr/DebugOptions/AdInspectorMaxButton"));
    EXPECT_EQ(platform::AdSdkDebugTools::AdInspectorOpensForTest(), 1);
    EXPECT_EQ(platform::AdSdkDebugTools::MediationDebuggerOpensForTest(), 1);

    ASSERT_TRUE(UiDriver::Press("Canvas/DebugMgr/DebugOptions/ExecCustomCodeButton"));
    // 247 lies just below 248, the first migration step, so together with the cleared step flags
    // every listed step counts as not yet done.
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_VERSION_CODE, 0), 247);
    // An empty default tells a removed ID from one stored as an empty string.
    EXPECT_EQ(TavrinPrefs::GetString(UserMgr::SP_ALTERNATIVE_ID, std::nullopt), std::nullopt);
    for (const char* step : {SplashScene::SP_STEP_248_DONE, SplashScene::SP_STEP_249_DONE,
                             SplashScene::SP_STEP_269_DONE, SplashScene::SP_STEP_274_DONE})
        EXPECT_FALSE(TavrinPrefs::GetBool(step, false)) << step;
}

TEST_F(MenuDialogs, NotificationDialogLogsTheChoiceRemembersItAndCloses) {
    // A small scene with just a canvas and the dialog, so the calendar's own logic plays no part.
    engine::SceneManager::RegisterScene(90, "CALENDAR_TEST", [](engine::Scene&) {
        engine::UiNode::Canvas(nullptr, "Canvas").Children([](engine::UiNode& canvas) {
            scenes::BuildNotificationPanel(canvas, NotificationPanel::NotificationSource::DailyChallenge);
        });
    });
    engine::SceneManager::LoadScene(90);
    app.Step(2);
    auto* dialog = UiDriver::Find<NotificationPanel>("Canvas/NotificationPanel");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->AnalyticsEventName("yes"), "noti_dc_yes");
    dialog->source = NotificationPanel::NotificationSource::Event;
    EXPECT_EQ(dialog->AnalyticsEventName("no"), "noti_ev_no");
    // Put back, because the press further down expects the daily-challenge event name.
    dialog->source = NotificationPanel::NotificationSource::DailyChallenge;

    FirebaseMgr::Instance();
    // Analytics start up over several frames. Readiness is asserted before the press, so a missing
    // event points to the dialog and not to a service that was still starting.
    app.StepSeconds(3.0);
    ASSERT_TRUE(FirebaseMgr::IsFirebaseReady());
    dialog->GetObject()->SetActive(true);
    app.Step(1);
    ASSERT_TRUE(UiDriver::Press("Canvas/NotificationPanel/Panel/YesButton")) << UiDriver::LastFailure();
    ASSERT_FALSE(platform::AnalyticsService::Instance().Events().empty());
    // The logged name carries a prefix that AnalyticsEventName does not include.
    EXPECT_EQ(platform::AnalyticsService::Instance().Events().back().name, "tvr_noti_dc_yes");
    EXPECT_TRUE(NotificationMgr::HasAskedNotificationPermission());
    EXPECT_EQ(platform::AndroidBridge::NotificationPermissionRequestsForTest(), 1);
    EXPECT_TRUE(UiDriver::IsShown("Canvas/NotificationPanel"));  // Its closing animation plays first.
    app.StepSeconds(0.4);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/NotificationPanel"));

    dialog->GetObject()->SetActive(true);
    app.Step(1);
    ASSERT_TRUE(UiDriver::Press("Canvas/NotificationPanel/Panel/NoButton"));
    // Still 1 from the yes answer: saying no closes the dialog without asking the system.
    EXPECT_EQ(platform::AndroidBridge::NotificationPermissionRequestsForTest(), 1);
    app.StepSeconds(0.4);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/NotificationPanel"));
}

}  // namespace
