// The main menu with its settings button and background, and the settings panel over it, drawn headless:
// the panel's buttons lie inside the screen and over the dimmer; each of the menu's other dialogs drawn
// over the dimmed menu with every text it shows on the screen.
#include <gtest/gtest.h>

#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "shell/TutorialExperiment.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

// Opens the panel through the menu's own button, then checks it twice: by the rectangles of its
// parts and by a pixel of the painted picture.
TEST(MenuPanelsScreen, TheSettingsPanelShowsOverTheMenu) {
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    // Set before the menu scene loads, so the scene finds it from its first frame.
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
        // World rectangles are in screen pixels with y counted from the bottom, so 0 and 960 are
        // the lower and upper edges of the shot.
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.y + r.height, 960.0f);
    }
    auto* close = UiDriver::Find<engine::Image>("Dialogs/SetupPanel/Panel/CloseButton");
    // Beside the label, near the button's left end: the button's own colour, drawn over the dimmer.
    const engine::Rect rect = close->GetRectTransform()->WorldRect();
    const engine::Color c = close->EffectiveColor();
    // AtPixel counts rows from the top, so y is turned over: a point at y = 480 is read from row
    // 479. Eight pixels in from the left keeps the sample clear of the button's edge and its
    // label.
    const pexla_test::Rgba p =
        shot.AtPixel(static_cast<int>(rect.x + 8), 959 - static_cast<int>(rect.y + rect.height / 2));
    // A close match shows the button is painted above the dimmer; under it, its colour would come
    // out darker.
    EXPECT_TRUE(p.Near(c, 40));
}

TEST(MenuPanelsScreen, EachDialogShowsOverTheDimmedMenuWithItsTextsOnTheScreen) {
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(2);
    shot.Paint();
    // Taken near the top left corner before a dialog is opened, as the brightness that each dimmed
    // picture is compared with.
    const pexla_test::Rgba menu = shot.AtPixel(4, 4);
    for (const char* name : {"GameModePanel", "InformationPanel", "LanguagePanel", "DailyPrizePanel",
                             "AvatarPanel", "ConfirmationPanel", "TutorialPromptPanel", "AppUpdatePanel",
                             "ProfilePanel", "WeeklyReportPanel", "SignUpPanel", "ConsentPanel"}) {
        SCOPED_TRACE(name);
        engine::Object* dialog = engine::Object::Find(std::string("Dialogs/") + name, true);
        ASSERT_NE(dialog, nullptr);
        // Switched on directly instead of through the menu, so the test does not depend on the
        // conditions under which each dialog would open.
        dialog->SetActive(true);
        app.Step(40);  // Past its opening.
        shot.Paint();
        shot.Save(std::string("dialog_") + name);
        const pexla_test::Rgba dimmed = shot.AtPixel(4, 4);
        // The three channels together must fall by more than 60: a corner summing to 600 has to
        // drop below 540.
        EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, menu.r + menu.g + menu.b - 60);
        for (const engine::Text* text : dialog->GetComponentsInChildren<engine::Text>()) {
            // Texts that are empty or hidden draw nothing, so their rectangles may lie anywhere.
            if (text->GetText().empty() || !text->GetObject()->ActiveInHierarchy())
                continue;
            const engine::Rect r = text->GetRectTransform()->WorldRect();
            // Half a pixel of slack on each side, so rounding in the layout does not fail a text
            // that ends right at the edge.
            EXPECT_GE(r.x, -0.5f) << text->GetText();
            EXPECT_LE(r.x + r.width, 540.5f) << text->GetText();
            EXPECT_GE(r.y, -0.5f) << text->GetText();
            EXPECT_LE(r.y + r.height, 960.5f) << text->GetText();
        }
        // Closed again and given two frames, so the next dialog is measured over the menu alone
        // and not over two layers of dimming.
        dialog->SetActive(false);
        app.Step(2);
    }
}

}  // namespace
