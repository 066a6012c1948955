// The rank-up dialog: title, rank picture, typed description, footer and a close control that closes the
// dialog through its animation; and its monitor.
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "platform/Localization.h"
#include "progress/RankMonitor.h"
#include "progress/RankPanel.h"
#include "scenes/common/IdentityLayout.h"
#include "scenes/common/Theme.h"
#include "scenes/map/RankTemplates.h"
#include "widgets/Close_Panel.h"
#include "widgets/TypewriterEffect.h"

namespace scenes {

// Builds the hidden dialog first and then a separate sibling node for the monitor, which is
// returned. The monitor must not sit inside the dialog's root: that root is switched off at the
// end, and whatever is below it goes inactive with it.
RankMonitor* BuildRankPanel(engine::UiNode& parent) {
    const engine::BuildScope scope;  // Everything wakes once its fields are set.
    namespace L = identity_layout;
    engine::UiNode root = parent.Child("RankPanel");
    root.Stretch();
    auto* animator = root.Add<engine::Animator>();
    animator->AddState("Open", L::kPanelAnimationSeconds);
    // CLOSE_TRIGGER names both this state and the trigger that leads to it, so the transition and
    // the clip-end callback below must use the same constant.
    animator->AddState(Close_Panel::CLOSE_TRIGGER, L::kPanelAnimationSeconds);
    animator->SetDefaultState("Open");
    animator->AddTransition(Close_Panel::CLOSE_TRIGGER, Close_Panel::CLOSE_TRIGGER);
    auto* closer = root.Add<Close_Panel>();
    const engine::Handle<Close_Panel> closerHandle(closer);
    // The dialog is switched off only when the closing clip has ended, so the animation can be
    // seen in full. The callback holds a handle rather than the raw pointer and does nothing if
    // the handle yields null.
    animator->OnClipEnd(Close_Panel::CLOSE_TRIGGER, [closerHandle] {
        if (Close_Panel* c = closerHandle.Get())
            c->Deactivate();
    });
    RankPanel* panel = root.Add<RankPanel>();
    const engine::Handle<RankPanel> panelHandle(panel);
    // The dimmer is added before the dialog so that it lies behind it. Anchor heights are
    // fractions of the dialog: the badge is centred at 0.68, the description at 0.38 and the
    // footer at 0.24, above the button at the bottom edge.
    root.Children([&](engine::UiNode& r) {
        r.Child("Dimmer").Stretch().Image(L::kDimmer);
        r.Child("Dialog")
            .Size(L::kDialogWidth, L::kDialogHeight)
            .Image(theme::kPanelSprite, L::kPanel)
            .Sliced()
            .Children([&](engine::UiNode& d) {
                panel->titleText = d.Child("Title")
                                       .Top(L::kMargin, L::kFontTitle * 2.0f)
                                       .Text("", L::kFontTitle, L::kInk)
                                       .NoRaycast()
                                       .Get<engine::Text>();
                panel->badgeImage = d.Child("Badge")
                                        .Anchor({0.5f, 0.68f})
                                        .Size(L::kRankBadge, L::kRankBadge)
                                        .Image(engine::Color::White())
                                        .PreserveAspect()
                                        .NoRaycast()
                                        .Get<engine::Image>();
                engine::UiNode description = d.Child("Description");
                description.Anchor({0.5f, 0.38f}).Size(L::kDialogWidth - 2 * L::kMargin, L::kFontBody * 4.0f);
                description.Text("", L::kFontBody, L::kInk).NoRaycast();
                // The typing effect goes on the node that carries the text, and the panel keeps
                // the effect instead of the text itself.
                panel->descriptionTwE = description.Add<TypewriterEffect>();
                panel->footerText = d.Child("Footer")
                                        .Anchor({0.5f, 0.24f})
                                        .Size(L::kDialogWidth - 2 * L::kMargin, L::kFontSmall * 3.0f)
                                        .Text("", L::kFontSmall, L::kInk)
                                        .NoRaycast()
                                        .Get<engine::Text>();
                engine::UiNode close = d.Child("CloseButton");
                close.Anchor({0.5f, 0})
                    .Pivot({0.5f, 0})
                    .At(0, L::kMargin)
                    .Size(L::kButtonWidth, L::kButtonHeight);
                // The order on a click is the panel's own handler, then the sound, then the
                // closing animation. Nothing is hidden here: that waits for the clip-end callback
                // set on the animator above.
                close.Image(theme::kButtonSprite, L::kAccent)
                    .Sliced()
                    .Button([panelHandle, closerHandle] {
                        if (RankPanel* p = panelHandle.Get())
                            p->BtnClose_OnClick();
                        if (Close_Panel* c = closerHandle.Get()) {
                            c->Play_Close_Audio();
                            c->CallAnimationClose();
                        }
                    })
                    .BackKey();
                close.Child("Label")
                    .Stretch()
                    .Text(platform::Localization::Translate("Common/continue", "Continue"), L::kFontBody,
                          engine::Color::White())
                    .NoRaycast();
            });
    });
    // Hidden only after the whole tree is built and the panel's fields are filled.
    root.Active(false);
    engine::UiNode monitorNode = parent.Child("RankMonitor");
    auto* monitor = monitorNode.Add<RankMonitor>();
    // The monitor gets the root object, so switching it on brings up dimmer and dialog together.
    monitor->rankPanel = root.Get();
    return monitor;
}

}  // namespace scenes
