// Key shortcuts: a key press becomes a tap at the button's centre when nothing covers it.
#include "engine/ui/KeyShortcut.h"

#include "engine/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

void KeyShortcut::OnEnable() {
    token_ = Input::KeyPressed().Add([this](KeyCode key) { OnKey(key); }, this);
}

void KeyShortcut::OnDisable() {
    Input::KeyPressed().Remove(token_);
    token_ = EventToken();
}

bool KeyShortcut::HasUsableHandler() const {
    // A button, or another control that takes presses (a tutorial's wrapper of a switched-off key).
    for (Component* c : GetObject()->Components()) {
        if (dynamic_cast<PointerClickHandler*>(c) == nullptr || !c->IsActiveAndEnabled())
            continue;
        if (auto* s = dynamic_cast<Selectable*>(c); s != nullptr && !s->IsInteractable())
            continue;
        return true;
    }
    return false;
}

void KeyShortcut::OnKey(KeyCode key) {
    if (key != key_ || Input::IsKeyUsed(key))
        return;  // Another control took this press (two close controls in reach).
    lastReached_ = false;
    auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr || !HasUsableHandler())
        return;
    const Vector2 centre = rt->WorldRect().Center();
    // The topmost graphic there must be the button's own or one below it (its label).
    const Graphic* hit = EventSystem::Raycast(centre);
    for (const Object* o = hit != nullptr ? hit->GetObject() : nullptr; o != nullptr; o = o->Parent()) {
        if (o == GetObject()) {
            lastReached_ = true;
            Input::UseKey(key);
            EventSystem::Press(centre);
            return;
        }
    }
}

}  // namespace engine
