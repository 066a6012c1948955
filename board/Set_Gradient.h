// Gives a set of image gradients one gradient of a configuration asset, by position; the board screen's
// background follows the active theme this way. UI state only.
#pragma once

#include <vector>

#include "board/Theme.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiGradient.h"
#include "widgets/Gradient_Holder.h"

class Set_Gradient : public engine::Component {
  public:
    // Set in the scene.
    std::vector<engine::Handle<engine::UiGradient>> ui_grad;
    Gradient_Holder grad_holder;
    bool followTheme = false;  // Assign the active theme's position on every theme change.

    // Each gradient of ui_grad takes the holder's gradient at index; an index outside the list changes none.
    void Assign_Gradient(int index);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void On_Theme_Change(const Theme& theme);
};
