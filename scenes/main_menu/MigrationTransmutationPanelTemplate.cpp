// The transmutation dialog: coins flying into the gem over a fill bar; starts hidden.
#include "platform/Localization.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/MigrationPanelParts.h"
#include "shell/MainScene.h"
#include "shell/MigrationTransmutationPanel.h"

namespace scenes {

namespace {
// Fills the shared migration dialog with two plain coloured squares, a coin on the left and a gem
// on the right. Build makes the modal, animator, bar, confetti and continue button; their pointers
// and the two pictures go into the controller's fields. The root is hidden and then handed to the
// menu as well as to the caller.
constexpr engine::Color kCoin{0.95f, 0.75f, 0.20f};
constexpr engine::Color kGem{0.35f, 0.75f, 0.95f};
}  // namespace

engine::Object* BuildMigrationTransmutationPanel(engine::UiNode& parent, MainScene& menu) {
    using L = platform::Localization;
    migration::Parts parts =
        migration::Build(parent, "MigrationTransmutationPanel",
                         L::Translate("Dialog/Migration/transmutationTitle", "Transmutation"),
                         L::Translate("Dialog/continue", "Continue"));
    auto* panelComponent = parts.root.Add<MigrationTransmutationPanel>();
    panelComponent->panelAnimator = parts.animator;
    panelComponent->imageFillerSlider = parts.bar;
    panelComponent->confetti = parts.confetti;
    panelComponent->btnContinue = parts.continueButton;
    // Negative because the pictures hang from the panel's top edge and y grows upwards. The sum is
    // the bottom edge of row 0, so both squares straddle it and share one height.
    const float rowCentre = -(panel::RowTop(0) + panel::kRowHeight);
    // A third of the dialog's width left of centre; the gem mirrors it, leaving two thirds between
    // their centres.
    panelComponent->coinIcon = parts.box.Child("Coin")
                                   .Anchor({0.5f, 1.0f})
                                   .At(-theme::kDialogWidth / 3, rowCentre)
                                   .Size(theme::kIconSize, theme::kIconSize)
                                   .Image(kCoin)
                                   .NoRaycast()
                                   .Get<engine::Image>();
    panelComponent->destinationGemImage = parts.box.Child("Gem")
                                              .Anchor({0.5f, 1.0f})
                                              .At(theme::kDialogWidth / 3, rowCentre)
                                              .Size(theme::kIconSize, theme::kIconSize)
                                              .Image(kGem)
                                              .NoRaycast()
                                              .Get<engine::Image>();
    parts.root.Active(false);
    menu.migrationTransmutationPanel = parts.root.Get();
    return parts.root.Get();
}

}  // namespace scenes
