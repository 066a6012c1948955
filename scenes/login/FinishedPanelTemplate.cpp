// The signed-in account: nickname, address and news choice, with the ways to change them, log out or
// delete the account.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "online/LoginStepHelper.h"
#include "platform/Localization.h"
#include "scenes/login/LoginTemplates.h"

namespace login_templates {

namespace layout = login_layout;
using platform::Localization;

namespace {

// Builds the account panel, where the player sees the nickname and address and chooses what to
// change. Buttons that lead to a fixed step are made by StepButton, which attaches a helper
// holding the step and passes it to the manager's SetStep on a click. Changing the address and
// logging out call their own manager handlers instead. The texts and the news toggle are handed to
// the manager, which has to fill them, since they start empty or unset.
engine::UiNode StepButton(engine::UiNode& panel, TavrinLoginMgr& mgr, const std::string& name,
                          const std::string& label, float y, LoginStep step, engine::Color colour) {
    engine::UiNode button = BuildWideButton(panel, name, label, y, colour);
    auto* helper = button.Add<LoginStepHelper>();
    helper->selectedStep = step;
    engine::Handle<TavrinLoginMgr> target(&mgr);
    engine::Handle<LoginStepHelper> chosen(helper);
    button.Get<engine::Button>()->OnClick().Add([target, chosen] {
        if (TavrinLoginMgr* m = target.Get())
            m->SetStep(chosen.Get());
    });
    return button;
}

}  // namespace

// Works downwards with y, adding each element's height and usually a gap before the next is
// placed. The heights 110, 80 and 110 are repeated by hand, so a resized row needs its step of y
// changed too.
void BuildFinishedPanel(engine::Object* parent, TavrinLoginMgr& mgr) {
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
    engine::UiNode panel = BuildStepPanel(parent, "Step6_Finished", &title, &description);
    float y = layout::kTitleHeight + 60;
    engine::UiNode nickname = panel.Child("NicknameText");
    nickname.Top(y, 110).Text("", theme::kFontHeading, theme::kInk).NoRaycast();
    nickname.Get<engine::Text>()->SetSupportRichText(true);
    mgr.step6NicknameText = nickname.Get<engine::Text>();
    y += 110;
    engine::UiNode email = panel.Child("EmailText");
    email.Top(y, 80).Text("", theme::kFontBody, theme::kInkSoft).NoRaycast();
    email.Get<engine::Text>()->SetSupportRichText(true);
    // For a row stretched across the panel, a width delta of minus two margins leaves one margin
    // free on each side; a margin of 40 would make it 80 narrower. The call replaces the whole
    // delta, so the height of 80 is given again.
    email.Rect()->SetSizeDelta({-2 * theme::kMargin, 80});
    email.Get<engine::Text>()->SetResizeTextForBestFit(true);  // A long address shrinks to the margins.
    // The address may shrink to half the body size but never grows past it.
    email.Get<engine::Text>()->SetBestFitRange(theme::kFontBody / 2, theme::kFontBody);
    mgr.step6EmailText = email.Get<engine::Text>();
    y += 80 + layout::kRowGap;
    engine::Toggle* news = BuildLabelledToggle(
        panel, "EmailNews",
        Localization::Translate("Tavrin/Login/receiveNews", "Send me news and offers by email"), y);
    // This toggle reports each change at once, unlike the one on the email form, which gets no
    // listener and is only stored.
    news->OnValueChanged().Add([target = engine::Handle<TavrinLoginMgr>(&mgr)](bool) {
        if (TavrinLoginMgr* m = target.Get())
            m->ReceiveNewsToggle_OnChange();
    });
    mgr.step6EmailNews = news;
    y += 110 + layout::kRowGap * 2;
    StepButton(panel, mgr, "BtnChangeNickname",
               Localization::Translate("Tavrin/Login/btnChangeNickname", "Change nickname"), y,
               LoginStep::CHANGE_NICKNAME, theme::kAccent);
    y += theme::kButtonHeight + layout::kRowGap;
    engine::UiNode changeEmail = BuildWideButton(
        panel, "BtnChangeEmail", Localization::Translate("Tavrin/Login/btnChangeEmail", "Change email"), y,
        theme::kAccent);
    // No step is fixed here: the manager's handler decides what follows, so StepButton does not
    // fit.
    changeEmail.Get<engine::Button>()->OnClick().Add(
        Call(mgr, &TavrinLoginMgr::Finished_btnChangeEmail_OnClick));
    y += theme::kButtonHeight + layout::kRowGap;
    engine::UiNode logout =
        BuildWideButton(panel, "BtnLogout", Localization::Translate("Tavrin/Login/btnLogout", "Log out"), y,
                        layout::kSecondaryButton);
    logout.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::Finished_btnLogout_OnClick));
    y += theme::kButtonHeight + layout::kRowGap;
    // This click only asks for the deletion step; the button that confirms the deletion is on that
    // step's own panel.
    StepButton(panel, mgr, "BtnDeleteAccount",
               Localization::Translate("Tavrin/Login/btnDeleteAccount", "Delete account"), y,
               LoginStep::DELETE_ACCOUNT, layout::kDangerButton);
    // Its own button stands as the screen's submit, so leaving from here stays here.
    AssignStep(mgr, {LoginStep::FINISHED}, panel.Get(), title, description,
               changeEmail.Get<engine::Button>());
}

}  // namespace login_templates
