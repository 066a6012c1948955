// Closes a panel through its animation and plays the panel sounds; the panel's animation and controls,
// set in the scene, call these. Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/anim/Animator.h"

class Close_Panel : public engine::Component {
  public:
    static constexpr const char* CLOSE_TRIGGER = "Close";

    void CallAnimationClose();                     // Fires "Close" on the panel's animation controller.
    void Deactivate_Objects(engine::Object* obj);  // The same; obj is not used.
    void Activate_Objects(engine::Object* obj);    // Activates obj.
    void Deactivate();                             // Deactivates the panel's own object.
    void Play_Open_Audio();                        // PANEL_OPEN, when the sound service exists.
    void Play_Close_Audio();                       // PANEL_CLOSE, when the sound service exists.

  protected:
    void Start() override;

  private:
    engine::Animator* PanelAnimator();

    engine::Handle<engine::Animator> animator;  // Found on its object when it starts.
};
