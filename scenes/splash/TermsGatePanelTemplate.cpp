// The terms gate panel of the splash: what accepting means, and the one button that accepts.
#include <utility>

#include "platform/Localization.h"
#include "scenes/common/Theme.h"
#include "scenes/splash/SplashTemplates.h"

namespace scenes {

// Builds a dimmed, stretched layer with a dialog on it and hands its root back hidden, so the
// caller decides when to show it. The nested lambdas borrow onAccept by reference and the button
// takes it over by move, so it must not be used again after that. Nothing here hides the panel
// after a tap; that is left to onAccept or the caller.
engine::Object* BuildTermsGatePanel(engine::UiNode& parent, std::function<void()> onAccept) {
    engine::UiNode root = parent.Child("TermsGatePanel");
    root.Stretch().Image(theme::kDimmer);
    root.Child("Panel", [&](engine::UiNode& panel) {
        panel.Size(theme::kDialogWidth, theme::kDialogHeight)
            .Image(theme::kPanelSprite, theme::kPanel)
            .Sliced();
        panel.Child("Title")
            .Top(theme::kMargin, 160)
            .Text(platform::Localization::Translate("Splash/terms/title", "Terms of use"),
                  theme::kFontHeading, theme::kInk)
            .NoRaycast();
        panel.Child("Body")
            .Stretch(theme::kMargin * 2)
            .Text(platform::Localization::Translate(
                      "Splash/terms/body", "To play, please accept the terms of use and the privacy policy."),
                  theme::kFontBody, theme::kInkSoft)
            .NoRaycast();
        panel.Child("AcceptButton", [&](engine::UiNode& button) {
            // The offset is half a button height more than the margin, which leaves a gap of
            // kMargin below the button when its pivot is its centre.
            button.Anchor({0.5f, 0.0f})
                .At(0, theme::kMargin + theme::kButtonHeight / 2)
                .Size(theme::kWideButtonWidth * 0.8f, theme::kButtonHeight)
                .Image(theme::kButtonSprite, theme::kAccent)
                .Sliced()
                .Button(std::move(onAccept));
            // The label covers the whole button, so it has to let touches through to it.
            button.Child("Label")
                .Stretch()
                .Text(platform::Localization::Translate("Splash/terms/accept", "Accept"), theme::kFontButton,
                      theme::kAccentText)
                .NoRaycast();
        });
    });
    root.Active(false);
    return root.Get();
}

}  // namespace scenes
