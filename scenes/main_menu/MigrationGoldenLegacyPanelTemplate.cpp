// The golden-legacy dialog: the old coin value counting up over a fill bar; starts hidden.
#include "platform/Localization.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/MigrationPanelParts.h"
#include "shell/MainScene.h"
#include "shell/MigrationGoldenLegacyPanel.h"

namespace scenes {

// Wraps the shared migration dialog around a controller: Build supplies the modal, animator, bar,
// confetti and continue button, whose pointers go into the controller's fields, and the count text
// is added here. The finished root is hidden, then stored in the menu, so menu and caller hold the
// same object.
engine::Object* BuildMigrationGoldenLegacyPanel(engine::UiNode& parent, MainScene& menu) {
    using L = platform::Localization;
    migration::Parts parts =
        migration::Build(parent, "MigrationGoldenLegacyPanel",
                         L::Translate("Dialog/Migration/goldenLegacyTitle", "Golden legacy"),
                         L::Translate("Dialog/continue", "Continue"));
    auto* panelComponent = parts.root.Add<MigrationGoldenLegacyPanel>();
    panelComponent->panelAnimator = parts.animator;
    panelComponent->imageFillerSlider = parts.bar;
    panelComponent->confetti = parts.confetti;
    panelComponent->btnContinue = parts.continueButton;
    panelComponent->fillDurationSeconds = 2.0f;
    // Centred on the bottom edge of row 0 and two rows high, so it runs from RowTop(0) to
    // RowTop(0) + 2 * kRowHeight and ends above row 2, where Build centres the bar.
    panelComponent->coinValueText = parts.box.Child("CoinValue")
                                        .Anchor({0.5f, 1.0f})
                                        .At(0, -(panel::RowTop(0) + panel::kRowHeight))
                                        .Size(theme::kWideButtonWidth, panel::kRowHeight * 2)
                                        .Text("0", theme::kFontTitle, theme::kInk)
                                        .NoRaycast()
                                        .Get<engine::Text>();
    parts.root.Active(false);
    menu.migrationGoldenLegacyPanel = parts.root.Get();
    return parts.root.Get();
}

}  // namespace scenes
