// The overlay shown when a tutorial flow is done: a dimmer, a panel and the continue button.
#include "platform/Localization.h"
#include "scenes/tutorial/TutorialTemplates.h"

namespace scenes {

// Assembles the overlay and returns its hidden root together with the continue button. No action
// is attached to that button here, so the caller has to add one through continueButton and
// activate root when the overlay is due. The panel's lambda fills parts by reference while the
// tree is being built.
TutorialCompletedParts BuildTutorialCompleted(engine::UiNode& parent) {
    using L = platform::Localization;
    TutorialCompletedParts parts;
    engine::UiNode root = parent.Child("TutorialCompleted");
    root.Stretch().Image(theme::kDimmer);
    root.Child("Panel", [&](engine::UiNode& panel) {
        panel.Size(theme::kDialogWidth, theme::kDialogHeight * 0.6f)
            .Image(theme::kPanelSprite, theme::kPanel)
            .Sliced();
        panel.Child("Title")
            .Top(theme::kMargin, 160)
            .Text(L::Translate("Tutorial/completedTitle", "Well done!"), theme::kFontHeading, theme::kInk)
            .NoRaycast();
        // The title takes 160 units from the margin down, so starting at the margin plus 180
        // leaves 20 units between the two texts.
        panel.Child("Body")
            .Top(theme::kMargin + 180, 120)
            .Text(L::Translate("Tutorial/completed", "You're ready to play"), theme::kFontBody,
                  theme::kInkSoft)
            .NoRaycast();
        engine::UiNode button = panel.Child("ContinueButton");
        // With the pivot on the bottom edge, the offset is the gap below the button itself, with
        // no half height to add.
        button.Anchor({0.5f, 0.0f})
            .Pivot({0.5f, 0.0f})
            .At(0, theme::kMargin)
            .Size(theme::kWideButtonWidth * 0.8f, theme::kButtonHeight)
            .Image(theme::kButtonSprite, theme::kAccent)
            .Sliced()
            .Button();
        button.Child("Label")
            .Stretch()
            .Text(L::Translate("Tutorial/continue", "Continue"), theme::kFontButton, theme::kAccentText)
            .NoRaycast();
        parts.continueButton = button.Get<engine::Button>();
    });
    root.Active(false);
    parts.root = root.Get();
    return parts;
}

}  // namespace scenes
