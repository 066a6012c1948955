// The fortune wheel panel drawn headless as a player sees it: the wheel with the open and closed slices of
// a player at HARD, the spin button and the hand-pick buttons; then the Play button once a difficulty is
// chosen.
#include <gtest/gtest.h>

#include "challenges/FortunePanel.h"
#include "core/LevelMgr.h"
#include "engine/Headless.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"
#include "progress/UserMgr.h"
#include "scenes/common/FortuneTemplates.h"
#include "scenes/common/Theme.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

TEST(FortuneScreen, TheWheelShowsItsOpenSlicesAndTheButtons) {
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    UserMgr::SetMaxLevelUnlocked(LevelMgr::FIRST_LEVEL_HARD);
    engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs);
    canvas.Child("Backdrop").Stretch().Image(theme::kBackground);
    FortunePanel* panel = scenes::BuildFortunePanel(canvas);
    panel->SetData(GameModeMgr::Mode::DAILY_CHALLENGE, 20261227, 0);
    panel->GetObject()->SetActive(true);
    app.Step(2);
    shot.Paint();
    shot.Save("fortune_wheel");
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/FortunePanel/Dialog/SpinButton"));
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/FortunePanel/Dialog/ContinueOptions"));

    panel->GetObject()->SetActive(false);
    panel->SetData(GameModeMgr::Mode::DAILY_CHALLENGE, 20261227, 3);
    panel->GetObject()->SetActive(true);
    app.Step(2);
    shot.Paint();
    shot.Save("fortune_wheel_chosen");
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/FortunePanel/Dialog/ContinueOptions/PlayButton"));
}

}  // namespace
