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
#include "progress/DailyPrizePanel.h"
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

// After the spin: the line under the wheel says what was won, and the close control stands out dark on
// the light dialog.
TEST(DailyPrizeScreen, AfterTheSpinTheDialogSaysWhatWasWonAndShowsItsClose) {
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(2);
    ASSERT_TRUE(UiDriver::Press("Canvas/DailyPrizeButton")) << UiDriver::LastFailure();
    app.Step(1);
    const std::string dialog = "Dialogs/DailyPrizePanel/Dialog/";
    EXPECT_FALSE(UiDriver::IsShown(dialog + "Result"));
    auto* panel = UiDriver::Find<DailyPrizePanel>("Dialogs/DailyPrizePanel");
    ASSERT_NE(panel, nullptr);
    panel->randomRoll = [](int, int) { return 70; };  // Two gems.
    panel->randomFraction = [] { return 0.25; };
    ASSERT_TRUE(UiDriver::Press(dialog + "SpinButton")) << UiDriver::LastFailure();
    auto* wheel = UiDriver::Find<ImageSpin>(dialog + "Wheel");
    app.StepUntil([&] { return !wheel->IsSpinning(); }, 2000);
    app.StepSeconds(2.0);  // The gems land.
    ASSERT_FALSE(wheel->IsSpinning());
    ASSERT_TRUE(UiDriver::IsShown(dialog + "Result"));
    EXPECT_EQ(UiDriver::ReadText(dialog + "Result"), "You won 2 gems!");
    shot.Paint();
    shot.Save("daily_prize_won");

    // The result's letters are drawn in ink on the dialog (world rectangles are in screen pixels).
    const engine::Rect result = UiDriver::Find<engine::RectTransform>(dialog + "Result")->WorldRect();
    int inked = 0;
    for (int y = static_cast<int>(result.y); y < static_cast<int>(result.y + result.height); ++y) {
        for (int x = static_cast<int>(result.x); x < static_cast<int>(result.x + result.width); ++x) {
            const pexla_test::Rgba p = shot.AtPixel(x, 959 - y);
            inked += p.r + p.g + p.b < 300 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 40);
    // The close control's cross is dark on the light dialog around it.
    const engine::Rect close = UiDriver::Find<engine::RectTransform>(dialog + "Close")->WorldRect();
    const engine::Vector2 centre = close.Center();
    const pexla_test::Rgba cross = shot.AtPixel(static_cast<int>(centre.x), 959 - static_cast<int>(centre.y));
    const pexla_test::Rgba around =
        shot.AtPixel(static_cast<int>(close.x) - 10, 959 - static_cast<int>(centre.y));
    const int contrast = (around.r + around.g + around.b) - (cross.r + cross.g + cross.b);
    EXPECT_GT(contrast, 3 * 120) << cross.r << "," << cross.g << "," << cross.b;
}

}  // namespace
