// Showing, hiding and pressing the auto-complete offer.
#include "board/AutoComplete_Button.h"

#include "board/Game_Events.h"
#include "core/SFX_Manager.h"

void AutoComplete_Button::OnEnable() {
    Game_Events::On_AutoComplete_Ready.RemoveOwner(this);
    Game_Events::On_AutoComplete_Ready.Add([this] { On_AutoComplete_Ready(); }, this);
}

void AutoComplete_Button::OnDisable() {
    Game_Events::On_AutoComplete_Ready.RemoveOwner(this);
}

void AutoComplete_Button::On_AutoComplete_Ready() {
    if (engine::Object* panel = basePanel.Get())
        panel->SetActive(true);
    isHiding = false;
    StopRoutine(autoHide_);
    autoHide_ = StartRoutine(AutoHide());
}

void AutoComplete_Button::AutoComplete_OnClick() {
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(SFX_Manager::AudioClip::CLICK);
    TriggerHide();
    Game_Events::On_AutoComplete_Start_Method();
}

void AutoComplete_Button::TriggerHide() {
    if (isHiding)
        return;
    isHiding = true;  // The auto-hide wait may still run; it finds the button hiding and does nothing.
    if (engine::Animator* a = animator.Get())
        a->SetTrigger("out");
    StartRoutine(Hide());
}

engine::Routine AutoComplete_Button::AutoHide() {
    co_await engine::WaitSeconds(autoHideDelay);
    TriggerHide();
}

engine::Routine AutoComplete_Button::Hide() {
    co_await engine::WaitSeconds(hideAnimationDuration);
    if (engine::Object* panel = basePanel.Get())
        panel->SetActive(false);
    // Hiding its own object disables the button, so it stops listening until it is shown again.
    GetObject()->SetActive(false);
}
