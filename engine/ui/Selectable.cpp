// Selectables: interactability through canvas groups, state tints, selection focus.
#include "engine/ui/Selectable.h"

#include "engine/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Derives one state from a control's own flag, its enabled state, the canvas groups above it and
// the selection focus, and tints the target graphic to match. The state is worked out on demand
// and never stored, so a change shows on the graphic only once RefreshState runs; the setters here
// call it after storing their value. The focus itself lives in the event system, which this code
// asks and tells instead of keeping a copy.
void Selectable::SetInteractable(bool on) {
    if (interactable_ == on)
        return;
    interactable_ = on;
    if (!on && IsSelected())
        EventSystem::SetSelected(nullptr);
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetObject());
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    RefreshState();
}

void Selectable::SetTransition(Transition transition) {
    transition_ = transition;
    RefreshState();
}

Graphic* Selectable::TargetGraphic() const {
    // The flag decides, not the handle: once a graphic has been set, even a null one, the object
    // is no longer searched, so SetTargetGraphic(nullptr) leaves the control with nothing to tint.
    if (targetGraphicSet_)
        return targetGraphic_.Get();
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    targetGraphicSet_ = true;
    RefreshState();
}

Selectable::SelectionState Selectable::CurrentState() const {
    // Disabled is tested first, so a control that still holds the focus while a canvas group
    // blocks it shows as disabled, not selected.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (IsSelected())
        return SelectionState::Selected;
    return SelectionState::Normal;
}

bool Selectable::IsSelected() const {
    return EventSystem::GetSelected() == this;
}

void Selectable::Select() {
    if (IsInteractable())
        EventSystem::SetSelected(this);
}

void Selectable::RefreshState() {
    if (transition_ != Transition::ColorTint)
        return;
    Graphic* graphic = TargetGraphic();
    if (graphic == nullptr)
        return;
    Color tint = colors_.normalColor;
    switch (CurrentState()) {
        case SelectionState::Normal:
            tint = colors_.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors_.disabledColor;
            break;
    }
    graphic->SetTintColor(tint * colors_.colorMultiplier);
}

void Selectable::OnDisable() {
    if (IsSelected())
        EventSystem::SetSelected(nullptr);
    RefreshState();
}

}  // namespace engine
