// The top bar's buttons: exit on the left, pause on the right (it opens the pause panel), in the theme's
// accent.
#include "board/GamePlayExit.h"
#include "board/Pause_Menu_Button.h"
#include "board/Pause_Panel.h"
#include "board/Theme_Tint.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"

namespace gameplay_templates {

// Places two square buttons at mirrored spots of the top bar, each with its own action component,
// and passes both to BuildTopBarIcon for the icon and the theme tint. The presses go through
// handles, so a component that is gone is simply skipped.
void BuildGameFlowButtons(engine::UiNode& safeArea, Pause_Panel* pausePanel) {
    namespace layout = gameplay_layout;
    // Buttons are placed by their centres, so half a side is added to keep the margin clear at the
    // edge.
    const float inset = layout::kScreenMargin + layout::kTopButtonSide / 2;
    const float fromTop = -(layout::kTopBarHeight / 2 + layout::kScreenMargin);

    engine::UiNode exit = safeArea.Child("ExitButton");
    auto* exitAction = exit.Add<GamePlayExit>();
    const engine::Handle<GamePlayExit> exitHandle(exitAction);
    exit.Anchor({0.0f, 1.0f})
        .At(inset, fromTop)
        .Size(layout::kTopButtonSide, layout::kTopButtonSide)
        .Image(theme::kButtonSprite, layout::kTopButton)
        .Sliced()
        .Button([exitHandle] {
            if (GamePlayExit* e = exitHandle.Get())
                e->Exit_OnClick();
        });
    BuildTopBarIcon(exit, layout::kExitIcon);

    engine::UiNode pause = safeArea.Child("PauseButton");
    auto* pauseAction = pause.Add<Pause_Menu_Button>();
    const engine::Handle<Pause_Menu_Button> pauseHandle(pauseAction);
    const engine::Handle<Pause_Panel> panel(pausePanel);
    pause.Anchor({1.0f, 1.0f})
        .At(-inset, fromTop)
        .Size(layout::kTopButtonSide, layout::kTopButtonSide)
        .Image(theme::kButtonSprite, layout::kTopButton)
        .Sliced()
        .Button([pauseHandle, panel] {
            // The button's own action runs before the panel appears, and the two checks are
            // independent: the panel still opens if the button's component is gone.
            if (Pause_Menu_Button* p = pauseHandle.Get())
                p->OnClick();
            if (Pause_Panel* p = panel.Get())
                p->GetObject()->SetActive(true);
        });
    BuildTopBarIcon(pause, layout::kPauseIcon);
}

// Also finishes the settings button. The button must already have its Image, because that is
// registered as the tinted background.
void BuildTopBarIcon(engine::UiNode& button, const char* icon) {
    namespace layout = gameplay_layout;
    auto* tint = button.Add<Theme_Tint>();
    tint->backgrounds.emplace_back(button.Get<engine::Image>());
    // Has no position of its own, so it stays centred, and it ignores presses so that they reach
    // the button.
    tint->icons.emplace_back(button.Child("Icon")
                                 .Size(layout::kTopIconSide, layout::kTopIconSide)
                                 .Image(icon)
                                 .PreserveAspect()
                                 .NoRaycast()
                                 .Get<engine::Image>());
}

}  // namespace gameplay_templates
