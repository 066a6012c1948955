// The event's admittance panel: the event's name and dates, the ticket message and one button (Claim or
// Close); closes through its closing animation.
#include "challenges/AdmittancePanel.h"
#include "engine/Handle.h"
#include "engine/anim/Animator.h"
#include "scenes/event/EventTemplates.h"
#include "widgets/Close_Panel.h"

namespace scenes {

namespace {

namespace L = event_layout;
// Assembles the panel and connects three components on its root: an Animator with an opening and a
// closing state, a Close_Panel that ends the closing, and the AdmittancePanel that receives the
// texts and the button. Closing takes two steps: the close trigger moves the animator to the
// closing state, and the end of that clip calls Deactivate. The dialog's texts start empty and are
// reached through the pointers stored in the AdmittancePanel.
constexpr const char* kOpenState = "AnimatedPanel_Open";
constexpr const char* kCloseState = "AnimatedPanel_Close";
constexpr float kAnimationSeconds = 0.25f;

}  // namespace

engine::Object* BuildAdmittancePanel(engine::UiNode& dialogs) {
    engine::UiNode root = dialogs.Child("AdmittancePanel");
    root.Stretch().Image(theme::kDimmer);
    auto* animator = root.Add<engine::Animator>();
    animator->AddState(kOpenState, kAnimationSeconds);
    animator->AddState(kCloseState, kAnimationSeconds);
    animator->SetDefaultState(kOpenState);
    // The trigger name comes from Close_Panel itself, so the component and this transition can't
    // drift apart.
    animator->AddTransition(Close_Panel::CLOSE_TRIGGER, kCloseState);
    auto* closer = root.Add<Close_Panel>();
    const engine::Handle<Close_Panel> closeHandle(closer);
    // Deactivating at the end of the clip, not at the trigger, keeps the panel visible for the
    // 0.25 seconds of the closing animation.
    animator->OnClipEnd(kCloseState, [closeHandle] {
        if (Close_Panel* c = closeHandle.Get())
            c->Deactivate();
    });
    // Added before the dialog is built, because the builder below stores its texts and button in
    // it.
    auto* panel = root.Add<AdmittancePanel>();
    const engine::Handle<AdmittancePanel> handle(panel);
    root.Child("Dialog", [&](engine::UiNode& dialog) {
        dialog.Size(L::kDialogWidth, L::kAdmittanceHeight).Image(theme::kPanelSprite, theme::kPanel).Sliced();
        dialog.Child("Ticket")
            .Anchor({0.5f, 1})
            .At(0, -theme::kMargin - 60)
            .Size(120, 120)
            .Image("Sprites/General/gift", theme::kAccent)
            .NoRaycast();
        panel->nameText = dialog.Child("Name")
                              .Top(theme::kMargin + 140, 100)
                              .Text("", L::kFontTitle, theme::kInk)
                              .NoRaycast()
                              .Get<engine::Text>();
        panel->durationText = dialog.Child("Duration")
                                  .Top(theme::kMargin + 240, 70)
                                  .Text("", L::kFontSmall, theme::kInkSoft)
                                  .NoRaycast()
                                  .Get<engine::Text>();
        engine::UiNode message = dialog.Child("Message");
        // Size replaces the height that Stretch gave: 900 - (120 + 520) leaves 260 units for the
        // message.
        message.Stretch(theme::kMargin).Size(-2 * theme::kMargin, -(theme::kMargin * 2 + 520)).At(0, -10);
        panel->requisitesStatusText =
            message.Text("", L::kFontBody, theme::kInk).NoRaycast().Get<engine::Text>();
        engine::UiNode button = dialog.Child("Button");
        // The centre is at 60 + 80 = 140, so the button's lower edge keeps one margin of 60 from
        // the dialog's bottom.
        button.Anchor({0.5f, 0})
            .At(0, theme::kMargin + theme::kButtonHeight / 2)
            .Size(theme::kWideButtonWidth * 0.7f, theme::kButtonHeight)
            .Image(theme::kButtonSprite, theme::kHighlight)
            .Sliced()
            .Button([handle] {
                if (AdmittancePanel* p = handle.Get())
                    p->Button_OnClick();
            });
        // The panel gets the button's object as well as its label, whose text stays empty here
        // because the one button serves two purposes.
        panel->button = button.Get();
        panel->buttonText = button.Child("Label")
                                .Stretch()
                                .Text("", L::kFontButton, theme::kAccentText)
                                .NoRaycast()
                                .Get<engine::Text>();
    });
    root.Active(false);
    return root.Get();
}

}  // namespace scenes
