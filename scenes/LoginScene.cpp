// The account scene (build index 4, "TVR_LOGIN"): the scene loader and toasts, the exit button, the title
// of the introduction or the row of idle icons, one screen per group of steps, the step message and the
// controller with its nickname generator.
#include "core/MyScenes.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "online/IconAnimation.h"
#include "online/NicknameMgr.h"
#include "online/TavrinLoginMgr.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/login/LoginTemplates.h"
#include "widgets/Safe_Area.h"

namespace {

namespace layout = login_layout;
using engine::UiNode;

// Three icons that hop and spin now and then; their animator has one state per trigger.
void BuildIconRow(UiNode& parent, TavrinLoginMgr& mgr) {
    UiNode row = parent.Child("MainAnimations");
    // This band overlaps the title's, which starts at 180, so the row and the title would cover
    // each other if both were shown.
    row.Top(140, layout::kIconSize + 60);
    const char* icons[] = {"Sprites/General/trophy", "Sprites/General/star", "Sprites/General/gem"};
    for (int i = 0; i < 3; ++i) {
        UiNode icon = row.Child("Icon" + std::to_string(i + 1));
        // With i from 0 to 2 the factor is -1, 0 and 1, which centres the row on the middle icon
        // and leaves 80 units between neighbours.
        icon.Anchor({0.5f, 0.5f})
            .At((i - 1) * (layout::kIconSize + 80), 0)
            .Size(layout::kIconSize, layout::kIconSize)
            .Image(icons[i], engine::Color::White())
            .PreserveAspect()
            .NoRaycast();
        auto* animator = icon.Add<engine::Animator>();
        // The animator rests in idle; each of the four triggers leads to the state that bears its
        // name, so a new trigger needs both calls in the loop.
        animator->AddState("idle", 0.0f);
        for (const char* trigger : {"up", "down", "upspin", "downspin"}) {
            animator->AddState(trigger, 0.6f);
            animator->AddTransition(trigger, trigger);
        }
        animator->SetDefaultState("idle");
        icon.Add<IconAnimation>();
    }
    mgr.mainAnimations = row.Get();
}

void BuildLoginScene(engine::Scene& scene) {
    scenes::BuildSceneLoader();
    scenes::BuildToastPanel();

    // Made first so the screens can fill in its references; it wakes with the scene.
    engine::Object* controller = scene.CreateObject("TavrinLoginMgr");
    auto* mgr = controller->AddComponent<TavrinLoginMgr>();
    // The generator sits on the controller's own object, so both share one lifetime.
    mgr->nicknameMgr = controller->AddComponent<NicknameMgr>();

    UiNode canvas = UiNode::Canvas(nullptr, "Canvas");
    // The background hangs on the canvas itself, not on the safe area, so it fills the whole
    // screen while the controls keep to the safe part.
    canvas.Child("Background").Stretch().Image(theme::kBackground).NoRaycast();
    UiNode safe = canvas.Child("SafeArea");
    safe.Stretch().Add<Safe_Area>();

    UiNode exit = safe.Child("ExitButton");
    // Anchor and pivot are both the top left corner, so the position is a plain margin: 20 in and
    // 20 down.
    exit.Anchor({0.0f, 1.0f})
        .Pivot({0.0f, 1.0f})
        .At(20, -20)
        .Size(140, 140)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button(login_templates::Call(*mgr, &TavrinLoginMgr::Exit_OnClick))
        .BackKey();
    exit.Child("Icon")
        .Stretch(28)
        .Image(theme::kCloseSprite, theme::kAccentText)
        .PreserveAspect()
        .NoRaycast();

    UiNode title = safe.Child("MainTitle");
    title.Top(180, 200)
        .Text(platform::Localization::Translate("Tavrin/Login/mainTitle", "Your account"), theme::kFontTitle,
              theme::kInk)
        .NoRaycast();
    mgr->mainTitle = title.Get();
    BuildIconRow(safe, *mgr);

    UiNode screens = safe.Child("Screens");
    screens.Stretch();
    // The anchors span the parent, so the negative size delta trims the height by both margins and
    // the shift then divides the trim between the edges. With a top of 400 and a bottom of 200,
    // the area loses 600, 300 at each edge, and moves down 100, which leaves exactly 400 above and
    // 200 below.
    screens.Rect()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    screens.Rect()->SetSizeDelta({0.0f, -(layout::kScreenTop + layout::kScreenBottom)});
    screens.Rect()->SetAnchoredPosition({0.0f, (layout::kScreenBottom - layout::kScreenTop) / 2});
    // Each builder receives the controller to fill in its references, so mgr has to exist by now.
    login_templates::BuildDisclaimerPanel(screens.Get(), *mgr);
    login_templates::BuildCollectEmailPanel(screens.Get(), *mgr);
    login_templates::BuildWaitPanel(screens.Get(), *mgr);
    login_templates::BuildEnterCodePanel(screens.Get(), *mgr);
    login_templates::BuildConfirmPanel(screens.Get(), *mgr);
    login_templates::BuildFinishedPanel(screens.Get(), *mgr);
    login_templates::BuildChangeNicknamePanel(screens.Get(), *mgr);
    login_templates::BuildDeleteAccountPanel(screens.Get(), *mgr);

    // A child of the safe area rather than of a screen, so this one text serves every step
    // whichever screen is active.
    UiNode message = safe.Child("MessageText");
    message.Bottom(80, 160).Text("", theme::kFontBody, theme::kError).NoRaycast();
    // Markup in a message is rendered instead of appearing as typed.
    message.Get<engine::Text>()->SetSupportRichText(true);
    mgr->messageText = message.Get<engine::Text>();
}

// Constructing this object registers the builder under its index and name; the function itself
// runs when the scene is built.
const engine::SceneRegistration kLogin(static_cast<int>(MyScenes::TVR_LOGIN), "TVR_LOGIN", &BuildLoginScene);

}  // namespace
