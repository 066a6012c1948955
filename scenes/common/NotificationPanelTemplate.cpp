// The ask-for-notifications dialog of the calendar scenes: yes and no, closed through its closing
// animation; starts hidden.
#include "engine/Handle.h"
#include "engine/anim/Animator.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "widgets/Close_Panel.h"

namespace scenes {

namespace {

// Builds the hidden notification dialog and the chain that closes it. The close trigger moves the
// animator from its default Open state to Close, and when that clip ends the callback asks
// Close_Panel to deactivate. The animator, the closer and the NotificationPanel all sit on the
// root, so the dimmer and the panel belong to one object. The two buttons only forward to the
// NotificationPanel.
constexpr const char* kOpenState = "Open";
constexpr const char* kCloseState = "Close";
constexpr float kAnimationSeconds = 0.25f;

// Makes one answer button, with x as the offset of its centre from the panel's middle. The width
// is half the dialog less 1.5 margins, so that two of them fit side by side.
void Choice(engine::UiNode& panel, const char* name, float x, const std::string& label,
            std::function<void()> onClick) {
    engine::UiNode button = panel.Child(name);
    button.Anchor({0.5f, 0.0f})
        .At(x, theme::kMargin + theme::kButtonHeight / 2)
        .Size(theme::kDialogWidth / 2 - theme::kMargin * 1.5f, theme::kButtonHeight)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button(std::move(onClick));
    button.Child("Label").Stretch().Text(label, theme::kFontButton, theme::kAccentText).NoRaycast();
}

}  // namespace

NotificationPanel* BuildNotificationPanel(engine::UiNode& parent,
                                          NotificationPanel::NotificationSource source) {
    using L = platform::Localization;
    engine::UiNode root = parent.Child("NotificationPanel");
    root.Stretch().Image(theme::kDimmer);
    auto* animator = root.Add<engine::Animator>();
    animator->AddState(kOpenState, kAnimationSeconds);
    animator->AddState(kCloseState, kAnimationSeconds);
    animator->SetDefaultState(kOpenState);
    // The trigger name comes from Close_Panel itself, so the animator and the component cannot
    // drift apart.
    animator->AddTransition(Close_Panel::CLOSE_TRIGGER, kCloseState);
    auto* closer = root.Add<Close_Panel>();
    const engine::Handle<Close_Panel> closeHandle(closer);
    animator->OnClipEnd(kCloseState, [closeHandle] {
        if (Close_Panel* c = closeHandle.Get())
            c->Deactivate();
    });
    auto* dialog = root.Add<NotificationPanel>();
    dialog->source = source;
    const engine::Handle<NotificationPanel> handle(dialog);
    root.Child("Panel", [&](engine::UiNode& panel) {
        panel.Size(theme::kDialogWidth, theme::kDialogHeight * 0.7f)
            .Image(theme::kPanelSprite, theme::kPanel)
            .Sliced();
        panel.Child("Title")
            .Top(theme::kMargin, 160)
            .Text(L::Translate("Dialog/Notification/title", "Stay in the loop"), theme::kFontHeading,
                  theme::kInk)
            .NoRaycast();
        panel.Child("Body")
            .Stretch(theme::kMargin * 2)
            .Text(L::Translate("Dialog/Notification/body", "Get a reminder when a new challenge starts."),
                  theme::kFontBody, theme::kInkSoft)
            .NoRaycast();
        // A quarter of the width puts each button in the middle of its half. That leaves 1.5
        // margins between the two and 0.75 of a margin at each outer edge.
        const float x = theme::kDialogWidth / 4;
        Choice(panel, "NoButton", -x, L::Translate("Dialog/no", "No"), [handle] {
            if (NotificationPanel* d = handle.Get())
                d->BtnNo_OnClick();
        });
        Choice(panel, "YesButton", x, L::Translate("Dialog/yes", "Yes"), [handle] {
            if (NotificationPanel* d = handle.Get())
                d->BtnYes_OnClick();
        });
    });
    root.Active(false);
    return dialog;
}

}  // namespace scenes
