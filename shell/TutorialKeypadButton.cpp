// The tutorial's digit button.
#include "shell/TutorialKeypadButton.h"

#include "board/KeypadKeys.h"
#include "core/SFX_Manager.h"
#include "shell/TutorialSceneMgr.h"

// Routes presses on one digit key to the tutorial scene. Initialize takes the key's selectable and
// digit and disables its own behaviour; a click then reaches the owner either as a digit or, after
// a click sound, as a blocked press. Without an owner nothing is forwarded.
void TutorialKeypadButton::Initialize(TutorialSceneMgr* owner_, Number_Button* legacyButton) {
    owner = owner_;
    legacyNumberButton = legacyButton;
    // Cleared first, so a repeated call without a button keeps nothing from the earlier one.
    selectable = nullptr;
    Value = 0;
    if (legacyButton == nullptr)
        return;
    selectable = legacyButton->GetComponent<engine::Selectable>();
    Value = legacyButton->value;
    legacyButton->SetEnabled(false);
}

void TutorialKeypadButton::SetInteractable(bool value) {
    if (engine::Selectable* s = selectable.Get())
        s->SetInteractable(value);
}

bool TutorialKeypadButton::IsInteractable() const {
    const engine::Selectable* s = selectable.Get();
    // With no selectable the key counts as usable.
    return s == nullptr || s->Interactable();
}

void TutorialKeypadButton::OnPointerClick(const engine::PointerEventData& /*data*/) {
    TutorialSceneMgr* mgr = owner.Get();
    if (IsInteractable()) {
        if (mgr != nullptr)
            mgr->HandleKeypadInput(Value);
        return;
    }
    SFX_Manager::PlayClick();
    if (mgr != nullptr)
        mgr->HandleBlockedKeypadInput();
}
