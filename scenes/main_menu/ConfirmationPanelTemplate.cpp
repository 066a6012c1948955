// The yes/no confirmation dialog; starts hidden. The answer hides it.
#include "platform/Localization.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "shell/ConfirmationPanel.h"

namespace scenes {

// Builds a modal dialog whose two buttons share one callback factory, differing only in the bool
// they pass on. A press first reports the answer to the ConfirmationPanel component and then hides
// the whole dialog. The returned root is what a caller activates to ask the question.
engine::Object* BuildConfirmationPanel(engine::UiNode& parent) {
    using L = platform::Localization;
    engine::UiNode root = panel::Modal(parent, "ConfirmationPanel", panel::RowTop(3) + theme::kMargin,
                                       L::Translate("Dialog/Confirmation/title", "Are you sure?"));
    const engine::Handle<ConfirmationPanel> confirmation(root.Add<ConfirmationPanel>());
    const engine::Handle<engine::Object> self(root.Get());
    // Both handles are captured by value and looked up at press time, each with its own null
    // check, so a missing component does not keep the dialog from closing.
    const auto answer = [confirmation, self](bool result) {
        return [confirmation, self, result] {
            if (ConfirmationPanel* c = confirmation.Get())
                c->Button_OnClick(result);
            if (engine::Object* o = self.Get())
                o->SetActive(false);
        };
    };
    // The buttons go inside the child named "Panel", which Modal must have created under that
    // exact name, since the result is dereferenced at once.
    engine::UiNode box(*root.Get()->FindChild("Panel"));
    panel::Button(box, "YesButton", 0, L::Translate("Dialog/yes", "Yes"), answer(true));
    panel::Button(box, "NoButton", 1, L::Translate("Dialog/no", "No"), answer(false))
        .BackKey();  // Back answers no.
    root.Active(false);
    return root.Get();
}

}  // namespace scenes
