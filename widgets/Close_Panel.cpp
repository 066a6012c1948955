// Closing a panel through its animation.
#include "widgets/Close_Panel.h"

#include "core/SFX_Manager.h"

// Turns close requests into an animation trigger and plays the panel's sounds. The trigger hides
// nothing by itself; Deactivate is a separate call that switches the object off. The animator is
// cached at start, and PanelAnimator looks it up again while the handle is empty, so closing
// doesn't depend on Start having run.
void Close_Panel::Start() {
    animator = GetComponent<engine::Animator>();
}

engine::Animator* Close_Panel::PanelAnimator() {
    if (!animator)
        animator = GetComponent<engine::Animator>();  // Closed before its first frame.
    return animator.Get();
}

void Close_Panel::CallAnimationClose() {
    if (engine::Animator* a = PanelAnimator())
        a->SetTrigger(CLOSE_TRIGGER);
}

void Close_Panel::Deactivate_Objects(engine::Object* /*obj*/) {
    CallAnimationClose();
}

void Close_Panel::Activate_Objects(engine::Object* obj) {
    if (obj != nullptr)
        obj->SetActive(true);
}

void Close_Panel::Deactivate() {
    GetObject()->SetActive(false);
}

void Close_Panel::Play_Open_Audio() {
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(SFX_Manager::AudioClip::PANEL_OPEN);
}

void Close_Panel::Play_Close_Audio() {
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(SFX_Manager::AudioClip::PANEL_CLOSE);
}
