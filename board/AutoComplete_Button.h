// The button that offers to finish the board: shown whenever the board reports it can complete itself,
// hidden again three seconds later or at once when pressed. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"

class AutoComplete_Button : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Object> basePanel;
    engine::Handle<engine::Animator> animator;
    float autoHideDelay = 3.0f;
    float hideAnimationDuration = 0.5f;

    bool isHiding = false;

    void AutoComplete_OnClick();  // Bound to the button.
    void On_AutoComplete_Ready();
    void TriggerHide();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine AutoHide();
    engine::Routine Hide();

    engine::RoutineHandle autoHide_;
};
