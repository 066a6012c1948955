// The deletion: a sum of two small numbers the player answers on a slider before the button works.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "scenes/login/LoginTemplates.h"

namespace login_templates {

namespace layout = login_layout;
using platform::Localization;

// Builds the deletion panel: an empty text for the sum, a slider for the answer, and the delete
// and cancel buttons. Moving the slider calls the manager, and the delete button has its own
// handler there. Nothing here sets the sum or checks the answer; the manager gets the text and the
// slider for that.
void BuildDeleteAccountPanel(engine::Object* parent, TavrinLoginMgr& mgr) {
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
    engine::UiNode panel = BuildStepPanel(parent, "Step14_DeleteAccount", &title, &description);
    float y = layout::kTitleHeight + layout::kDescriptionHeight;
    engine::UiNode sum = panel.Child("OperationText");
    sum.Top(y, 120).Text("", theme::kFontTitle, theme::kInk).NoRaycast();
    // The sum is kept under step13OperationText and the slider under step14OperationSlider, though
    // both belong to this one panel.
    mgr.step13OperationText = sum.Get<engine::Text>();
    y += 120 + layout::kRowGap;
    engine::UiNode track = panel.Child("OperationSlider");
    track.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -y)
        .Size(theme::kBarWidth, 90)
        .Image(theme::kButtonSprite, theme::kBarTrack)
        .Sliced();
    // Fill and handle let touches through, so the track beneath, which holds the slider, receives
    // the drag.
    engine::UiNode fill = track.Child("Fill");
    fill.Stretch().Image(theme::kButtonSprite, theme::kAccent).Sliced().NoRaycast();
    engine::UiNode handle = track.Child("Handle");
    handle.Size(90, 90).Image("Sprites/General/knob", engine::Color::White()).PreserveAspect().NoRaycast();
    auto* slider = track.Add<engine::Slider>();
    slider->SetFillRect(fill.Rect());
    slider->SetHandleRect(handle.Rect());
    // Whole steps from 0 to 10 give eleven possible answers, so a sum above 10 could not be
    // entered.
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // Added after the range is set, so those setters cannot reach the handler. The handle is
    // checked on each change, and a manager that is gone is skipped.
    slider->OnValueChanged().Add([target = engine::Handle<TavrinLoginMgr>(&mgr)](float) {
        if (TavrinLoginMgr* m = target.Get())
            m->Slider_OnValueChange();
    });
    mgr.step14OperationSlider = slider;
    y += 90 + layout::kRowGap * 2;
    engine::UiNode submit = BuildWideButton(
        panel, "BtnSubmit", Localization::Translate("Tavrin/Login/btnDelete", "Delete my account"), y,
        layout::kDangerButton);
    submit.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::DeleteAccount_btnSubmit_OnClick));
    y += theme::kButtonHeight + layout::kRowGap;
    engine::UiNode cancel =
        BuildWideButton(panel, "BtnCancel", Localization::Translate("Tavrin/Login/btnCancel", "Cancel"), y,
                        layout::kSecondaryButton);
    cancel.Get<engine::Button>()->OnClick().Add(Call(mgr, &TavrinLoginMgr::Cancel_OnClick));
    AssignStep(mgr, {LoginStep::DELETE_ACCOUNT}, panel.Get(), title, description,
               submit.Get<engine::Button>());
}

}  // namespace login_templates
