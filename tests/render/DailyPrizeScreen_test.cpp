// The daily prize dialog drawn over the main menu, headless: the wheel turned part way, the card, the
// spin button and the pointer as a player sees them.
#include <gtest/gtest.h>

#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "shell/ImageSpin.h"
#include "shell/TutorialExperiment.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

TEST(DailyPrizeScreen, TheDialogShowsOverTheMenuWithTheWheelTurning) {
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(2);
    ASSERT_TRUE(UiDriver::Press("Canvas/DailyPrizeButton")) << UiDriver::LastFailure();
    app.Step(1);
    shot.Paint();
    // The spin button's own colour shows at its centre, drawn over the dimmer.
    auto* button = UiDriver::Find<engine::Image>("Dialogs/DailyPrizePanel/Dialog/SpinButton");
    const engine::Vector2 centre = button->GetRectTransform()->WorldRect().Center();
    const engine::Color c = button->EffectiveColor();
    const pexla_test::Rgba p = shot.AtPixel(static_cast<int>(centre.x), 959 - static_cast<int>(centre.y));
    EXPECT_TRUE(p.Near(c, 40)) << p.r << "," << p.g << "," << p.b;
    ASSERT_TRUE(UiDriver::Press("Dialogs/DailyPrizePanel/Dialog/SpinButton")) << UiDriver::LastFailure();
    app.StepSeconds(1.0);
    ASSERT_TRUE(UiDriver::Find<ImageSpin>("Dialogs/DailyPrizePanel/Dialog/Wheel")->IsSpinning());
    shot.Paint();
    shot.Save("daily_prize_dialog");

    // The wheel's picture is drawn: its rectangle is not one flat colour.
    const engine::Rect wheel =
        UiDriver::Find<engine::RectTransform>("Dialogs/DailyPrizePanel/Dialog/Wheel")->WorldRect();
    const pexla_test::Rgba first = shot.AtPixel(static_cast<int>(wheel.x + wheel.width / 2),
                                                959 - static_cast<int>(wheel.y + wheel.height * 0.8f));
    const pexla_test::Rgba second = shot.AtPixel(static_cast<int>(wheel.x + wheel.width * 0.2f),
                                                 959 - static_cast<int>(wheel.y + wheel.height / 2));
    EXPECT_FALSE(first.Near(second.r, second.g, second.b, 4)) << "one flat colour across the wheel";
}

}  // namespace
