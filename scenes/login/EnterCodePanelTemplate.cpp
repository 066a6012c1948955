// The code screen (sign-in, address change, new address): six one-digit fields on a row whose touch
// reopens the phone's number pad, submit and cancel.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "platform/Localization.h"
#include "scenes/login/LoginTemplates.h"

namespace login_templates {

namespace layout = login_layout;
using platform::Localization;

// Builds the code panel shared by three login steps. A centred row holds one single-character
// field per code position, and each change reports its position to the manager for validation. The
// row is a button as well, and the manager gets both that button and the fields. Submit and cancel
// follow below, and all three steps are registered with the same objects.
void BuildEnterCodePanel(engine::Object* parent, TavrinLoginMgr& mgr) {
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
    engine::UiNode panel = BuildStepPanel(parent, "Step3_EnterCode", &title, &description);
    float y = layout::kTitleHeight + layout::kDescriptionHeight + 40;
    constexpr int kFields = TavrinLoginMgr::CODE_LENGTH;
    // There is one gap fewer than there are fields: six fields take 6 sizes and 5 gaps.
    const float rowWidth = kFields * layout::kCodeFieldSize + (kFields - 1) * layout::kCodeFieldGap;
    engine::UiNode row = panel.Child("CodeRow");
    row.Anchor({0.5f, 1.0f}).Pivot({0.5f, 1.0f}).At(0, -y).Size(rowWidth, layout::kCodeFieldSize);
    // The row's own catcher: in number-pad mode the fields take no touches, the row reopens the pad.
    row.Image(engine::Color{1, 1, 1, 0}).Button(Call(mgr, &TavrinLoginMgr::ReopenMobileCodeKeyboard_OnClick));
    mgr.step3CodeRowButton = row.Get<engine::Button>();
    engine::Handle<TavrinLoginMgr> target(&mgr);
    for (int i = 0; i < kFields; ++i) {
        engine::UiNode cell = row.Child("CodeCell" + std::to_string(i + 1));
        // Cells are laid out from the row's left edge. With six, the last starts at 5 sizes and 5
        // gaps, and its field ends exactly at the row width.
        cell.Anchor({0.0f, 0.5f})
            .Pivot({0.0f, 0.5f})
            .At(i * (layout::kCodeFieldSize + layout::kCodeFieldGap), 0);
        engine::InputField* field =
            BuildInputField(cell, "Code", "", 0, layout::kCodeFieldSize, layout::kCodeFieldSize);
        // BuildInputField anchors to the top centre of its parent. The cell was given no size, so
        // the field is pinned to the cell's left edge instead, which keeps the spacing right
        // whatever the cell's width.
        field->GetObject()->GetComponent<engine::RectTransform>()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        field->GetObject()->GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
        field->GetObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});
        field->SetContentType(engine::InputField::ContentType::IntegerNumber);
        field->SetCharacterLimit(1);
        field->TextComponent()->SetFontSize(theme::kFontHeading);
        // The index is captured by value, so each listener keeps its own position after the loop
        // moves on. The new text is ignored, as ValidateInputField receives only the index.
        field->OnValueChanged().Add([target, i](const std::string&) {
            if (TavrinLoginMgr* m = target.Get())
                m->ValidateInputField(i);
        });
        // The slot matches the index sent to ValidateInputField, so both have to keep the same
        // order.
        mgr.step3CodeInputFields[static_cast<std::size_t>(i)] = field;
    }
    y += layout::kCodeFieldSize + layout::kRowGap * 2;
    engine::UiNode submit = BuildWideButton(
        panel, "BtnSubmit", Localization::Translate("Tavrin/Login/btnVerify", "Verify"), y, theme::kAccent);
    submit.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::EnterCode_btnSubmit_OnClick));
    y += theme::kButtonHeight + layout::kRowGap;
    engine::UiNode cancel =
        BuildWideButton(panel, "BtnCancel", Localization::Translate("Tavrin/Login/btnCancel", "Cancel"), y,
                        layout::kSecondaryButton);
    cancel.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::Cancel_OnClick));
    AssignStep(mgr,
               {LoginStep::ENTER_CODE, LoginStep::CHANGE_EMAIL_ENTER_CODE, LoginStep::NEW_EMAIL_ENTER_CODE},
               panel.Get(), title, description, submit.Get<engine::Button>());
    // The three code steps show their own titles on the one screen.
    mgr.stepsTitles[static_cast<std::size_t>(LoginStep::CHANGE_EMAIL_ENTER_CODE)] = title;
    mgr.stepsTitles[static_cast<std::size_t>(LoginStep::NEW_EMAIL_ENTER_CODE)] = title;
}

}  // namespace login_templates
