// The tutorial's digit button.
#include "shell/TutorialKeypadButton.h"

#include "core/SFX_Manager.h"
#include "shell/TutorialSceneMgr.h"

void TutorialKeypadButton::Initialize(TutorialSceneMgr* owner_) {
    owner = owner_;
    selectable = GetComponent<engine::Selectable>();
}

void TutorialKeypadButton::SetInteractable(bool value) {
    if (engine::Selectable* s = selectable.Get())
        s->SetInteractable(value);
}

bool TutorialKeypadButton::IsInteractable() const {
    const engine::Selectable* s = selectable.Get();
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
