// Buttons: a press raises onClick.
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable())
        return;
    onClick_.Raise();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace engine
