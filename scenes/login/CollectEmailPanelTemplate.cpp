// The address screen (a first address and a new one): the field, the news choice, send and cancel.
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "platform/Localization.h"
#include "scenes/login/LoginTemplates.h"

namespace login_templates {

namespace layout = login_layout;
using platform::Localization;

// Builds one email form that serves two login steps. The input field and the news toggle go to the
// manager as pointers, so its handlers can read them when the send button is clicked. Each element
// is placed at y, which then grows by that element's height and a gap.
void BuildCollectEmailPanel(engine::Object* parent, TavrinLoginMgr& mgr) {
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
    engine::UiNode panel = BuildStepPanel(parent, "Step1_CollectEmail", &title, &description);
    float y = layout::kTitleHeight + 300;
    mgr.step1EmailInputField = BuildInputField(
        panel, "EmailInput", Localization::Translate("Tavrin/Login/emailPlaceholder", "Your email"), y,
        layout::kFieldWidth, layout::kFieldHeight);
    y += layout::kFieldHeight + layout::kRowGap;
    mgr.step1EmailNews = BuildLabelledToggle(
        panel, "EmailNews",
        Localization::Translate("Tavrin/Login/receiveNews", "Send me news and offers by email"), y);
    // 110 is the row height set in BuildLabelledToggle, so the two have to change together.
    y += 110 + layout::kRowGap * 2;
    engine::UiNode submit = BuildWideButton(
        panel, "BtnSubmit", Localization::Translate("Tavrin/Login/btnSend", "Send code"), y, theme::kAccent);
    submit.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::CollectMail_btnSubmit_OnClick));
    y += theme::kButtonHeight + layout::kRowGap;
    engine::UiNode cancel =
        BuildWideButton(panel, "BtnCancel", Localization::Translate("Tavrin/Login/btnCancel", "Cancel"), y,
                        layout::kSecondaryButton);
    cancel.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::Cancel_OnClick));
    // Both steps share one panel, title and description, so a text written for one step also
    // replaces what the other showed.
    AssignStep(mgr, {LoginStep::COLLECT_EMAIL, LoginStep::NEW_EMAIL_COLLECT}, panel.Get(), title, description,
               submit.Get<engine::Button>());
}

}  // namespace login_templates
