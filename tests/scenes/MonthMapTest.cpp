// The daily-challenge month map end to end, headless: opened from the main menu's tile, the days' states,
// the countdown at tomorrow, the locked toast after a gap, a new day through the fortune wheel to the
// board, a resume that skips the interstitial while the pre-game marker is pending, and another saved day
// through the overwrite dialog with its short date.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ads/AdsSetup.h"
#include "ads/PreGameInterstitialGuard.h"
#include "challenges/DailyChallengeLevelGenerator.h"
#include "challenges/DailyChallengeMgr.h"
#include "challenges/FortunePanel.h"
#include "challenges/UserDCMgr.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "map/MapDCController.h"
#include "map/MapDCDayButton.h"
#include "map/Map_Events.h"
#include "online/WSEvents.h"
#include "platform/CivilTime.h"
#include "platform/Settings.h"
#include "progress/UserMgr.h"
#include "shell/ImageSpin.h"
#include "shell/TutorialExperiment.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/fixtures/FakeGameServer.h"
#include "tests/fixtures/PuzzleStoreSupport.h"

namespace {

using engine::UiDriver;
using Mode = GameModeMgr::Mode;

// Day numbers follow this prefix without padding, so the fifth is ".../Days/Day5" and not "Day05".
constexpr const char* kDays = "Canvas/Map/MapDC01/Viewport/Content/Days/";
constexpr const char* kWheel = "Dialogs/FortunePanel";
constexpr const char* kOverwrite = "Dialogs/OverwriteLevel/OverwritePanel";

// Builds the path of one day's object: Day(10) is kDays followed by "Day10". Children such as
// "/Stars", "/Lock" and "/Face" are appended by the caller.
std::string Day(int day) {
    return std::string(kDays) + "Day" + std::to_string(day);
}

// Every test starts from the same clock, account and puzzle store. Progress and saved boards are
// stored before the map is opened, because the map takes them in when it is built or rebuilt.
// upToDate counts how often the month was reported complete during the test.
struct MonthMapTest : ::testing::Test {
    engine::Headless app{0.05};
    pexla_test::OnePuzzleStore store;
    int upToDate = 0;

    // Today is 9 December 2026, 15:00 on the server's clock; the player has an account.
    void SetUp() override {
        // A zero offset makes the server's clock and the player's day agree, so the time set below
        // is 15:00 on the 9th for the map too.
        Tavrin::SetServerTimeZoneOffsetMinutes(0);
        Tavrin::SetServerTime(platform::CivilTime{2026, 12, 9, 15, 0}.ToUnixMs());
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
        UserMgr::SetUserGameID(42, std::string("Ana"));
        // The handler captures this and is registered under this as its owner. TearDown removes it
        // by that owner, otherwise the static event would keep calling into a fixture that is
        // gone.
        MapDCController::OnCurrentMonthUpToDate.Add([this] { ++upToDate; }, this);
    }
    void TearDown() override { MapDCController::OnCurrentMonthUpToDate.RemoveOwner(this); }

    // Asks the scene manager anew on each call, so it can serve as the condition of a StepUntil
    // while scenes change.
    static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }

    // Goes the player's way: main menu, daily-challenge tile, then the month map. A failed ASSERT
    // in here leaves this helper but not the test that called it, so the first failure reported is
    // the one to read.
    void OpenFromMenu() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(2);
        // The pop-up layer is switched off before the press so that it plays no part in it. The
        // steps above must come first, since the object has to exist by the time it is looked up.
        engine::Object::Find("UnlockPopups")->SetActive(false);
        ASSERT_TRUE(UiDriver::Press("Canvas/DCButton")) << UiDriver::LastFailure();
        // StepUntil gives up after 200 steps. The scene name is therefore asserted again on the
        // next line, which also prints the scene the app was stuck in.
        app.StepUntil([] { return SceneName() == "MAP_LEVELS_DC"; }, 200);
        ASSERT_EQ(SceneName(), "MAP_LEVELS_DC");
        app.StepSeconds(1.0);
    }

    // Looks the button up at each call, so no test carries a pointer from one build of the map to
    // the next.
    static MapDCDayButton* Button(int day) { return UiDriver::Find<MapDCDayButton>(Day(day)); }
    // The press goes to the day's Face child, not to the day object that carries the
    // MapDCDayButton.
    static bool Press(int day) { return UiDriver::Press(Day(day) + "/Face"); }

    // Gives the key of the toast on show, or else of the first one waiting, or else an empty
    // string. Looking into the queue matters because the tests read it right after a press,
    // without a step in which a waiting toast could come up.
    static std::string Toast() {
        ToastMgr* toasts = ToastMgr::Instance();
        if (toasts->CurrentMessageKey())
            return *toasts->CurrentMessageKey();
        return toasts->WaitingMessages().empty() ? ""
                                                 : ToastMgr::MessageKey(toasts->WaitingMessages().front());
    }

    // Stores a board for the day, which the map then treats as a game to resume or to overwrite.
    // The level ID is the date as yyyymmdd: 20261205 / 10000 gives the year 2026, and 20261205 /
    // 100 % 100 gives the month 12.
    static void SaveBoard(int levelID, DifficultyMgr::Difficulty difficulty) {
        DailyChallengeLevelGenerator generator(levelID / 10000, levelID / 100 % 100);
        ASSERT_TRUE(generator.InsertNewDCLevel(levelID, difficulty));
    }
};

}  // namespace

TEST_F(MonthMapTest, TheMonthShowsItsDaysTheCountdownAtTomorrowAndTheLockedToastAfterAGap) {
    // Days 1 to 6 get 2, 3, 1, 2, 3 and 1 stars, so each star count occurs twice and a button
    // showing its neighbour's stars is noticed.
    for (int day = 1; day <= 6; ++day)
        UserDCMgr::UpdateDCProgress(2026, 12, day, day % 3 + 1);
    OpenFromMenu();
    for (int day = 1; day <= 6; ++day) {
        EXPECT_EQ(Button(day)->Stars(), day % 3 + 1) << day;
        EXPECT_TRUE(UiDriver::IsShown(Day(day) + "/Stars")) << day;
    }
    // Day 7 is the first day without progress, so it is the active one. The highest unlocked day
    // is today, the 9th, whatever has been finished.
    EXPECT_TRUE(Button(7)->IsActive());
    EXPECT_EQ(MapDCController::activeDay, 7);
    EXPECT_EQ(MapDCController::maxDayUnlocked, 9);
    // Day 8 shows no lock although day 7 is still open: the lock picture marks days after today,
    // while a gap is answered with a toast when the day is pressed.
    EXPECT_FALSE(UiDriver::IsShown(Day(8) + "/Lock"));
    EXPECT_TRUE(UiDriver::IsShown(Day(10) + "/Lock"));
    // December has 31 days, so nothing may be shown for a 32nd.
    EXPECT_FALSE(UiDriver::IsShown(Day(32)));
    // Days 7 to 9 are still to be played, so the month has not been reported as up to date.
    EXPECT_EQ(upToDate, 0);

    // The countdown sits at tomorrow's button and counts to midnight.
    const std::string countdown = "Canvas/Map/MapDC01/Viewport/Content/NextDayCountdown";
    ASSERT_TRUE(UiDriver::IsShown(countdown));
    EXPECT_EQ(UiDriver::Find<engine::RectTransform>(countdown)->AnchoredPosition(),
              UiDriver::Find<engine::RectTransform>(Day(10))->AnchoredPosition());
    // From 15:00 to midnight is nine hours. The time that has run since SetUp takes the count just
    // under 09:00:00, which reads as 08:59:59.
    EXPECT_EQ(UiDriver::ReadText(countdown + "/Time"), "08:59:59");

    // Day 9 is open but day 8 is not done yet.
    ASSERT_TRUE(Press(9)) << UiDriver::LastFailure();
    // The press itself succeeds, because the button does react. The refusal shows in the toast and
    // in the wheel staying closed.
    EXPECT_EQ(Toast(), "NORMAL|Complete previous levels first");
    EXPECT_FALSE(UiDriver::IsShown(kWheel));
}

TEST_F(MonthMapTest, EveryDayUpToTodayDoneLeavesNoActiveDayAndSaysTheMonthIsUpToDate) {
    // Today is the 9th, so nine finished days leave nothing to play, although the month has 22
    // more to come.
    for (int day = 1; day <= 9; ++day)
        UserDCMgr::UpdateDCProgress(2026, 12, day, 3);
    OpenFromMenu();
    // Zero stands for no active day, and the controller then has no active button either.
    EXPECT_EQ(MapDCController::activeDay, 0);
    EXPECT_EQ(MapDCController::Instance()->ActiveButton(), nullptr);
    // Checked as a lower bound: what counts is that the event was raised, not how many times the
    // map raised it.
    EXPECT_GE(upToDate, 1);
}

// No board is saved here, so pressing the active day leads to the wheel instead of a resume. The
// test follows the chosen difficulty from the spin through the stored digit to the level data the
// board starts from.
TEST_F(MonthMapTest, ANewDayOpensTheWheelWhoseSpinStoresTheDigitAndWhosePlayStartsTheBoard) {
    OpenFromMenu();
    ASSERT_TRUE(Press(1)) << UiDriver::LastFailure();
    ASSERT_TRUE(UiDriver::IsShown(kWheel));
    auto* panel = UiDriver::Find<FortunePanel>(kWheel);
    EXPECT_EQ(panel->levelID, 20261201);
    // Replaces the random draw with a constant 1 so that the result is known. It has to be set
    // before the spin button is pressed.
    panel->randomRange = [](int, int) { return 1; };
    ASSERT_TRUE(UiDriver::Press(std::string(kWheel) + "/Dialog/SpinButton")) << UiDriver::LastFailure();
    app.Step(1);
    ASSERT_TRUE(panel->imageSpin->IsSpinning());
    // The string is indexed by the day itself, so [1] is 1 December and not the second day.
    EXPECT_EQ(UserDCMgr::GetDCDifficulty(2026, 12)[1], '1');  // EASY, stored before the wheel stops.
    // The play button belongs to the options that follow the spin, so the wheel has to come to
    // rest first; 400 steps is the limit if it does not.
    app.StepUntil([&] { return !panel->imageSpin->IsSpinning(); }, 400);
    ASSERT_TRUE(UiDriver::IsShown(std::string(kWheel) + "/Dialog/ContinueOptions/PlayButton"));
    ASSERT_TRUE(UiDriver::Press(std::string(kWheel) + "/Dialog/ContinueOptions/PlayButton"))
        << UiDriver::LastFailure();
    // Read straight after the press, with no step between: the level ID and difficulty are in
    // place before the board scene loads. The 1 is the digit the wheel drew.
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::DAILY_CHALLENGE), 20261201);
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::DAILY_CHALLENGE), 1);
    EXPECT_FALSE(PreGameInterstitialGuard::HasPending());  // No ad was shown: the marker went with it.
    app.StepUntil([] { return SceneName() == "GAMEPLAY"; }, 400);
    EXPECT_EQ(SceneName(), "GAMEPLAY");
    EXPECT_EQ(GameModeMgr::GetGameMode(), Mode::DAILY_CHALLENGE);
}

// The saved board makes the press a resume, so no wheel opens. The marker belongs to 30 November
// and still counts: a pending marker is used up by the next resume, whichever day it was set for.
TEST_F(MonthMapTest, AResumeWithTheMarkerPendingSkipsTheInterstitialOnce) {
    SaveBoard(20261201, DifficultyMgr::Difficulty::HARD);
    PreGameInterstitialGuard::MarkPending(Mode::DAILY_CHALLENGE, 20261130);  // Another day's marker.
    OpenFromMenu();
    ASSERT_TRUE(Press(1)) << UiDriver::LastFailure();
    // Checked before any further step, so it is the press that uses the marker up and not the
    // board's opening.
    EXPECT_FALSE(PreGameInterstitialGuard::HasPending());
    EXPECT_FALSE(UiDriver::IsShown(kWheel));
    app.StepUntil([] { return SceneName() == "GAMEPLAY"; }, 400);
    EXPECT_EQ(SceneName(), "GAMEPLAY");
}

// Day 1 is finished, which makes day 2 the active day, while the board in store belongs to day 5.
// Pressing day 2 must therefore ask before that board is given up.
TEST_F(MonthMapTest, AnotherSavedDayAsksWithItsShortDateOnceEvenAfterTheServersAnswer) {
    UserDCMgr::UpdateDCProgress(2026, 12, 1, 3);
    SaveBoard(20261205, DifficultyMgr::Difficulty::NORMAL);
    OpenFromMenu();
    // Each answer rebuilds the map; the press still runs once.
    WSEvents::WebserviceCallbackFinished_Method("UDC", 0);
    // The two answers differ in the case of the name and in the code, and both count. If a rebuild
    // added a second press handler to a button, the count of overwrite requests below would exceed
    // one.
    WSEvents::WebserviceCallbackFinished_Method("udc", 3);
    int asked = 0;
    // The lambda refers to the local counter, so it is removed right after the press, while that
    // variable still exists.
    Map_Events::On_OverwriteLevel.Add([&](int, int, int) { ++asked; }, this);
    ASSERT_TRUE(Press(2)) << UiDriver::LastFailure();
    Map_Events::On_OverwriteLevel.RemoveOwner(this);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(UiDriver::IsShown(kOverwrite));
    // ReadText gives an optional. Falling back to an empty string turns a missing description into
    // a failed search on the next line.
    const std::string text = UiDriver::ReadText(std::string(kOverwrite) + "/Dialog/Description").value_or("");
    // The date named is that of the saved board, the 5th, and not that of the pressed day, the
    // 2nd.
    EXPECT_NE(text.find("12/5/2026"), std::string::npos) << text;
    ASSERT_TRUE(UiDriver::Press(std::string(kOverwrite) + "/Dialog/YesButton")) << UiDriver::LastFailure();
    EXPECT_FALSE(UiDriver::IsShown(kOverwrite));
    ASSERT_TRUE(UiDriver::IsShown(kWheel));
    // After Yes, the wheel is opened for the pressed day.
    EXPECT_EQ(UiDriver::Find<FortunePanel>(kWheel)->levelID, 20261202);
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::DAILY_CHALLENGE), 20261205);  // Kept until the wheel builds.
}

TEST_F(MonthMapTest, AFinishedPastMonthShowsItsWinPanelAndTwoLineTitle) {
    // November has 30 days, so this finishes the whole month.
    for (int day = 1; day <= 30; ++day)
        UserDCMgr::UpdateDCProgress(2026, 11, day, 3);
    DailyChallengeMgr::SetCustomYM(2026, 11);
    // The month has to be chosen before the scene loads. The map scene is loaded directly here
    // instead of through the menu's tile.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAP_LEVELS_DC));
    app.StepSeconds(1.0);
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/WinPanel"));
    EXPECT_EQ(UiDriver::ReadText("Canvas/StatusBar/MonthName"), "Nov\n2026");
    EXPECT_EQ(MapDCController::activeDay, 0);
    // In a past month the limit is the month's last day and no longer today's date; with no
    // tomorrow in it, there is no countdown either.
    EXPECT_EQ(MapDCController::maxDayUnlocked, 30);
    EXPECT_FALSE(UiDriver::IsShown(Day(31)));
    EXPECT_FALSE(UiDriver::IsShown("Canvas/Map/MapDC01/Viewport/Content/NextDayCountdown"));
}

// The recording provider takes the place of the ads and keeps the closing callback, so the test
// decides when the ad ends. The order under test is marker and level data first, then the ad, then
// the board once it closes.
TEST_F(MonthMapTest, PlayMarksTheGuardBeforeTheInterstitialAndStartsTheBoardWhenItCloses) {
    pexla_test::RecordingProvider provider;
    AdsSetup::Instance()->UseProviderForTest(&provider,
                                             &pexla_test::RecordingProvider::OnRewardedStatusChange);
    OpenFromMenu();
    ASSERT_TRUE(Press(1)) << UiDriver::LastFailure();
    auto* panel = UiDriver::Find<FortunePanel>(kWheel);
    // Picks the difficulty by hand, which makes the play button available without a spin.
    panel->SetManualDifficulty(2);
    ASSERT_TRUE(UiDriver::Press(std::string(kWheel) + "/Dialog/ContinueOptions/PlayButton"))
        << UiDriver::LastFailure();
    EXPECT_EQ(provider.Count("ShowInterstitial"), 1);
    EXPECT_TRUE(PreGameInterstitialGuard::HasPending());  // An app killed during the ad skips the next one.
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::DAILY_CHALLENGE), 20261201);
    // The steps give the scene a chance to change too early: as long as the ad has not been
    // closed, the map must stay.
    app.Step(5);
    EXPECT_EQ(SceneName(), "MAP_LEVELS_DC");
    // Fatal on purpose, because the next line calls it.
    ASSERT_TRUE(provider.lastClosed);
    provider.lastClosed();
    app.StepUntil([] { return SceneName() == "GAMEPLAY"; }, 400);
    EXPECT_EQ(SceneName(), "GAMEPLAY");
    // The provider is a local of this test, so the ads setup has to let go of its pointer before
    // the test returns.
    AdsSetup::Instance()->UseProviderForTest(nullptr, nullptr);
}

// Covers the other end of the marker's life. It is set when the interstitial starts and must be
// gone once the board is open, or the next resume would skip its ad.
TEST_F(MonthMapTest, TheBoardOpeningClearsTheMarkerOfTheInterstitialBeforeIt) {
    pexla_test::RecordingProvider provider;
    AdsSetup::Instance()->UseProviderForTest(&provider,
                                             &pexla_test::RecordingProvider::OnRewardedStatusChange);
    SaveBoard(20261201, DifficultyMgr::Difficulty::EASY);
    OpenFromMenu();
    ASSERT_TRUE(Press(1)) << UiDriver::LastFailure();  // The saved day resumes after an interstitial.
    EXPECT_TRUE(PreGameInterstitialGuard::HasPending());
    ASSERT_TRUE(provider.lastClosed);
    provider.lastClosed();
    app.StepUntil([] { return SceneName() == "GAMEPLAY"; }, 400);
    // The scene's name changes before its objects have had their first steps, so two more are run
    // before the marker is checked.
    app.Step(2);
    EXPECT_FALSE(PreGameInterstitialGuard::HasPending());
    AdsSetup::Instance()->UseProviderForTest(nullptr, nullptr);
}

// Here the answer comes over a real connection to the fake server. Code 7 stands for an answer
// that is not a success; the map must still be rebuilt, and the buttons must still react once to a
// press.
TEST_F(MonthMapTest, TheGameServersUdcAnswerWhateverItsCodeRebuildsTheMapOnce) {
    pexla_test::FakeGameServer server;
    platform::Settings::SetForTest("serverHost", server.Host());
    // The same moment as in SetUp, so a time taken from the server does not move today away from
    // the 9th.
    server.SetClock("20261209", "150000", 0);
    pexla_test::FakeGameServer::Account account;
    account.pd = "Ana";
    // Replaces the account from SetUp with the one the fake server has just created, so that the
    // request finds its player.
    UserMgr::SetUserGameID(server.PutAccount(account), std::string("Ana"));
    UserDCMgr::UpdateDCProgress(2026, 12, 1, 3);  // Something to upload.
    SaveBoard(20261205, DifficultyMgr::Difficulty::NORMAL);
    pexla_test::FakeGameServer::Script script;
    script.code = 7;
    server.SetScript("udc", script);
    int answers = 0;
    WSEvents::On_WebserviceCallbackFinished.Add(
        [&](const std::string& ws, int) { answers += ws == "udc" ? 1 : 0; }, this);
    OpenFromMenu();
    // The answer arrives in real time, not in stepped time, so the limit is 20 seconds on the
    // steady clock rather than a number of steps.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (answers == 0 && std::chrono::steady_clock::now() < deadline)
        app.Step(1);
    WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(server.RequestsFor("udc").size(), 1u);
    EXPECT_TRUE(Button(2)->IsActive());  // Rebuilt from the stored progress.
    int asked = 0;
    Map_Events::On_OverwriteLevel.Add([&](int, int, int) { ++asked; }, this);
    ASSERT_TRUE(Press(2)) << UiDriver::LastFailure();
    Map_Events::On_OverwriteLevel.RemoveOwner(this);
    EXPECT_EQ(asked, 1);
}

// Compares two resumes of the same day: the first finds the marker and shows no ad, the second
// finds none and shows one.
TEST_F(MonthMapTest, AResumeWithTheMarkerPendingShowsNoInterstitialAndTheNextResumeDoes) {
    pexla_test::RecordingProvider provider;
    AdsSetup::Instance()->UseProviderForTest(&provider,
                                             &pexla_test::RecordingProvider::OnRewardedStatusChange);
    SaveBoard(20261201, DifficultyMgr::Difficulty::HARD);
    PreGameInterstitialGuard::MarkPending(Mode::DAILY_CHALLENGE, 20261201);  // The app died during the ad.
    OpenFromMenu();
    ASSERT_TRUE(Press(1)) << UiDriver::LastFailure();
    EXPECT_EQ(provider.Count("ShowInterstitial"), 0);
    EXPECT_FALSE(PreGameInterstitialGuard::HasPending());
    app.StepUntil([] { return SceneName() == "GAMEPLAY"; }, 400);
    ASSERT_EQ(SceneName(), "GAMEPLAY");
    // Only one is skipped: back on the month, the same day resumes after an interstitial.
    OpenFromMenu();
    ASSERT_TRUE(Press(1)) << UiDriver::LastFailure();
    // The count runs over the whole test, so 1 means that this second resume showed the first ad.
    // Its closing callback is not called, which is why the scene is still the map.
    EXPECT_EQ(provider.Count("ShowInterstitial"), 1);
    EXPECT_EQ(SceneName(), "MAP_LEVELS_DC");
    AdsSetup::Instance()->UseProviderForTest(nullptr, nullptr);
}

// Each round finishes one day before the map opens and one while the answer is on its way, so a
// map rebuilt from old data can be told from one rebuilt from the current progress.
TEST_F(MonthMapTest, EachUdcAnswerGoodOrBadRebuildsTheMapFromTheProgressOfTheMoment) {
    struct AnswerCase {
        int code;
        pexla_test::FakeGameServer::Broken broken;
    };
    const AnswerCase cases[] = {
        {0, pexla_test::FakeGameServer::Broken::None},
        {7, pexla_test::FakeGameServer::Broken::None},
        {0, pexla_test::FakeGameServer::Broken::Status500},
    };
    pexla_test::FakeGameServer server;
    platform::Settings::SetForTest("serverHost", server.Host());
    server.SetClock("20261209", "150000", 0);
    pexla_test::FakeGameServer::Account account;
    account.pd = "Ana";
    UserMgr::SetUserGameID(server.PutAccount(account), std::string("Ana"));
    // Runs on through the rounds, two days in each. The rounds end with days 2, 4 and 6 done and
    // days 3, 5 and 7 active, all within the nine unlocked days.
    int day = 0;
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " broken " << static_cast<int>(c.broken));
        UserDCMgr::UpdateDCProgress(2026, 12, ++day, 3);  // Something to upload.
        pexla_test::FakeGameServer::Script script;
        script.code = c.code;
        script.broken = c.broken;
        script.delay = std::chrono::milliseconds(1500);  // The answer comes once the map is shown.
        server.SetScript("udc", script);
        int answers = 0;
        WSEvents::On_WebserviceCallbackFinished.Add(
            [&](const std::string& ws, int) { answers += ws == "udc" ? 1 : 0; }, this);
        OpenFromMenu();
        // Makes sure the delayed answer is still to come; otherwise the checks before the rebuild
        // would prove nothing.
        ASSERT_EQ(answers, 0);
        ASSERT_TRUE(Button(day + 1)->IsActive());
        // A day finished while the answer is on its way shows only once the map is rebuilt.
        UserDCMgr::UpdateDCProgress(2026, 12, ++day, 2);
        // day has just been raised, so in the first round this is button 3. Day 2 is stored as
        // done, but the map on show was built before that.
        EXPECT_FALSE(Button(day + 1)->IsActive());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (answers == 0 && std::chrono::steady_clock::now() < deadline)
            app.Step(1);
        // The handler refers to this round's counter, so it must be gone before the next round
        // declares its own.
        WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
        ASSERT_EQ(answers, 1);
        app.Step(1);
        EXPECT_TRUE(Button(day + 1)->IsActive());
        EXPECT_EQ(Button(day)->Stars(), 2);
        EXPECT_EQ(MapDCController::activeDay, day + 1);
    }
}
