// The nickname change: the current nickname, the generator, save and cancel.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "scenes/login/LoginTemplates.h"

namespace login_templates {

namespace layout = login_layout;
using platform::Localization;

// Builds the nickname panel, inactive at first, from the shared pieces and wires it to the
// manager. A running offset y, measured down from the panel's top, places the name box, then the
// generator, save and cancel buttons. Clicks go to the manager's handlers, and the nickname Text
// is handed over empty for the manager to fill. AssignStep comes last because it needs the
// finished panel and its save button.
void BuildChangeNicknamePanel(engine::Object* parent, TavrinLoginMgr& mgr) {
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
    engine::UiNode panel = BuildStepPanel(parent, "Step13_ChangeNickname", &title, &description);
    // The description starts 20 below the title, so 300 leaves it 280 before the box begins.
    float y = layout::kTitleHeight + 300;
    engine::UiNode box = panel.Child("Box");
    box.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -y)
        .Size(layout::kFieldWidth, layout::kFieldHeight)
        .Image(theme::kButtonSprite, layout::kFieldColour)
        .Sliced()
        .NoRaycast();
    engine::UiNode text = box.Child("NicknameText");
    text.Stretch().Text("", theme::kFontHeading, theme::kInk).NoRaycast();
    // Without rich text, tags inside the nickname string would be drawn as plain characters.
    text.Get<engine::Text>()->SetSupportRichText(true);
    mgr.step13NicknameText = text.Get<engine::Text>();
    y += layout::kFieldHeight + 20;
    engine::UiNode generate = BuildWideButton(
        panel, "BtnGenerate", Localization::Translate("Tavrin/Login/btnGenerate", "Generate nickname"), y,
        layout::kSecondaryButton);
    generate.Get<engine::Button>()->OnClick().Add(
        Call(mgr, &TavrinLoginMgr::ChangeNickname_btnGenerate_OnClick));
    y += theme::kButtonHeight + layout::kRowGap * 2;
    engine::UiNode submit = BuildWideButton(
        panel, "BtnSubmit", Localization::Translate("Tavrin/Login/btnSave", "Save"), y, theme::kAccent);
    submit.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::ChangeNickname_btnSubmit_OnClick));
    y += theme::kButtonHeight + layout::kRowGap;
    engine::UiNode cancel =
        BuildWideButton(panel, "BtnCancel", Localization::Translate("Tavrin/Login/btnCancel", "Cancel"), y,
                        layout::kSecondaryButton);
    cancel.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::Cancel_OnClick));
    AssignStep(mgr, {LoginStep::CHANGE_NICKNAME}, panel.Get(), title, description,
               submit.Get<engine::Button>());
}

}  // namespace login_templates
