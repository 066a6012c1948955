// The parts the two migration reward dialogs share: the modal with its opening animation, the fill bar,
// the confetti and the continue button that closes the dialog.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Slider.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"

namespace scenes::migration {

inline constexpr const char* kOpenState = "AnimatedPanel_Open";
inline constexpr float kOpenSeconds = 0.5f;

struct Parts {
    engine::UiNode root;
    engine::UiNode box;
    engine::Animator* animator = nullptr;
    engine::Slider* bar = nullptr;
    engine::Object* confetti = nullptr;
    engine::Object* continueButton = nullptr;
};

inline Parts Build(engine::UiNode& parent, const std::string& name, const std::string& title,
                   const std::string& continueLabel) {
    engine::UiNode root = panel::Modal(parent, name, panel::RowTop(6) + theme::kMargin, title);
    auto* animator = root.Add<engine::Animator>();
    animator->AddState(kOpenState, kOpenSeconds);
    animator->SetDefaultState(kOpenState);
    engine::UiNode box(*root.Get()->FindChild("Panel"));
    engine::UiNode barRow = box.Child("Fill");
    barRow.Anchor({0.5f, 1.0f})
        .At(0, -(panel::RowTop(2) + panel::kRowHeight / 2))
        .Size(theme::kBarWidth, theme::kBarHeight);
    engine::Slider* bar = BuildProgressBar(barRow, "Bar", theme::kBarWidth, theme::kBarHeight);
    engine::Object* confetti =
        box.Child("Confetti").Stretch().Image(theme::kWarning.WithAlpha(0.25f)).NoRaycast().Get();
    // Named "Button" like the menu's other one-button dialogs.
    engine::Object* button = panel::Button(box, "Button", 4, continueLabel, panel::Hide(root.Get())).Get();
    return Parts{root, box, animator, bar, confetti, button};
}

}  // namespace scenes::migration
