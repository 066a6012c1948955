// The free-assist cooldowns, the clock's format and resumed time, the back key, and the lives of a resumed
// board (handed over by the restore whichever starts first, and a game resumed at zero lives lost at once).
#include "board/YozAssistMgr.h"
#include "core/TavrinPrefs.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/UiDriver.h"
#include "platform/Clock.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using pexla_test::BoardFixture;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using Assist = YozAssistMgr::AssistType;

constexpr std::int64_t kNowMs = 1'800'000'000'000;

struct Assists : ::testing::Test {
    void SetUp() override {
        platform::DeviceClock::SetFixedUtcMs(kNowMs);
        YozAssistMgr::Instance().ClearAll();
    }
    void TearDown() override { platform::DeviceClock::SetFixedUtcMs(std::nullopt); }
    static void Advance(int seconds) { platform::DeviceClock::AdvanceMs(seconds * 1000LL); }
};

TEST_F(Assists, FreeStarsWaitLongerForEveryUseInARowAndTheStreakFadesAfterAQuietPeriod) {
    YozAssistMgr& m = YozAssistMgr::Instance();
    for (int wait : {30, 60, 90, 120, 120}) {
        ASSERT_TRUE(m.TryConsumeFree(Assist::RecoverStar, Mode::CLASSIC));
        EXPECT_EQ(m.GetRemainingSeconds(Assist::RecoverStar, Mode::CLASSIC), wait);
        EXPECT_FALSE(m.TryConsumeFree(Assist::RecoverStar, Mode::CLASSIC));
        Advance(wait);
    }
    EXPECT_EQ(TavrinPrefs::GetString(YozAssistMgr::SP_RECOVER_STREAK, ""), "0|0|4|0|0");
    Advance(600);
    EXPECT_EQ(m.GetCurrentCooldownSeconds(Assist::RecoverStar, Mode::CLASSIC), 0);
    // The event's steps and the hint's; neither assist exists in ALL, no free hint in an event.
    ASSERT_TRUE(m.TryConsumeFree(Assist::RecoverStar, Mode::EVENT));
    EXPECT_EQ(m.GetRemainingSeconds(Assist::RecoverStar, Mode::EVENT), 300);
    ASSERT_TRUE(m.TryConsumeFree(Assist::Hint, Mode::MAP));
    EXPECT_EQ(m.GetRemainingSeconds(Assist::Hint, Mode::MAP), 60);
    EXPECT_EQ(m.GetRemainingSeconds(Assist::Hint, Mode::EVENT), -1);
    EXPECT_EQ(m.GetRemainingSeconds(Assist::RecoverStar, Mode::ALL), -1);
}

TEST_F(Assists, AClockSetBackNeverMakesTheWaitLongerThanTheCooldown) {
    YozAssistMgr& m = YozAssistMgr::Instance();
    ASSERT_TRUE(m.TryConsumeFree(Assist::Hint, Mode::MAP));
    platform::DeviceClock::SetFixedUtcMs(kNowMs - 3'600'000);  // An hour back.
    EXPECT_EQ(m.GetRemainingSeconds(Assist::Hint, Mode::MAP), 60);
    EXPECT_FALSE(m.IsFreeAvailable(Assist::Hint, Mode::MAP));
}

TEST_F(Assists, AnInconsistentStoredStreakIsClearedOnTheNextRead) {
    TavrinPrefs::SetString(YozAssistMgr::SP_RECOVER_STREAK, "0|2|0|0|0", true);
    TavrinPrefs::DeleteKey(YozAssistMgr::SP_RECOVER_LAST_USE);
    YozAssistMgr::Instance().ReloadForTest();
    EXPECT_EQ(YozAssistMgr::Instance().GetRemainingSeconds(Assist::RecoverStar, Mode::MAP), 0);
    EXPECT_EQ(TavrinPrefs::GetString(YozAssistMgr::SP_RECOVER_STREAK, std::nullopt), std::nullopt);
}

TEST(Clock, FormatsMinutesHoursAndBoardsLeftOpenForDays) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"},      {59.4f, "00:59"},       {425.0f, "07:05"},      {3600.0f, "1:00:00"},
        {3725.0f, "1:02:05"}, {86400.0f, "24:00:00"}, {90000.0f, "25:00:00"}, {-5.0f, "00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Timer::GetFormattedTime(seconds), text) << seconds;
    EXPECT_EQ(Timer::ToWholeSeconds(61.9f), 61);
}

TEST_F(BoardFixture, TheClockRunsOnlyWhilePlayingAndResumesOnlyTheLevelBeingPlayed) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    ASSERT_NE(OpenBoard(), nullptr);
    app.StepSeconds(2.0);
    const float played = Timer::GetCurrentTime();
    EXPECT_GT(played, 1.9f);
    GameData::Instance().SetGameStatus(GameData::GameStatus::PAUSED);
    app.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Timer::GetCurrentTime(), played);
    GameData::Instance().SetGameStatus(GameData::GameStatus::PLAYING);
    app.SendPause(true);  // Saves the board with its time.
    app.SendPause(false);
    ASSERT_GT(LevelData::ReadData_Time(Mode::MAP), 1.9f);

    // Another level of the same mode: the file's time belongs to level 120, not to this one.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    app.Step(1);
    GameData::Instance().SetData(Mode::MAP, Difficulty::NORMAL, 121);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::GAMEPLAY));
    app.Step(1);
    ASSERT_NE(Timer::Instance(), nullptr);
    EXPECT_LT(Timer::GetCurrentTime(), 1.0f);
}

TEST_F(BoardFixture, HoldingTheBackKeyLeavesTheBoardWithOneLoad) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    ASSERT_NE(OpenBoard(), nullptr);
    int splashLoads = 0;
    engine::SceneManager::SceneLoaded().Add([&](engine::Scene&) {
        if (engine::SceneManager::GetActiveScene().Name() == "SPLASH")
            ++splashLoads;
    });
    int starts = 0;
    const std::size_t before = engine::Tweens::ActiveCount();
    engine::Input::PressKey(engine::KeyCode::Back);
    app.StepSeconds(0.5);
    starts = static_cast<int>(engine::Tweens::ActiveCount() - before);
    EXPECT_EQ(starts, 1);
    app.StepSeconds(0.5);
    engine::Input::ReleaseKey(engine::KeyCode::Back);
    app.Step(2);
    EXPECT_EQ(splashLoads, 1);
    engine::SceneManager::SceneLoaded().Clear();
}

TEST_F(BoardFixture, ATapOrAShortPressOfBackStaysAndADialogOnTopClosesFirst) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    ASSERT_NE(OpenBoard(), nullptr);
    auto onBoard = [] { return engine::SceneManager::GetActiveScene().Name() == "GAMEPLAY"; };

    app.PressBack();
    app.StepSeconds(1.5);
    EXPECT_TRUE(onBoard());
    engine::Input::PressKey(engine::KeyCode::Back);
    app.StepSeconds(0.5);
    engine::Input::ReleaseKey(engine::KeyCode::Back);
    app.StepSeconds(1.5);
    EXPECT_TRUE(onBoard());

    // The pause panel and the board options close on back, and the board under them does not leave.
    for (const char* opener : {"Canvas/SafeArea/PauseButton", "Canvas/SafeArea/SettingsButton"}) {
        ASSERT_TRUE(engine::UiDriver::Press(opener)) << opener;
        app.Step(2);
        const std::string dialog = std::string(opener).find("Pause") != std::string::npos
                                       ? "Dialogs/PausePanel"
                                       : "Dialogs/BoardOptionsPanel";
        ASSERT_TRUE(engine::UiDriver::IsShown(dialog)) << dialog;
        // Held past the delay: the dialog takes the press, so the hold does not count on the board.
        engine::Input::PressKey(engine::KeyCode::Back);
        app.StepSeconds(1.0);
        engine::Input::ReleaseKey(engine::KeyCode::Back);
        app.Step(2);
        EXPECT_FALSE(engine::UiDriver::IsShown(dialog)) << dialog;
        EXPECT_TRUE(onBoard()) << dialog;
    }
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::PLAYING);
}

TEST_F(BoardFixture, AResumedBoardKeepsItsLivesWhicheverStartsFirstAndAtZeroItIsLost) {
    StartLevel(Mode::MAP, Difficulty::NORMAL, 120);
    ASSERT_NE(OpenBoard(), nullptr);
    Game_Events::On_Wrong_Number_Method();
    app.SendPause(true);
    app.SendPause(false);
    ASSERT_EQ(LevelData::ReadData_Lives(Mode::MAP), 2);

    // No cached board side: the board restores itself frames after the lives have started.
    auto resume = [&] {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
        app.Step(1);
        TavrinPrefs::DeleteKey(Grid_Layout::SP_GRID_SMALLEST_SIDE);
        GameData::Instance().SetData(Mode::MAP, Difficulty::NORMAL, 120);
        return OpenBoard();
    };
    ASSERT_NE(resume(), nullptr);
    EXPECT_TRUE(GameData::Instance().continue_previous_game);
    EXPECT_EQ(Lives::Instance()->GetLives(), 2);

    // Saved at zero lives: lost at once, not playable on to a win.
    Game_Events::On_Wrong_Number_Method();
    Game_Events::On_Wrong_Number_Method();
    ASSERT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::LOST);
    GameData::Instance().SetGameStatus(GameData::GameStatus::PLAYING);  // As if the app was closed here.
    app.SendPause(true);
    app.SendPause(false);
    ASSERT_EQ(LevelData::ReadData_Lives(Mode::MAP), 0);
    ASSERT_NE(resume(), nullptr);
    app.Step(2);
    EXPECT_EQ(GameData::Instance().gameStatus, GameData::GameStatus::LOST);
    EXPECT_TRUE(engine::UiDriver::IsShown("Canvas/GameOverPanel"));
}

}  // namespace
