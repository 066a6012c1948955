// The board screen decides by the game on it, not by the menu's stored mode; the star-back offer pauses the
// board and, once declined, stays closed for that game; a board file that does not decipher leaves the
// clock at zero without a failure.
#include <fstream>

#include "core/TavrinPrefs.h"
#include "engine/Scene.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using engine::UiDriver;
using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

constexpr const char* kStarBack = "Canvas/StarBackPanel";

TEST_F(BoardFixture, AClassicGameStartedWhileTheMenuIsOnTheMapGoesOnWithoutLives) {
    StartLevel(Mode::CLASSIC, Difficulty::EASY, 5);
    GameModeMgr::SetGameMode(Mode::MAP);  // The menu's stored mode.
    ASSERT_NE(OpenBoard(), nullptr);
    for (int i = 0; i < 4; ++i)
        Game_Events::On_Wrong_Number_Method();
    app.Step(2);
    EXPECT_EQ(Lives::Instance()->GetLives(), 0);
    EXPECT_NE(GameData::Instance().gameStatus, GameData::GameStatus::LOST);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/GameOverPanel"));
}

TEST_F(BoardFixture, AMapGameStartedWhileTheMenuIsOnClassicIsLostAtTheThirdWrongDigit) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    GameModeMgr::SetGameMode(Mode::CLASSIC);
    ASSERT_NE(OpenBoard(), nullptr);
    for (int i = 0; i < 3; ++i)
        Game_Events::On_Wrong_Number_Method();
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::LOST);
}

TEST_F(BoardFixture, ThePausePanelFollowsTheGameOnTheBoard) {
    struct Case {
        Mode game;
        Mode stored;
        bool next;  // "New game" shown.
    };
    for (const Case c : {Case{Mode::CLASSIC, Mode::MAP, true}, Case{Mode::MAP, Mode::CLASSIC, false}}) {
        SCOPED_TRACE(static_cast<int>(c.game));
        if (c.game == Mode::CLASSIC)
            StartLevel(Mode::CLASSIC, Difficulty::EASY, 5);
        else
            StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
        GameModeMgr::SetGameMode(c.stored);
        ASSERT_NE(OpenBoard(), nullptr);
        engine::Object* pause = engine::Object::Find("Dialogs/PausePanel", true);
        ASSERT_NE(pause, nullptr);
        pause->SetActive(true);
        app.Step(1);
        EXPECT_EQ(UiDriver::IsShown("Dialogs/PausePanel/Panel/NextButton"), c.next);
        pause->SetActive(false);
    }
}

TEST_F(BoardFixture, TheStarBackOfferPausesTheBoardAndOnceDeclinedStaysClosedForThatGame) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    ASSERT_NE(OpenBoard(), nullptr);
    Game_Events::On_Wrong_Number_Method();
    app.Step(2);
    ASSERT_TRUE(UiDriver::IsShown(kStarBack));
    const float shownAt = Timer::GetCurrentTime();
    app.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Timer::GetCurrentTime(), shownAt);  // The clock waits while the offer is open.
    ASSERT_TRUE(UiDriver::Press(std::string(kStarBack) + "/Box/Close"));
    app.Step(2);
    EXPECT_FALSE(UiDriver::IsShown(kStarBack));
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
    app.StepSeconds(1.0);
    EXPECT_GT(Timer::GetCurrentTime(), shownAt + 0.9f);

    // Left and resumed: the declined offer stays closed; the status bar still offers a star.
    app.SendPause(true);
    app.SendPause(false);
    for (int entry = 0; entry < 2; ++entry) {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
        app.Step(1);
        GameData::Instance().SetData(Mode::MAP, Difficulty::NORMAL, 120);
        ASSERT_NE(OpenBoard(), nullptr);
        app.Step(3);
        ASSERT_TRUE(GameData::Instance().continue_previous_game);
        ASSERT_EQ(Lives::Instance()->GetLives(), 2);
        EXPECT_FALSE(UiDriver::IsShown(kStarBack)) << entry;
        EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING) << entry;
        EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/StatusBar/BuyStarHorizontal") ||
                    UiDriver::IsShown("Canvas/SafeArea/StatusBar/BuyStar"));
    }

    // A further lost star is a new offer.
    Game_Events::On_Wrong_Number_Method();
    app.Step(2);
    EXPECT_TRUE(UiDriver::IsShown(kStarBack));
}

TEST_F(BoardFixture, ABoardFileThatDoesNotDecipherStartsTheClockAtZeroWithoutAFailure) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    {
        std::ofstream file(LevelData::GetFullPathName(Mode::MAP), std::ios::trunc);
        file << "this is not a ciphered line\n#ti:garbage\n";
    }
    ASSERT_NE(OpenBoard(), nullptr);
    ASSERT_NE(Timer::Instance(), nullptr);
    EXPECT_LT(Timer::GetCurrentTime(), 1.0f);
    EXPECT_FALSE(Reported("Awake"));
}

}  // namespace
