// The question both maps ask before an unfinished board is given up: which one would be lost, and Yes or No.
#include "core/SFX_Manager.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"

namespace scenes {

namespace {
// Builds a hidden modal dialog under the node it is given and hands back its empty message text.
// The caller writes the question into that text and activates the root to show the dialog. No
// hides the root again by itself, while Yes runs the caller's function and does nothing more, so
// closing the dialog or leaving the scene after Yes is up to that function.
constexpr float kDialogWidth = 900.0f;
constexpr float kDialogHeight = 800.0f;
constexpr float kButtonWidth = 340.0f;
// Applied on each side of the middle, so the space between the buttons is twice this: their
// centres lie at -200 and 200, and with a width of 340 the facing edges are at -30 and 30.
constexpr float kButtonGap = 30.0f;
constexpr float kButtonsBottom = 110.0f;
// Dark: the text marks the level or day at stake in yellow, which a white panel washes out.
constexpr engine::Color kPanel = theme::kInk;
constexpr engine::Color kText = engine::Color::White();
}  // namespace

engine::Text* BuildOverwriteDialog(engine::UiNode& root, std::function<void()> onYes) {
    using Loc = platform::Localization;
    root.Stretch().Image(theme::kDimmer);
    const engine::Handle<engine::Object> dialogRoot(root.Get());
    engine::Text* description = nullptr;
    root.Child("Dialog", [&](engine::UiNode& dialog) {
        dialog.Size(kDialogWidth, kDialogHeight).Image(theme::kPanelSprite, kPanel).Sliced();
        engine::UiNode text = dialog.Child("Description");
        // The text area starts at 30% of 800, or 240, above the buttons, whose top edge is at 110
        // + 80 = 190.
        text.Anchors({0, 0.3f}, {1, 1}).Size(-2 * theme::kMargin, -theme::kMargin);
        text.Text("", theme::kFontBody, kText).NoRaycast();
        description = text.Get<engine::Text>();
        engine::UiNode no = dialog.Child("NoButton");
        no.Anchor({0.5f, 0})
            .At(-kButtonWidth / 2 - kButtonGap, kButtonsBottom)
            .Size(kButtonWidth, theme::kButtonHeight);
        // The handle is checked at click time, because the callback outlives this function and its
        // local nodes.
        no.Image(theme::kButtonSprite, theme::kBarTrack).Sliced().Button([dialogRoot] {
            SFX_Manager::PlayClick();
            if (engine::Object* o = dialogRoot.Get())
                o->SetActive(false);
        });
        no.BackKey();
        no.Child("Label")
            .Stretch()
            .Text(Loc::Translate("Dialog/no", "No"), theme::kFontButton, theme::kInk)
            .NoRaycast();
        engine::UiNode yes = dialog.Child("YesButton");
        yes.Anchor({0.5f, 0})
            .At(kButtonWidth / 2 + kButtonGap, kButtonsBottom)
            .Size(kButtonWidth, theme::kButtonHeight);
        yes.Image(theme::kButtonSprite, theme::kAccent).Sliced().Button(std::move(onYes));
        yes.Child("Label")
            .Stretch()
            .Text(Loc::Translate("Dialog/yes", "Yes"), theme::kFontButton, theme::kAccentText)
            .NoRaycast();
    });
    // Hidden last, once the dialog is complete.
    root.Active(false);
    return description;
}

}  // namespace scenes
