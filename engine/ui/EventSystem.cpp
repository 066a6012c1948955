// The event system: hit test, press delivery and the focus.
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/Guard.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerGestures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

Handle<Selectable>& SelectedSlot() {
    static Handle<Selectable> selected;
    return selected;
}

// The topmost target in the subtree of o, or null. blocks: whether the groups above let presses stop.
Graphic* HitIn(const Object& o, Vector2 p, bool blocks) {
    if (!o.ActiveSelf())
        return nullptr;
    // Walked for every press over the whole tree: components are visited in place, no lists made.
    if (CanvasGroup::MayBeOn(&o)) {
        o.ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            if (g.IsActiveAndEnabled())
                blocks = g.IgnoreParentGroups() ? g.BlocksRaycasts() : blocks && g.BlocksRaycasts();
        });
    }
    bool masked = false;
    o.ForEachComponent<Mask>([&](const Mask& m) { masked = masked || !m.Passes(p); });
    if (masked)
        return nullptr;
    for (std::size_t i = o.ChildCount(); i-- > 0;) {
        if (Graphic* g = HitIn(*o.Child(i), p, blocks))
            return g;
    }
    if (!blocks)
        return nullptr;
    Graphic* top = nullptr;  // The last graphic of the object that takes the point is the topmost.
    o.ForEachComponent<Graphic>([&](Graphic& g) {
        if (!g.IsRaycastTarget() || !g.IsActiveAndEnabled())
            return;
        const RectTransform* rt = g.GetRectTransform();
        if (rt != nullptr && rt->ContainsWorldPoint(p))
            top = &g;
    });
    return top;
}

Selectable* NearestSelectable(Object* from) {
    for (Object* o = from; o != nullptr; o = o->Parent()) {
        for (Selectable* s : o->GetComponents<Selectable>()) {
            if (s->IsActiveAndEnabled())
                return s;
        }
    }
    return nullptr;
}

}  // namespace

Graphic* EventSystem::Raycast(Vector2 screen) {
    static std::vector<Canvas*> canvases;  // Kept: nothing run from the hit test can press again.
    Canvas::GatherRootCanvases(canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* g = HitIn(*(*it)->GetObject(), screen, true))
            return g;
    }
    return nullptr;
}

EventSystem::PressOutcome EventSystem::Press(Vector2 screen) {
    World::FreeHold hold;  // A handler that loads a scene must not free the objects this press still holds.
    PressOutcome outcome;
    Graphic* graphic = Raycast(screen);
    if (graphic == nullptr) {
        SetSelected(nullptr);
        return outcome;
    }
    outcome.hit = graphic->GetObject();

    Selectable* focus = NearestSelectable(outcome.hit);
    SetSelected(focus != nullptr && focus->IsInteractable() ? focus : nullptr);

    std::vector<Handle<Component>> handlers;
    for (Object* o = outcome.hit; o != nullptr && handlers.empty(); o = o->Parent()) {
        for (Component* c : o->Components()) {
            if (ComponentCast<PointerClickHandler>(c) != nullptr && c->IsActiveAndEnabled()) {
                handlers.emplace_back(c);
                outcome.receiver = o;
            }
        }
    }
    if (handlers.empty())
        return outcome;

    PointerEventData data;
    data.position = screen;
    data.hit = outcome.hit;
    data.receiver = outcome.receiver;
    for (const Handle<Component>& h : handlers) {
        Component* c = h.Get();  // An earlier handler may have destroyed it.
        if (c == nullptr || !c->IsActiveAndEnabled())
            continue;
        if (auto* s = ComponentCast<Selectable>(c); s != nullptr && !s->IsInteractable())
            continue;
        auto* handler = ComponentCast<PointerClickHandler>(c);
        outcome.delivered = true;
        Guarded("press on " + World::Describe(*c), [handler, &data] { handler->OnPointerClick(data); });
    }
    return outcome;
}

Selectable* EventSystem::GetSelected() {
    return SelectedSlot().Get();
}

void EventSystem::SetSelected(Selectable* selectable) {
    Selectable* old = SelectedSlot().Get();
    if (old == selectable)
        return;
    SelectedSlot() = selectable;
    if (old != nullptr)
        Guarded("OnDeselect", [old] { old->OnDeselect(); });
    if (selectable != nullptr)
        Guarded("OnSelect", [selectable] { selectable->OnSelect(); });
}

void EventSystem::Install() {
    // Set again by every canvas that wakes, so a handler cleared by a test or a reset comes back.
    Input::SetPointerHandler([](float x, float y) { Press(Vector2(x, y)); });
    PointerGestures::Install();
}

}  // namespace engine
