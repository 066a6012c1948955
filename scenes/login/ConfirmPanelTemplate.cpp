// The confirmation (new account, load, link): the avatar, the nickname with its generator, confirm and
// cancel.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "scenes/login/LoginTemplates.h"

namespace login_templates {

namespace layout = login_layout;
using platform::Localization;

// Builds the confirmation panel: an avatar with an edit badge, a nickname group, then confirm and
// cancel. The manager receives the avatar, the badge, the group, its text and its placeholder
// separately, so it can change each one without searching the tree. The panel is registered for a
// single step, and what differs between uses of that step is left to the manager.
void BuildConfirmPanel(engine::Object* parent, TavrinLoginMgr& mgr) {
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
    engine::UiNode panel = BuildStepPanel(parent, "Step5_Confirm", &title, &description);
    float y = layout::kTitleHeight + 240;
    engine::UiNode avatar = panel.Child("Avatar");
    avatar.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -y)
        .Size(220, 220)
        .Image("Sprites/avatar/avatar01", engine::Color::White())
        .PreserveAspect()
        .NoRaycast();
    // Its centre sits on the avatar's lower right corner, so the 80 by 80 badge reaches 40 beyond
    // the avatar on both sides. Like the avatar it takes no touches of its own.
    engine::UiNode edit = avatar.Child("BtnEdit");
    edit.Anchor({1.0f, 0.0f})
        .Pivot({0.5f, 0.5f})
        .Size(80, 80)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .NoRaycast();
    edit.Child("Icon")
        .Stretch(16)
        .Image("Sprites/General/edit", engine::Color::White())
        .PreserveAspect()
        .NoRaycast();
    mgr.step5Avatar = avatar.Get();
    mgr.step5AvatarBtnEdit = edit.Get();
    y += 220 + layout::kRowGap;
    // The group reserves 300, the same figure added to y below. The field height, the gap of 20
    // and the button height have to fit in it, or the generator would run into the confirm button.
    engine::UiNode nickname = panel.Child("Nickname");
    nickname.Anchor({0.5f, 1.0f}).Pivot({0.5f, 1.0f}).At(0, -y).Size(layout::kFieldWidth, 300);
    nickname.Child("Box")
        .Top(0, layout::kFieldHeight)
        .Image(theme::kButtonSprite, layout::kFieldColour)
        .Sliced()
        .NoRaycast();
    engine::UiNode text = nickname.Child("NicknameText");
    text.Top(0, layout::kFieldHeight).Text("", theme::kFontHeading, theme::kInk).NoRaycast();
    // Shares the rectangle of the nickname text, so the two would overlap if both showed words.
    engine::UiNode placeholder = nickname.Child("Placeholder");
    placeholder.Top(0, layout::kFieldHeight)
        .Text(Localization::Translate("Tavrin/Login/nicknamePlaceholder", "Your nickname"), theme::kFontBody,
              theme::kInkSoft)
        .NoRaycast();
    engine::UiNode generate = BuildWideButton(
        nickname, "BtnGenerate", Localization::Translate("Tavrin/Login/btnGenerate", "Generate nickname"),
        layout::kFieldHeight + 20, layout::kSecondaryButton);
    // The same handler serves the generator on the nickname change panel, so it has to work for
    // both screens.
    generate.Get<engine::Button>()->OnClick().Add(
        Call(mgr, &TavrinLoginMgr::ChangeNickname_btnGenerate_OnClick));
    // Hiding this object hides the box, both texts and the generator together.
    mgr.step5Nickname = nickname.Get();
    mgr.step5NicknameText = text.Get<engine::Text>();
    mgr.step5NicknamePlaceholder = placeholder.Get();
    y += 300 + layout::kRowGap * 2;
    engine::UiNode submit = BuildWideButton(
        panel, "BtnSubmit", Localization::Translate("Tavrin/Login/btnConfirm", "Confirm"), y, theme::kAccent);
    submit.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::Confirm_btnSubmit_OnClick));
    y += theme::kButtonHeight + layout::kRowGap;
    engine::UiNode cancel =
        BuildWideButton(panel, "BtnCancel", Localization::Translate("Tavrin/Login/btnCancel", "Cancel"), y,
                        layout::kSecondaryButton);
    cancel.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::Cancel_OnClick));
    AssignStep(mgr, {LoginStep::CONFIRM}, panel.Get(), title, description, submit.Get<engine::Button>());
}

}  // namespace login_templates
