// Assigning gradients by position.
#include "board/Set_Gradient.h"

#include "board/Game_Events.h"
#include "board/ThemeMgr.h"

// Copies the color keys of the gradient at that position to every image still present; emptied
// handles are skipped.
void Set_Gradient::Assign_Gradient(int index) {
    if (index < 0 || index >= static_cast<int>(grad_holder.effect_gradient.size()))
        return;
    const Gradient_Holder::Gradient& gradient = grad_holder.effect_gradient[static_cast<std::size_t>(index)];
    for (const auto& handle : ui_grad) {
        if (engine::UiGradient* effect = handle.Get())
            effect->SetKeys(gradient.colorKeys);
    }
}

void Set_Gradient::OnEnable() {
    if (!followTheme)
        return;
    Game_Events::On_Theme_Change.Add([this](const Theme& theme) { On_Theme_Change(theme); }, this);
    // Subscribing alone would miss a theme announced earlier. If no ThemeMgr exists yet, its Awake
    // announces the theme later.
    if (ThemeMgr::Instance != nullptr)
        On_Theme_Change(ThemeMgr::activeTheme);
}

void Set_Gradient::OnDisable() {
    Game_Events::On_Theme_Change.RemoveOwner(this);
}

// Theme carries no id, so the position comes from ThemeMgr; the holder's gradients must therefore
// stand in ThemeID order.
void Set_Gradient::On_Theme_Change(const Theme& /*theme*/) {
    if (ThemeMgr* themes = ThemeMgr::Instance)
        Assign_Gradient(static_cast<int>(themes->GetActiveThemeID()));
}
