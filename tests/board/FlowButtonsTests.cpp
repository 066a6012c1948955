// The continue control (the unfinished game's time and difficulty) and the auto-complete offer (shown on
// readiness, hidden three seconds later or half a second after a press).
#include <gtest/gtest.h>

#include <string>

#include "board/AutoComplete_Button.h"
#include "board/Continue_Button.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "tests/board/BoardTestSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

TEST(ContinueButton, PlayTimeShowsTotalHoursMinutesAndSecondsAsTheClockDoes) {
    // Fractions are dropped, not rounded: 125.9 becomes 125 seconds, which is 2 minutes and 5
    // seconds. Hours are total hours and may outgrow two digits, as 360000 / 3600 = 100 shows. A
    // negative time and one far too large to be real both read as zero.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},     {125.9, "00:02:05"},   {3600, "01:00:00"}, {86399, "23:59:59"},
        {86400, "24:00:00"},  // A board left open for days keeps its hours.
        {90000, "25:00:00"}, {360000, "100:00:00"}, {-5, "00:00:00"},   {1e300, "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Continue_Button::FormatPlayTime(c.seconds), c.text) << c.seconds;
    // The padding applies to a single digit only; a number that already has two passes unchanged.
    EXPECT_EQ(Continue_Button::Leading_Zero(7), "07");
    EXPECT_EQ(Continue_Button::Leading_Zero(42), "42");
}

struct FlowButtons : pexla_test::BoardFixture {
    // Builds the control without loading the board screen, so its two labels are wired by hand.
    // Callers step one frame before they look at the result.
    Continue_Button* MakeContinue() {
        engine::Object* root = engine::Object::Create("Continue");
        auto* button = root->AddComponent<Continue_Button>();
        button->time_text = root->CreateChild("Time")->AddComponent<engine::Text>();
        button->level_text = root->CreateChild("Level")->AddComponent<engine::Text>();
        return button;
    }
};

TEST_F(FlowButtons, ContinueHidesWithoutAnUnfinishedGameAndNamesItsDifficultyWithOne) {
    // Only the mode is set and no level is started, so there is no unfinished map game and the
    // control turns its own object off.
    GameData::Instance().SetGameMode(Mode::MAP);
    Continue_Button* none = MakeContinue();
    app.Step(1);
    EXPECT_FALSE(none->GetObject()->ActiveSelf());

    StartLevel(Mode::MAP, Difficulty::HARD, 5);
    // A second control is built because the first has already hidden itself. The level was only
    // just started, so its play time is still zero.
    Continue_Button* saved = MakeContinue();
    app.Step(1);
    EXPECT_TRUE(saved->GetObject()->ActiveSelf());
    EXPECT_EQ(saved->time_text->GetText(), "00:00:00");
    EXPECT_EQ(saved->level_text->GetText(), DifficultyMgr::GetDifficultyTranslation(Difficulty::HARD));
}

// A relaunch: no game played since, so the unfinished game is the one of the play button's mode.
TEST_F(FlowButtons, ContinueShowsTheUnfinishedGameOfThePlayButtonRightAfterALaunch) {
    // The two saved games differ in difficulty, so the label tells which mode's file was read.
    // EnsureLevelData is called without SetData, which leaves no game as the current one.
    ASSERT_TRUE(LevelData::EnsureLevelData(Mode::CLASSIC, Difficulty::EASY, 5));
    ASSERT_TRUE(LevelData::EnsureLevelData(Mode::MAP, Difficulty::HARD, 120));
    const struct {
        Mode playButton;
        Difficulty shown;
    } cases[] = {{Mode::CLASSIC, Difficulty::EASY}, {Mode::MAP, Difficulty::HARD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.playButton));
        GameData::Instance().Init();  // As after a launch.
        // The case depends on this: with a current mode left over, the label would not prove that
        // the play button's mode decides.
        ASSERT_EQ(GameData::Instance().GetGameMode(), Mode::ALL);
        GameModeMgr::SetPlayButtonMode(c.playButton);
        Continue_Button* button = MakeContinue();
        app.Step(1);
        EXPECT_TRUE(button->GetObject()->ActiveSelf());
        EXPECT_EQ(button->level_text->GetText(), DifficultyMgr::GetDifficultyTranslation(c.shown));
    }
    // The map's file stays on disk, so a hidden control here also shows that it does not fall back
    // to another mode's game.
    LevelData::DeleteFile(Mode::CLASSIC);
    GameData::Instance().Init();
    GameModeMgr::SetPlayButtonMode(Mode::CLASSIC);
    Continue_Button* none = MakeContinue();
    app.Step(1);
    EXPECT_FALSE(none->GetObject()->ActiveSelf());
}

TEST_F(FlowButtons, AutoCompleteShowsOnReadinessAndHidesThreeSecondsAfterTheLast) {
    engine::Object* base = engine::Object::Create("AutoCompletePanel");
    base->SetActive(false);
    auto* button = base->CreateChild("Button")->AddComponent<AutoComplete_Button>();
    button->basePanel = base;
    app.Step(1);

    Game_Events::On_AutoComplete_Ready_Method();  // Not heard: the hidden button does not listen.
    EXPECT_FALSE(base->ActiveSelf());
    base->SetActive(true);  // As the board screen shows it.
    Game_Events::On_AutoComplete_Ready_Method();
    app.StepSeconds(2.0);
    Game_Events::On_AutoComplete_Ready_Method();  // Restarts the three seconds.
    app.StepSeconds(2.0);
    // Four seconds after the first readiness but two after the second: without the restart the
    // panel would have gone at three. At 5.6 seconds the second countdown, due at five, has run
    // out.
    EXPECT_TRUE(base->ActiveSelf());
    app.StepSeconds(1.6);
    EXPECT_FALSE(base->ActiveSelf());
}

TEST_F(FlowButtons, PressingStartsTheCompletionOnceAndHidesAfterHalfASecond) {
    engine::Object* base = engine::Object::Create("AutoCompletePanel");
    auto* button = base->CreateChild("Button")->AddComponent<AutoComplete_Button>();
    button->basePanel = base;
    int started = 0;
    Game_Events::On_AutoComplete_Start.Add([&] { ++started; });
    app.Step(1);
    Game_Events::On_AutoComplete_Ready_Method();
    button->AutoComplete_OnClick();
    button->AutoComplete_OnClick();  // Already hiding: the board still hears each press.
    EXPECT_EQ(started, 2);
    // The checks fall at 0.3 and 0.6 seconds, on either side of the half second and well before
    // the three seconds that readiness alone would give.
    app.StepSeconds(0.3);
    EXPECT_TRUE(base->ActiveSelf());
    app.StepSeconds(0.3);
    EXPECT_FALSE(base->ActiveSelf());
}

}  // namespace
