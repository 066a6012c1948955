// The introduction: what an account is for, and the button that starts the sign-in.
#include "engine/ui/Button.h"
#include "online/LoginStepHelper.h"
#include "platform/Localization.h"
#include "scenes/login/LoginTemplates.h"

namespace login_templates {

// Builds the introduction panel, whose one button leads to the email step. The button carries a
// helper holding the target step, and a click passes that helper to the manager's SetStep.
void BuildDisclaimerPanel(engine::Object* parent, TavrinLoginMgr& mgr) {
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
    engine::UiNode panel = BuildStepPanel(parent, "Step0_Disclaimer", &title, &description);
    engine::UiNode start = BuildWideButton(
        panel, "BtnSubmit", platform::Localization::Translate("Tavrin/Login/btnSignIn", "Sign in with email"),
        login_layout::kTitleHeight + login_layout::kDescriptionHeight + 80, theme::kAccent);
    auto* helper = start.Add<LoginStepHelper>();
    helper->selectedStep = LoginStep::COLLECT_EMAIL;
    // The listener keeps handles instead of the raw reference, so a click after the manager is
    // gone finds null and does nothing.
    engine::Handle<TavrinLoginMgr> target(&mgr);
    engine::Handle<LoginStepHelper> step(helper);
    start.Get<engine::Button>()->OnClick().Add([target, step] {
        if (TavrinLoginMgr* m = target.Get())
            m->SetStep(step.Get());
    });
    AssignStep(mgr, {LoginStep::DISCLAIMER}, panel.Get(), title, description, start.Get<engine::Button>());
}

}  // namespace login_templates
