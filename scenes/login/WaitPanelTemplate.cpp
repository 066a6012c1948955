// The wait while the server is asked (a code mailed, an address checked, a link or a deletion); the link
// in progress shows here too.
#include "engine/ui/Button.h"
#include "platform/Localization.h"
#include "scenes/login/LoginTemplates.h"

namespace login_templates {

void BuildWaitPanel(engine::Object* parent, TavrinLoginMgr& mgr) {
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
    engine::UiNode panel = BuildStepPanel(parent, "Step2_Wait", &title, &description);
    panel.Child("Spinner")
        .Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 0.5f})
        .At(0, -(login_layout::kTitleHeight + login_layout::kDescriptionHeight + 120))
        .Size(login_layout::kIconSize, login_layout::kIconSize)
        .Image("Sprites/General/loading", theme::kAccent)
        .PreserveAspect()
        .NoRaycast();
    AssignStep(mgr,
               {LoginStep::SENDING_EMAIL, LoginStep::VERIFY_ACCOUNT, LoginStep::CHANGE_EMAIL_SENDING_EMAIL,
                LoginStep::NEW_EMAIL_VERIFY_ACCOUNT, LoginStep::NEW_EMAIL_SENDING_EMAIL, LoginStep::DELETING},
               panel.Get(), title, description, nullptr);
}

}  // namespace login_templates
