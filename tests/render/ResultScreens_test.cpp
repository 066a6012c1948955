// The board's win dialog and pause panel drawn as a player sees them, headless: the dialog over the
// board with its stars in their colour and the accent of the next-level button, the pause panel's bar
// filled to the board's progress.
#include <gtest/gtest.h>

#include "board/Game_Events.h"
#include "board/Grid_Layout.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "scenes/common/Theme.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "tests/render/BoardScreenSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using engine::UiDriver;

using pexla_test::kGridPath;

// The reference-layout point at the centre of an object, a little off its label.
engine::Vector2 Point(const std::string& path, float dx = 0.35f) {
    // WorldRect is in screen pixels, while the shot is read in the 1080-wide reference layout,
    // hence the factor: a screen 540 pixels wide gives 2. The same factor serves both axes, so the
    // screen must keep the layout's proportions.
    const engine::Rect r = UiDriver::Find<engine::RectTransform>(path)->WorldRect();
    const float toReference = 1080.0f / static_cast<float>(engine::Screen::Width());
    // dx is a share of the width counted from the centre: the default 0.35 lands at 85% of the
    // width, and 0 at the exact centre.
    return {(r.x + r.width * (0.5f + dx)) * toReference, (r.y + r.height * 0.5f) * toReference};
}

// Channels run from 0 to 1 and are scaled to bytes. Adding 0.5 before the cast rounds instead of
// cutting off: 0.29 gives 73.95 and so 74, not 73.
bool Near(const pexla_test::Rgba& p, engine::Color c) {
    return p.Near(static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                  static_cast<int>(c.b * 255.0f + 0.5f));
}

// A dialog button is drawn with the menu's rounded art: its colour fills its middle but not its very corner.
void ExpectRoundedButton(const pexla_test::Shot& shot, const std::string& path, engine::Color colour) {
    const engine::Rect r = UiDriver::Find<engine::RectTransform>(path)->WorldRect();
    const float k = 1080.0f / static_cast<float>(engine::Screen::Width());
    // A tenth of the way in at mid-height is inside the left edge and away from a label in the
    // middle.
    EXPECT_TRUE(Near(shot.At((r.x + r.width * 0.1f) * k, (r.y + r.height * 0.5f) * k), colour)) << path;
    // The 2 is in screen pixels, since it is added before the scaling by k. Square art would show
    // the button's colour this close to the corner.
    EXPECT_FALSE(Near(shot.At((r.x + 2.0f) * k, (r.y + 2.0f) * k), colour)) << path << " has square corners";
}

struct ResultScreens : pexla_test::BoardScreenFixture {
    void SetUp() override {
        GameModeMgr::SetGameMode(Mode::CLASSIC);
        // A fatal assertion inside OpenBoard returns only from OpenBoard. The wrapper makes SetUp
        // stop as well, and the test body is then not run on a half-open board.
        ASSERT_NO_FATAL_FAILURE(OpenBoard(Mode::CLASSIC, Difficulty::HARD, 7));
    }
    // Puts the right digit in up to count cells, in index order. Cells that are already right are
    // skipped without using up count, so Fill(81) solves the whole board whatever it starts with.
    void Fill(int count) {
        const auto& solved = *GameData::Instance().boardData.solved;
        for (int i = 0; i < 81 && count > 0; ++i) {
            if (grid->Cell(i)->Is_Correct_Number_Set())
                continue;
            // The cell is pressed first because the digit event carries only a value: the selected
            // cell is the one that takes it.
            ASSERT_TRUE(UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(i)));
            Game_Events::Update_Cell_Number_Method(solved[static_cast<std::size_t>(i)]);
            --count;
        }
    }
};

TEST_F(ResultScreens, WinDialogShowsItsStarsAndButtonsOverTheBoard) {
    Fill(81);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/WinPanel"));
    // The achievement pop-ups of a first win are closed first, as the player would.
    for (int i = 0; i < 20; ++i) {
        // Frames run before the check so that a close takes effect and a following pop-up can
        // appear. The loop ends at the first round without one, and the limit of 20 keeps a panel
        // that stays open from hanging the test.
        app.Step(2);
        if (!UiDriver::IsShown("UnlockPopups/AchievementMonitor/AchievementUnlockedPanel"))
            break;
        ASSERT_TRUE(UiDriver::Press("UnlockPopups/AchievementMonitor/AchievementUnlockedPanel/Card/Close"));
    }
    app.StepSeconds(1.5);  // The total has counted up.
    shot.Paint();
    shot.Save("win_dialog");
    const engine::Vector2 star = Point("Dialogs/WinPanel/Panel/Star0", 0.0f);
    const pexla_test::Rgba gold = shot.At(star.x, star.y);
    // Gold is tested as a range, strong red and green with weak blue, because the star is artwork
    // and has no single colour to compare with.
    EXPECT_TRUE(gold.r > 200 && gold.g > 150 && gold.b < 120)
        << "star " << gold.r << "," << gold.g << "," << gold.b;
    const engine::Vector2 next = Point("Dialogs/WinPanel/Panel/NextButton");
    EXPECT_TRUE(Near(shot.At(next.x, next.y), theme::kAccent)) << "next";
    const engine::Vector2 restart = Point("Dialogs/WinPanel/Panel/RestartButton");
    EXPECT_TRUE(Near(shot.At(restart.x, restart.y), gameplay_layout::kSecondaryButton)) << "restart";
    ExpectRoundedButton(shot, "Dialogs/WinPanel/Panel/NextButton", theme::kAccent);
    ExpectRoundedButton(shot, "Dialogs/WinPanel/Panel/RestartButton", gameplay_layout::kSecondaryButton);
}

TEST_F(ResultScreens, TheLivesPopUpIsARoundedDialogLikeTheOthers) {
    engine::Object* panel = engine::Object::Find("Canvas/StarBackPanel", true);
    ASSERT_NE(panel, nullptr);
    // Switched on directly, without playing the board to the point where it would open.
    panel->SetActive(true);
    app.Step(2);
    shot.Paint();
    shot.Save("star_back_panel");
    ExpectRoundedButton(shot, "Canvas/StarBackPanel/Box/BuyStar", theme::kAccent);
    ExpectRoundedButton(shot, "Canvas/StarBackPanel/Box/Close", theme::kInkSoft);
    ExpectRoundedButton(shot, "Canvas/StarBackPanel/Box", theme::kPanel);
}

TEST_F(ResultScreens, PausePanelBarFollowsTheBoard) {
    const auto& initial = *GameData::Instance().boardData.initial;
    // Zeros mark the cells to be filled. The halving below rounds down, so 51 empty cells would
    // mean 25 filled.
    const int empty = static_cast<int>(std::count(initial.begin(), initial.end(), 0));
    Fill(empty / 2);
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/PauseButton"));
    app.Step(2);
    shot.Paint();
    shot.Save("pause_panel");
    const engine::Rect bar =
        UiDriver::Find<engine::RectTransform>("Dialogs/PausePanel/Panel/Progress")->WorldRect();
    const float k = 1080.0f / static_cast<float>(engine::Screen::Width());
    const float y = (bar.y + bar.height * 0.5f) * k;
    // The samples at 20% and 90% of the width lie far from the middle, so the test does not depend
    // on the exact pixel where the fill ends.
    EXPECT_TRUE(Near(shot.At((bar.x + bar.width * 0.2f) * k, y), theme::kAccent)) << "filled part";
    EXPECT_TRUE(Near(shot.At((bar.x + bar.width * 0.9f) * k, y), theme::kBarTrack)) << "rest of the bar";
}

}  // namespace
