// The information panel: share, contact, privacy policy, terms and privacy options; starts hidden.
#include "platform/Localization.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "shell/InformationPanel.h"

namespace scenes {

// Builds the information dialog hidden and returns its root. A modal supplies the frame and title,
// and the buttons in it are bound to InformationPanel's methods, except close, which hides the
// root directly and also answers the back key.
engine::Object* BuildInformationPanel(engine::UiNode& parent) {
    using L = platform::Localization;
    // Rows are placed by number, not by a layout group, so the height for rows 0 to 5 is fixed
    // here. Another button needs a higher number here and a new row for close.
    engine::UiNode root = panel::Modal(parent, "InformationPanel", panel::RowTop(6) + theme::kMargin,
                                       L::Translate("Dialog/Info/title", "Information"));
    auto* info = root.Add<InformationPanel>();
    engine::UiNode box(*root.Get()->FindChild("Panel"));
    panel::Button(box, "ShareButton", 0, L::Translate("Dialog/Info/share", "Share"),
                  panel::Call(info, &InformationPanel::Share_OnClick));
    panel::Button(box, "ContactButton", 1, L::Translate("Dialog/Info/contactUs", "Contact us"),
                  panel::Call(info, &InformationPanel::ContactUs_OnClick));
    panel::Button(box, "PrivacyPolicyButton", 2, L::Translate("Dialog/Info/privacyPolicy", "Privacy policy"),
                  panel::Call(info, &InformationPanel::PrivacyPolicy_OnClick));
    panel::Button(box, "TermsButton", 3, L::Translate("Dialog/Info/terms", "Terms of use"),
                  panel::Call(info, &InformationPanel::Terms_OnClick));
    // This button's object is also handed to the controller, so that it can be reached separately
    // from the others.
    info->consentOptions = panel::Button(box, "ConsentOptionsButton", 4,
                                         L::Translate("Dialog/Info/privacyOptions", "Privacy options"),
                                         panel::Call(info, &InformationPanel::ConsentOptions_OnClick))
                               .Get();
    panel::Button(box, "CloseButton", 5, L::Translate("Dialog/close", "Close"), panel::Hide(root.Get()))
        .BackKey();
    root.Active(false);
    return root.Get();
}

}  // namespace scenes
