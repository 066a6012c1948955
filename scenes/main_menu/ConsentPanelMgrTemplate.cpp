// The app's own consent panel: why it is shown, and the two answers (consent again, or confirm the
// refusal, which removes the game account from this device). Starts hidden; an answer hides it.
#include "ads/ConsentPanelMgr.h"
#include "platform/Localization.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"

namespace scenes {

ConsentPanelMgr* BuildConsentPanel(engine::UiNode& parent) {
    using L = platform::Localization;
    engine::UiNode root = panel::Modal(parent, "ConsentPanel", panel::RowTop(5) + theme::kMargin,
                                       L::Translate("Dialog/Consent/title", "Your privacy"));
    ConsentPanelMgr* consent = root.Add<ConsentPanelMgr>();
    const engine::Handle<ConsentPanelMgr> handle(consent);
    engine::UiNode box(*root.Get()->FindChild("Panel"));
    panel::Line(
        box, "Body", 0,
        L::Translate("Dialog/Consent/body", "Personalised ads keep the game free and your account linked."));
    panel::Line(
        box, "Warning", 1,
        L::Translate("Dialog/Consent/warning", "Without them, your account is removed from this device."));
    panel::Button(box, "ConsentButton", 3, L::Translate("Dialog/Consent/consent", "Choose again"), [handle] {
        if (ConsentPanelMgr* c = handle.Get())
            c->Consent_OnClick();
    });
    panel::Button(box, "DoNotConsentButton", 4, L::Translate("Dialog/Consent/doNotConsent", "Do not consent"),
                  [handle] {
                      if (ConsentPanelMgr* c = handle.Get())
                          c->DoNotConsent_OnClick();
                  });
    root.Active(false);
    return consent;
}

}  // namespace scenes
