// The seasonal event scene end to end, headless, on LOVE 2026 against the tests' game server: opened from
// the main menu's tile, the ticket claimed, the grid's taps, the wheel and a rejected level's replay, the
// counters and the one-time celebration after a won level and the "ue" answer, the leaderboard, remote
// profiles and their cache, the countdown of the last day and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsSetup.h"
#include "challenges/EventGridCell_Layout.h"
#include "challenges/EventScene.h"
#include "challenges/FortunePanel.h"
#include "challenges/RowLeaderboardMgr.h"
#include "challenges/UserEventData.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/anim/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiDriver.h"
#include "online/WSEvents.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "progress/ProfilePanel.h"
#include "progress/UserMgr.h"
#include "shell/NotificationMgr.h"
#include "shell/TutorialExperiment.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/challenges/EventTestSupport.h"
#include "tests/fixtures/FakeGameServer.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "widgets/NumberCounter.h"

namespace {

using engine::UiDriver;
using Mode = GameModeMgr::Mode;
using pexla_test::LoveLevel;

// These paths name scene objects from the root down, and the driver finds them by exact text, so
// renaming an object in a scene means changing it here too. kGrid keeps its closing slash because
// a level's object name is appended directly to it.
constexpr const char* kGrid = "Canvas/Board/Postcard/Grid/";
constexpr const char* kAdmittance = "Dialogs/AdmittancePanel";
constexpr const char* kWheel = "Dialogs/FortunePanel";
constexpr const char* kRows = "Canvas/Leaderboard/Viewport/Content";

// Tile(3) gives "Canvas/Board/Postcard/Grid/Level3/Face". The Face child carries the button and
// the tint; whether the whole tile is there is asked of its parent, Level3.
std::string Tile(int level) {
    return std::string(kGrid) + "Level" + std::to_string(level) + "/Face";
}

// Each test prepares the saved record and the server's answers first, then opens the scene, since
// the scene reads both as it starts. One step of app is 0.05 s of scene time, while server answers
// arrive in real time, so tests wait for them with WaitFor and not with a fixed number of steps.
struct EventSceneTest : pexla_test::EventFixture {
    engine::Headless app{0.05};
    pexla_test::OnePuzzleStore store;
    pexla_test::FakeGameServer server;
    int me = 0;
    // Counts finished "ue" calls whatever their result code, so a test can also wait for an answer
    // that reports an error.
    int ueAnswers = 0;
    int gpAnswers = 0;

    // 15 February 2026 at noon on the server's clock: LOVE 2026 runs until the 16th, 23:59:59.
    void SetUp() override {
        pexla_test::EventFixture::SetUp();
        // The fake server's address has to be in the settings before a scene is loaded, because
        // opening the event already sends a request.
        platform::Settings::SetForTest("serverHost", server.Host());
        UseServerDay("20260215");
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
        pexla_test::FakeGameServer::Account account;
        account.pd = "Ana";
        // The server's account and the local user share one id and name. That is how the player's
        // own row is recognised among those the server sends.
        me = server.PutAccount(account);
        UserMgr::SetUserGameID(me, std::string("Ana"));
        // The fixture is registered as the owner of this callback. The lambda holds this, so it
        // must be removed before the fixture goes away; TearDown does that by owner.
        WSEvents::On_WebserviceCallbackFinished.Add(
            [this](const std::string& ws, int) {
                ueAnswers += ws == "ue" ? 1 : 0;
                gpAnswers += ws == "gp" ? 1 : 0;
            },
            this);
    }
    void TearDown() override {
        WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
        pexla_test::EventFixture::TearDown();
    }

    // Sets the server's clock to noon and the game's idea of the server day together, so that both
    // agree. Only the day is parsed, "20260216" giving 16; year and month are fixed, so pass only
    // days of February 2026.
    void UseServerDay(const std::string& day) {
        server.SetClock(day, "120000", 0);
        Tavrin::SetServerTimeZoneOffsetMinutes(0);
        SetServerDay(2026, 2, std::stoi(day.substr(6)));
    }
    static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
    static UserEventData& Record() { return *UserEventData::Instance(); }
    // Without a saved ticket the scene opens with the admittance panel, so tests about anything
    // else call this before opening it.
    static void HoldTicket() {
        Record().HasTicket = true;
        Record().SaveEventData();
    }
    // Records a won level as the game would and saves it. A score of 0 with stars stands for a
    // level whose score was rejected.
    static void Win(int level, int score, int stars, int difficulty = 2) {
        Record().AddLevelFinished(LoveLevel(level), score, stars, difficulty).SaveEventData();
    }

    // Steps until pred holds, giving the server's answers real time to arrive.
    bool WaitFor(const std::function<bool()>& pred) {
        // The deadline is on the real clock because the answers do not depend on scene time. It
        // bounds a failing test to about twenty seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred() && std::chrono::steady_clock::now() < deadline)
            app.Step(1);
        // Asked once more, so the result is false after a timeout and true if the last step
        // brought the answer. pred is called many times and must not change anything.
        return pred();
    }

    void OpenFromMenu() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(2);
        // The menu may or may not have these popups, so their absence is no failure. They are
        // switched off so that they cannot get in the way of the press on the tile.
        if (engine::Object* popups = engine::Object::Find("UnlockPopups"))
            popups->SetActive(false);
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with its next line.
        ASSERT_TRUE(UiDriver::Press("Canvas/EventButton")) << UiDriver::LastFailure();
        app.StepUntil([] { return SceneName() == "EVENT"; }, 200);
        ASSERT_EQ(SceneName(), "EVENT");
        app.Step(2);
    }
    void Open() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::EVENT));
        app.StepUntil([] { return SceneName() == "EVENT"; }, 50);
        app.Step(2);
    }
    void OpenAndSync() {
        // Taken before the scene opens, since the answer may already arrive during the steps
        // inside Open. Read afterwards, the count could include it and the wait would run to its
        // deadline.
        const int before = ueAnswers;
        Open();
        ASSERT_TRUE(WaitFor([&] { return ueAnswers > before; }));
        app.Step(1);
    }

    // The play log is not reset here, so tests take the count before opening the scene and compare
    // the difference.
    static int Achievements() {
        int count = 0;
        if (SFX_Manager* sounds = SFX_Manager::Instance()) {
            for (const auto& play : sounds->GetAudioSource()->PlayLog())
                count += play.clip == "achievement" ? 1 : 0;
        }
        return count;
    }
    static std::vector<RowLeaderboardMgr*> Rows() {
        std::vector<RowLeaderboardMgr*> rows;
        // The flag also finds the list while its view is hidden, which is the case until the zoom
        // button is pressed.
        if (engine::Object* content = engine::Object::Find(kRows, true)) {
            for (engine::Object* child : content->Children()) {
                // Rows replaced by a refill can still be among the children, already marked as
                // destroyed. They are skipped so that the sizes and indexes in the tests mean the
                // current rows.
                if (!child->IsDestroyed())
                    rows.push_back(child->GetComponent<RowLeaderboardMgr>());
            }
        }
        return rows;
    }
    static std::string Name(RowLeaderboardMgr* row) { return row->nameProText->GetText(); }
    // A row of the leaderboard view, which the zoom button shows.
    static void Tap(RowLeaderboardMgr* row) {
        // Switches views only when the rows are hidden, so a second tap in the same test does not
        // look for a zoom button that has gone with the board.
        if (!UiDriver::IsShown(kRows)) {
            ASSERT_TRUE(UiDriver::Press("Canvas/Board/Bottom/ZoomIn")) << UiDriver::LastFailure();
        }
        row->GetObject()->GetComponent<engine::Button>()->Press();
    }
    static ProfilePanel* Profile() { return UiDriver::Find<ProfilePanel>("Dialogs/ProfilePanel"); }

    // A player of the event in the server's records, with statistics or without.
    int PutRival(const std::string& name, int score, bool withStats) {
        pexla_test::FakeGameServer::Account rival;
        rival.pd = name;
        rival.av = 3;
        // The first two values, 4 and 2026, are the event's id and year, the same pair that opens
        // the last-shown record. A rival needs them to appear in this event's leaderboard.
        rival.events.push_back({4, 2026, 5, 12, score, 1, 1, ""});
        // The profile panel later shows p01 as the highest unlocked level, 120, and p14 as the
        // high score, 45678. Without statistics a tap on the row opens the small panel instead.
        if (withStats) {
            rival.stats["p01"] = "120";
            rival.stats["p14"] = "45678";
        }
        return server.PutAccount(rival);
    }
};

}  // namespace

TEST_F(EventSceneTest, TheMenuOpensTheEventWhoseAdmittancePanelOffersTheTicketThatAClaimSaves) {
    OpenFromMenu();
    ASSERT_TRUE(UiDriver::IsShown(kAdmittance));
    const std::string dialog = std::string(kAdmittance) + "/Dialog/";
    EXPECT_EQ(UiDriver::ReadText(dialog + "Button/Label"), "Claim");
    EXPECT_EQ(UiDriver::ReadText(dialog + "Message"),
              "Requisites met! Congratulations!\nClaim your ticket for FREE!");
    EXPECT_EQ(UiDriver::ReadText(dialog + "Name"), EventMgr::Instance()->GetName());
    EXPECT_EQ(UiDriver::ReadText(dialog + "Duration"), EventMgr::Instance()->GetDurationText());
    ASSERT_TRUE(UiDriver::Press(dialog + "Button")) << UiDriver::LastFailure();
    EXPECT_TRUE(Record().HasTicket);
    EXPECT_TRUE(UserEventData(true).HasTicket);  // Saved at once.
    app.StepSeconds(0.5);
    EXPECT_FALSE(UiDriver::IsShown(kAdmittance));

    // The same panel opens from the info button, but with a ticket held its text changes and its
    // button only closes it.
    ASSERT_TRUE(UiDriver::Press("Canvas/TopBar/InfoButton")) << UiDriver::LastFailure();
    ASSERT_TRUE(UiDriver::IsShown(kAdmittance));
    EXPECT_EQ(UiDriver::ReadText(dialog + "Button/Label"), "Close");
    EXPECT_EQ(UiDriver::ReadText(dialog + "Message"),
              "You already own a ticket for this event.\nLet's play!");
    ASSERT_TRUE(UiDriver::Press(dialog + "Button")) << UiDriver::LastFailure();
    app.StepSeconds(0.5);
    EXPECT_FALSE(UiDriver::IsShown(kAdmittance));

    // Reopened, the ticket is held: no panel.
    Open();
    EXPECT_FALSE(UiDriver::IsShown(kAdmittance));
}

TEST_F(EventSceneTest, OnlyTheNextTileIsTappableARejectedOneHalfTransparentAndATapOpensTheWheelToTheBoard) {
    HoldTicket();
    Win(1, 900, 3);
    Win(2, 0, 2, 3);  // Its score was rejected.
    Open();
    // Asked of the level's object and not of its Face: a level won with an accepted score has its
    // whole tile removed from the picture.
    EXPECT_FALSE(UiDriver::IsShown(std::string(kGrid) + "Level1"));
    EXPECT_TRUE(UiDriver::IsInteractable(Tile(2)));
    EXPECT_FLOAT_EQ(UiDriver::ReadColor(Tile(2))->a, 0.5f);
    EXPECT_TRUE(UiDriver::IsInteractable(Tile(3)));
    EXPECT_FLOAT_EQ(UiDriver::ReadColor(Tile(3))->a, 1.0f);
    // Levels after the next one are visible but locked. With levels 1 and 2 won, 3 is next, so 4
    // and 5 remain.
    for (int level = 4; level <= 5; ++level) {
        EXPECT_TRUE(UiDriver::IsShown(Tile(level))) << level;
        EXPECT_FALSE(UiDriver::IsInteractable(Tile(level))) << level;
    }
    EXPECT_EQ(UiDriver::ReadText(Tile(3) + "/Number"), "3");

    // The result is ignored on purpose, because a press on a locked tile may be refused. What
    // counts is that no wheel opens.
    UiDriver::Press(Tile(4));
    EXPECT_FALSE(UiDriver::IsShown(kWheel));
    ASSERT_TRUE(UiDriver::Press(Tile(3))) << UiDriver::LastFailure();
    ASSERT_TRUE(UiDriver::IsShown(kWheel));
    auto* wheel = UiDriver::Find<FortunePanel>(kWheel);
    EXPECT_EQ(wheel->levelID, LoveLevel(3));
    EXPECT_EQ(wheel->gameMode, Mode::EVENT);
    // Chooses the difficulty directly, so the test does not depend on where a spin of the wheel
    // would stop.
    wheel->SetManualDifficulty(2);
    ASSERT_TRUE(UiDriver::Press(std::string(kWheel) + "/Dialog/ContinueOptions/PlayButton"))
        << UiDriver::LastFailure();
    app.StepUntil([] { return SceneName() == "GAMEPLAY"; }, 400);
    EXPECT_EQ(SceneName(), "GAMEPLAY");
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::EVENT), LoveLevel(3));
}

TEST_F(EventSceneTest, ARejectedLevelReplaysAtOnceAtItsDifficultyAndDeletesTheOtherSavedBoard) {
    HoldTicket();
    Win(1, 900, 3);
    Win(2, 0, 2, 4);
    // The event mode keeps one saved board. This one belongs to level 3, so replaying level 2 has
    // to replace it.
    ASSERT_TRUE(LevelData::TryCreateLevelData(Mode::EVENT, DifficultyMgr::Difficulty::EASY, LoveLevel(3)));
    Open();
    ASSERT_TRUE(UiDriver::Press(Tile(2))) << UiDriver::LastFailure();
    EXPECT_FALSE(UiDriver::IsShown(kWheel));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::EVENT), LoveLevel(2));
    // The 4 comes from the difficulty recorded with the rejected win, not from the EASY board that
    // was saved before the tap.
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::EVENT), 4);
    app.StepUntil([] { return SceneName() == "GAMEPLAY"; }, 400);
    EXPECT_EQ(SceneName(), "GAMEPLAY");
}

TEST_F(EventSceneTest,
       AfterAWonLevelAndTheUeAnswerTheCountersCountUpFromTheLastShownAndTheMedalCelebratesOnce) {
    HoldTicket();
    for (int level = 1; level <= 4; ++level)
        Win(level, 900, 3);
    // The fields are event id, year, score, stars and a flag for the completed event. Four wins of
    // 900 points and 3 stars make 3600 and 12, so the fifth win is the only thing not yet shown.
    TavrinPrefs::SetString(EventScene::SP_LAST_DATA_SHOWN, "4|2026|3600|12|0", true);
    Win(5, 900, 3);  // The last level: the event is completed.
    const int before = Achievements();
    Open();
    NumberCounter* score = UiDriver::Find<NumberCounter>("Canvas/Stats/Score/Value");
    NumberCounter* stars = UiDriver::Find<NumberCounter>("Canvas/Stats/Stars/Count");
    // Read just after opening, while the counter is still on its way, hence a range and not an
    // exact value. The upper bound is 5 times 900, the new total.
    EXPECT_GE(score->Value(), 3600);
    EXPECT_LT(score->Value(), 4500);  // Counting up from what was shown last.
    EXPECT_GE(stars->Value(), 12);
    ASSERT_TRUE(WaitFor([&] { return ueAnswers > 0; }));
    app.StepSeconds(1.5);
    EXPECT_EQ(score->Value(), 4500);
    EXPECT_EQ(stars->Value(), 15);
    EXPECT_EQ(UiDriver::ReadText("Canvas/Stats/Score/Value"), "4,500");
    EXPECT_TRUE(UiDriver::IsShown("Canvas/Stats/Medal/VictoryEffects"));
    EXPECT_EQ(Achievements() - before, 1);
    // The new totals are stored with the flag now 1, and this flag keeps the celebration from
    // being repeated later.
    EXPECT_EQ(TavrinPrefs::GetString(EventScene::SP_LAST_DATA_SHOWN, ""), "4|2026|4500|15|1");
    // Fifteen stars of a five-level event: gold, the bar full.
    EXPECT_FLOAT_EQ(UiDriver::Find<engine::Slider>("Canvas/Stats/Stars/Bar/Fill")->Value(), 1.0f);

    // Reports a second finished "ue" call without any request. The scene handles it again but must
    // not play the sound a second time.
    WSEvents::WebserviceCallbackFinished_Method("ue", 0);
    app.Step(2);
    EXPECT_EQ(Achievements() - before, 1);

    // A reopened scene starts from the stored record: the medal is there from the beginning,
    // without its effects.
    Open();
    EXPECT_FALSE(UiDriver::IsShown("Canvas/Stats/Medal/VictoryEffects"));
    EXPECT_TRUE(UiDriver::Find<engine::Image>("Canvas/Stats/Medal/MedalImage")->IsEnabled());
    app.StepSeconds(1.0);
    EXPECT_EQ(Achievements() - before, 1);
}

TEST_F(EventSceneTest, ALastShownRecordOfAnotherYearIsDeletedAndTheCountersStartFromZero) {
    HoldTicket();
    Win(1, 900, 3);
    // Same event id but the year before. Were the year not compared, the counter would start at
    // 3600, above the real total of 900.
    TavrinPrefs::SetString(EventScene::SP_LAST_DATA_SHOWN, "4|2025|3600|12|1", true);
    Open();
    EXPECT_LT(UiDriver::Find<NumberCounter>("Canvas/Stats/Score/Value")->Value(), 900);
    // The record of this year is already written while the counters are still running, so it holds
    // the final totals and not the values on screen.
    EXPECT_EQ(TavrinPrefs::GetString(EventScene::SP_LAST_DATA_SHOWN, ""), "4|2026|900|3|0");
}

TEST_F(EventSceneTest, ALeaderboardWithoutThePlayerEndsWithThePlayersOwnRowAndNamesShowAsTyped) {
    HoldTicket();
    pexla_test::FakeGameServer::Script script;
    script.body = R"({"id":4,"yy":2026,"lc":0,"st":0,"sc":0,"ht":1,"ic":0,"po":0,"tp":1234,"lp":[
        {"id":7001,"pd":"<b>Bo</b>","av":3,"uv":1,"st":15,"sc":5000},
        {"id":7002,"pd":"Cy","av":2,"uv":0,"st":2,"sc":300}]})";
    server.SetScript("ue", script);
    // Registered before the scene opens, so that the first row has a gold medal picture to show.
    engine::Resources::RegisterSprite("Sprites/medals/medal_04_gold", 64, 64);
    OpenAndSync();
    const std::vector<RowLeaderboardMgr*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->positionText->GetText(), "1");
    // The angle brackets become their full-width forms, U+FF1C and U+FF1E, so the name is shown as
    // typed and not read as bold markup. The literal is split because b and B are hex digits:
    // joined to the escape before them, they would become part of it.
    EXPECT_EQ(Name(rows[0]),
              "\xEF\xBC\x9C"
              "b\xEF\xBC\x9E"
              "Bo\xEF\xBC\x9C/b\xEF\xBC\x9E");
    EXPECT_FALSE(rows[0]->nameText->GetObject()->ActiveSelf());
    EXPECT_EQ(rows[0]->scoreText->GetText(), "5,000");
    EXPECT_TRUE(rows[0]->medalImage->GetObject()->ActiveSelf());   // Gold by LOVE's thresholds.
    EXPECT_FALSE(rows[1]->medalImage->GetObject()->ActiveSelf());  // Two stars: no medal.
    EXPECT_EQ(Name(rows[2]), "Ana");
    EXPECT_EQ(rows[2]->positionText->GetText(), "??");
    EXPECT_EQ(UiDriver::ReadText("Canvas/Leaderboard/TotalPlayers"), "Participants: 1,234");
    EXPECT_TRUE(UiDriver::IsShown("Canvas/Board/Bottom/ZoomIn"));

    // The leaderboard view instead of the board, and back.
    ASSERT_TRUE(UiDriver::Press("Canvas/Board/Bottom/ZoomIn")) << UiDriver::LastFailure();
    EXPECT_TRUE(UiDriver::IsShown(kRows));
    EXPECT_FALSE(UiDriver::IsShown("Canvas/Board"));
    app.Step(1);
    EXPECT_EQ(Name(rows[2]), "Ana");  // The rows were filled before the view first showed them.
    EXPECT_EQ(rows[0]->scoreText->GetText(), "5,000");
    ASSERT_TRUE(UiDriver::Press("Canvas/Leaderboard/ZoomOut")) << UiDriver::LastFailure();
    EXPECT_TRUE(UiDriver::IsShown("Canvas/Board"));
}

TEST_F(EventSceneTest, AnUeAnswerWithAnErrorCodeChangesNothingOnScreen) {
    HoldTicket();
    pexla_test::FakeGameServer::Script script;
    script.code = 7;
    // The body is well formed and names another player, so only the error code can be the reason
    // that the list still holds just the player's own row.
    script.body = R"({"id":4,"yy":2026,"po":3,"tp":99,"lp":[{"id":7001,"pd":"Bo","uv":1,"st":1,"sc":5000}]})";
    server.SetScript("ue", script);
    OpenAndSync();
    const std::vector<RowLeaderboardMgr*> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Name(rows[0]), "Ana");
    EXPECT_EQ(UiDriver::ReadText("Canvas/Board/Bottom/TotalPlayers"), "Participants: 1");
    EXPECT_FALSE(UiDriver::IsShown("Canvas/Board/Bottom/ZoomIn"));
}

TEST_F(EventSceneTest, ARowWithoutStatisticsOpensTheSmallPanelAndAnotherFetchesItsProfileOnce) {
    HoldTicket();
    const int bo = PutRival("Bo", 5000, true);
    PutRival("Cy", 300, false);
    OpenAndSync();
    std::vector<RowLeaderboardMgr*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);  // The player is among them: no extra row.
    EXPECT_EQ(Name(rows[2]), "Ana");

    Tap(rows[1]);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/ProfilePanelNoStats"));
    EXPECT_EQ(UiDriver::ReadText("Dialogs/ProfilePanelNoStats/Dialog/NicknameHighlighted"), "Cy");
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/ProfilePanelNoStats/Dialog/Mark"));
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/ProfilePanel"));
    // The row itself tells that there are no statistics, so nothing is asked of the server for it.
    EXPECT_TRUE(server.RequestsFor("gp").empty());

    Tap(rows[0]);
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/ProfilePanelNoStats"));
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/ProfilePanel"));
    ASSERT_TRUE(Profile()->ActiveData().has_value());
    // The panel opens at once with the name known from the row and is marked as loading; the
    // figures follow with the "gp" answer.
    EXPECT_TRUE(Profile()->ActiveData()->IsRemoteLoading);
    EXPECT_EQ(Profile()->ActiveData()->ProfileDescriptor, "Bo");
    ASSERT_TRUE(WaitFor([&] { return gpAnswers == 1; }));
    app.Step(1);
    ASSERT_TRUE(Profile()->ActiveData().has_value());
    EXPECT_FALSE(Profile()->ActiveData()->IsRemoteLoading);
    EXPECT_EQ(Profile()->ActiveData()->Highscore, 45678);
    EXPECT_EQ(Profile()->ActiveData()->MaxLevelUnlocked, 120);
    auto* scene = EventScene::Instance();
    EXPECT_TRUE(scene->TryGetCachedProfile(bo).has_value());

    // Closed and tapped again: from the cache, no second request.
    engine::Object::Find("Dialogs/ProfilePanel", true)->SetActive(false);
    // The rows are looked up afresh instead of using the earlier list, whose pointers would not
    // survive a refill.
    Tap(Rows()[0]);
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/ProfilePanel"));
    EXPECT_FALSE(Profile()->ActiveData()->IsRemoteLoading);
    app.StepSeconds(0.5);
    EXPECT_EQ(server.RequestsFor("gp").size(), 1u);
}

TEST_F(EventSceneTest, AProfileAnswerAfterThePanelClosedChangesNothing) {
    HoldTicket();
    const int bo = PutRival("Bo", 5000, true);
    pexla_test::FakeGameServer::Script slow;
    // The delay makes sure that the panel is closed before the answer comes.
    slow.delay = std::chrono::milliseconds(400);
    server.SetScript("gp", slow);
    OpenAndSync();
    Tap(Rows()[0]);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/ProfilePanel"));
    engine::Object::Find("Dialogs/ProfilePanel", true)->SetActive(false);
    ASSERT_TRUE(WaitFor([&] { return gpAnswers == 1; }));
    app.Step(2);
    // The late answer is counted as finished, yet it is neither cached nor put into the panel,
    // whose data stays marked as loading.
    EXPECT_FALSE(EventScene::Instance()->TryGetCachedProfile(bo).has_value());
    ASSERT_TRUE(Profile()->ActiveData().has_value());
    EXPECT_TRUE(Profile()->ActiveData()->IsRemoteLoading);
}

TEST_F(EventSceneTest, TheProfileCacheKeepsAnEntryForTenMinutesAndDropsTheLeastRecentlyUsedEleventh) {
    HoldTicket();
    Open();
    EventScene* scene = EventScene::Instance();
    ProfilePanelData data;
    data.ProfileDescriptor = "Bo";
    // Neither an id of 0 nor an empty profile may take a place in the cache.
    scene->PutCachedProfile(0, data);  // Ignored.
    scene->PutCachedProfile(5, std::nullopt);
    EXPECT_EQ(scene->ProfileCacheSize(), 0u);
    scene->PutCachedProfile(1, data);
    platform::DeviceClock::AdvanceMs(EventScene::PROFILE_CACHE_TTL_MILLIS);
    EXPECT_TRUE(scene->TryGetCachedProfile(1).has_value());  // 600000 ms old: still used.
    platform::DeviceClock::AdvanceMs(1);
    EXPECT_FALSE(scene->TryGetCachedProfile(1).has_value());
    // The lookup itself removes the expired entry, so the size falls without any separate
    // clean-up.
    EXPECT_EQ(scene->ProfileCacheSize(), 0u);

    for (int id = 1; id <= 10; ++id)
        scene->PutCachedProfile(id, data);
    // A successful lookup also renews the entry's place in the order. From 1 to 10 with 1 the
    // oldest, it becomes 2 to 10, then 1, so adding 11 drops 2.
    EXPECT_TRUE(scene->TryGetCachedProfile(1).has_value());  // Now the most recently used.
    scene->PutCachedProfile(11, data);
    EXPECT_EQ(scene->ProfileCacheSize(), 10u);
    EXPECT_TRUE(scene->TryGetCachedProfile(1).has_value());
    EXPECT_FALSE(scene->TryGetCachedProfile(2).has_value());
    EXPECT_TRUE(scene->TryGetCachedProfile(11).has_value());
}

TEST_F(EventSceneTest, InTheLastDayTheTimeLeftCountsDown) {
    HoldTicket();
    UseServerDay("20260216");
    OpenAndSync();
    EXPECT_TRUE(EventScene::Instance()->IsTimerMode());
    // Under twelve hours to 23:59:59, the few frames since the answer counted.
    const auto secondsLeft = [] {
        // The text is HH:MM:SS, eight characters with the numbers at 0, 3 and 6. A text of another
        // length gives -1 instead of being parsed, as stoi throws on text without digits.
        const std::string text = UiDriver::ReadText("Canvas/TopBar/TimeLeft").value_or("");
        EXPECT_EQ(text.size(), 8u) << text;
        return text.size() != 8 ? -1
                                : std::stoi(text.substr(0, 2)) * 3600 + std::stoi(text.substr(3, 2)) * 60 +
                                      std::stoi(text.substr(6, 2));
    };
    const int first = secondsLeft();
    // From noon to 23:59:59 is 11:59:59, or 43199 seconds. The lower bound allows just under a
    // minute for the time since the answer.
    EXPECT_LE(first, 11 * 3600 + 59 * 60 + 59);
    EXPECT_GT(first, 11 * 3600 + 59 * 60);
    platform::DeviceClock::AdvanceMs(1000);
    app.Step(1);
    const int second = secondsLeft();
    // One second was added to the device clock, and the step between the readings may tip the
    // display over one more.
    EXPECT_LE(second, first - 1);
    EXPECT_GE(second, first - 2);
    platform::DeviceClock::AdvanceMs(60000);
    app.Step(1);
    EXPECT_LE(secondsLeft(), second - 60);
}

TEST_F(EventSceneTest, WithMoreThanADayLeftTheTimeLeftShowsWholeDays) {
    HoldTicket();
    UseServerDay("20260214");
    Open();
    EXPECT_FALSE(EventScene::Instance()->IsTimerMode());
    // From noon on the 14th to 23:59:59 on the 16th is two days and almost twelve hours; the part
    // of a day is dropped.
    EXPECT_EQ(UiDriver::ReadText("Canvas/TopBar/TimeLeft"), "2D");
}

TEST_F(EventSceneTest, TheBackKeyReturnsToTheMenu) {
    HoldTicket();
    Open();
    engine::Input::TapKey(engine::KeyCode::Back);
    app.StepUntil([] { return SceneName() == "MAIN_MENU"; }, 200);
    EXPECT_EQ(SceneName(), "MAIN_MENU");
}

TEST_F(EventSceneTest, WithoutAServerTimeTheSceneSaysSoAndReturnsToTheMenu) {
    ForgetServerTime();
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::EVENT));
    app.StepUntil([] { return SceneName() == "MAIN_MENU"; }, 200);
    EXPECT_EQ(SceneName(), "MAIN_MENU");
}

TEST_F(EventSceneTest, TheStarBarShowsTheWayToTheNextMedal) {
    HoldTicket();
    // Registered so that the images get sprites whose names the cases below can compare.
    for (const char* name : {"star_black", "star_bronze", "star_silver", "star_gold"})
        engine::Resources::RegisterSprite(std::string("Sprites/General/") + name, 64, 64);
    Open();
    EventScene* scene = EventScene::Instance();
    // LOVE has five levels: bronze from 5 stars, silver from 10, gold from 15.
    struct Case {
        int stars;
        const char* empty;
        const char* completed;
        float bar;
    };
    // The bar covers only the current stretch of five stars: 7 gives (7 - 5) / 5 = 0.4 and 13
    // gives (13 - 10) / 5 = 0.6. At 15 there is no next medal, so the last pair stays and the bar
    // is full.
    for (const Case& c :
         {Case{2, "star_black", "star_bronze", 0.4f}, Case{7, "star_bronze", "star_silver", 0.4f},
          Case{13, "star_silver", "star_gold", 0.6f}, Case{15, "star_silver", "star_gold", 1.0f}}) {
        SCOPED_TRACE(c.stars);
        scene->LoadStarProgress(c.stars);
        EXPECT_EQ(scene->starsEmptyImage->GetSprite().Name(), c.empty);
        EXPECT_EQ(scene->starsCompletedImage->GetSprite().Name(), c.completed);
        EXPECT_FLOAT_EQ(scene->starsSlider->Value(), c.bar);
    }
}

TEST_F(EventSceneTest, WithoutATicketOnANewerPhoneTheNotificationPromptFollowsTheAdmittancePanel) {
    // Level 33 is Android 13, the first where an app has to ask the user before it may post
    // notifications.
    platform::Settings::SetForTest("device.sdkLevel", "33");
    // Loaded without Open, whose number of steps can vary, so that the scene time before the first
    // check is known.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::EVENT));
    app.Step(3);  // 0.15 s: the prompt waits 0.35 s.
    EXPECT_TRUE(UiDriver::IsShown(kAdmittance));
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/NotificationPanel"));
    app.StepSeconds(0.4);
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/NotificationPanel"));

    // Once asked, the prompt stays away.
    NotificationMgr::SetAskedNotificationPermission(true);
    Open();
    app.StepSeconds(0.5);
    // No ticket was claimed, so the admittance panel comes back; only the prompt depends on having
    // been asked.
    EXPECT_TRUE(UiDriver::IsShown(kAdmittance));
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/NotificationPanel"));
}

TEST_F(EventSceneTest, TheSavedBoardOfTheLevelResumesAfterTheInterstitialCloses) {
    // Stands in for the ad network: it counts the calls and keeps the close callback, so the test
    // decides when the ad ends.
    pexla_test::RecordingProvider provider;
    AdsSetup::Instance()->UseProviderForTest(&provider,
                                             &pexla_test::RecordingProvider::OnRewardedStatusChange);
    HoldTicket();
    ASSERT_TRUE(LevelData::TryCreateLevelData(Mode::EVENT, DifficultyMgr::Difficulty::HARD, LoveLevel(1)));
    Open();
    ASSERT_TRUE(UiDriver::Press(Tile(1))) << UiDriver::LastFailure();
    // The saved board already has its difficulty, so there is nothing to choose on the wheel.
    EXPECT_FALSE(UiDriver::IsShown(kWheel));
    EXPECT_EQ(provider.Count("ShowInterstitial"), 1);
    // While the ad is open the game must wait; these steps would show a scene change that did not
    // wait for the close.
    app.Step(5);
    EXPECT_EQ(SceneName(), "EVENT");
    ASSERT_TRUE(provider.lastClosed);
    provider.lastClosed();
    app.StepUntil([] { return SceneName() == "GAMEPLAY"; }, 400);
    EXPECT_EQ(SceneName(), "GAMEPLAY");
    EXPECT_EQ(GameData::Instance().levelID, LoveLevel(1));
    EXPECT_EQ(GameData::Instance().difficulty, DifficultyMgr::Difficulty::HARD);
    // The provider is a local object, so it is unregistered before it goes out of scope.
    AdsSetup::Instance()->UseProviderForTest(nullptr, nullptr);
}

TEST_F(EventSceneTest, ATapAfterTheEventEndedOnlySaysSo) {
    HoldTicket();
    Open();
    // The event's last second passes on the device clock without a new server answer.
    platform::DeviceClock::AdvanceMs(2 * 24 * 3600000LL);
    // The clock now stands at noon on the 17th, past the end on the 16th. The tile still takes the
    // tap, and the end is noticed only in handling it.
    ASSERT_TRUE(UiDriver::Press(Tile(1))) << UiDriver::LastFailure();
    EXPECT_FALSE(UiDriver::IsShown(kWheel));
    ToastMgr* toasts = ToastMgr::Instance();
    std::vector<std::string> shown;
    // The message may be on screen already or still queued behind another, so both places are
    // searched.
    if (toasts->CurrentMessageKey())
        shown.push_back(*toasts->CurrentMessageKey());
    for (const auto& message : toasts->WaitingMessages())
        shown.push_back(ToastMgr::MessageKey(message));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "NORMAL|The event has finished."), shown.end());
}
