// The main menu with its settings button and background, and the settings panel over it, drawn headless:
// the panel's buttons lie inside the screen and over the dimmer.
#include <gtest/gtest.h>

#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "shell/TutorialExperiment.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

TEST(MenuPanelsScreen, TheSettingsPanelShowsOverTheMenu) {
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(2);
    shot.Paint();
    shot.Save("main_menu_with_panel_buttons");
    ASSERT_TRUE(UiDriver::Press("Canvas/SetupButton")) << UiDriver::LastFailure();
    app.Step(1);
    shot.Paint();
    shot.Save("setup_panel");
    for (const char* row : {"SoundButton", "CloseButton", "Version"}) {
        SCOPED_TRACE(row);
        const engine::Rect r =
            UiDriver::Find<engine::RectTransform>(std::string("Dialogs/SetupPanel/Panel/") + row)
                ->WorldRect();
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.y + r.height, 960.0f);
    }
    auto* close = UiDriver::Find<engine::Image>("Dialogs/SetupPanel/Panel/CloseButton");
    // Beside the label, near the button's left end: the button's own colour, drawn over the dimmer.
    const engine::Rect rect = close->GetRectTransform()->WorldRect();
    const engine::Color c = close->EffectiveColor();
    const pexla_test::Rgba p =
        shot.AtPixel(static_cast<int>(rect.x + 8), 959 - static_cast<int>(rect.y + rect.height / 2));
    EXPECT_TRUE(
        p.Near(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255), 40));
}

}  // namespace
