// A plain modal dialog: a dimmer over the screen, a panel with a title, a body and one button.
#include <utility>

#include "engine/Handle.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"

namespace scenes {

// Builds the whole dialog under parent, wires its one button and returns pointers to the root and
// the three texts, so a caller can change the wording later. The root fills its parent and starts
// hidden; the caller shows it through parts.root. A press runs onButton and then hides the dialog
// without destroying it, so one build can be shown again.
DialogParts BuildDialogPanel(engine::UiNode& parent, const std::string& name, const std::string& title,
                             const std::string& body, const std::string& buttonLabel,
                             std::function<void()> onButton) {
    DialogParts parts;
    engine::UiNode root = parent.Child(name);
    root.Stretch().Image(theme::kDimmer);  // Catches presses meant for the menu below.
    parts.root = root.Get();
    engine::Handle<engine::Object> self(parts.root);
    root.Child("Panel", [&](engine::UiNode& panel) {
        panel.Size(theme::kDialogWidth, theme::kDialogHeight)
            .Image(theme::kPanelSprite, theme::kPanel)
            .Sliced();
        parts.title = panel.Child("Title")
                          .Top(theme::kMargin, 160)
                          .Text(title, theme::kFontHeading, theme::kInk)
                          .NoRaycast()
                          .Get<engine::Text>();
        parts.body = panel.Child("Body")
                         .Stretch(theme::kMargin * 2)
                         .Text(body, theme::kFontBody, theme::kInkSoft)
                         .NoRaycast()
                         .Get<engine::Text>();
        panel.Child("Button", [&](engine::UiNode& button) {
            button.Anchor({0.5f, 0.0f})
                .At(0, theme::kMargin + theme::kButtonHeight / 2)
                .Size(theme::kWideButtonWidth * 0.8f, theme::kButtonHeight)
                .Image(theme::kButtonSprite, theme::kAccent)
                .Sliced()
                .Button([self, action = std::move(onButton)] {
                    // Calling an empty std::function would throw, so a dialog built without an
                    // action just closes. The hide comes last: an action that shows this same
                    // dialog again still ends with it hidden.
                    if (action)
                        action();
                    // Looked up only after the action has run, since the action may have destroyed
                    // the dialog.
                    if (engine::Object* dialog = self.Get())
                        dialog->SetActive(false);
                });
            button.Child("Label")
                .Stretch()
                .Text(buttonLabel, theme::kFontButton, theme::kAccentText)
                .NoRaycast();
            parts.buttonLabel = button.Get()->FindChild("Label")->GetComponent<engine::Text>();
        });
    });
    root.Active(false);
    return parts;
}

}  // namespace scenes
