// Pointer gestures: taps, drags of scroll views with a fling, and the wheel.
#include "engine/ui/PointerGestures.h"

#include <cmath>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

struct Gesture {
    bool down = false;
    bool dragging = false;
    Vector2 start;
    Vector2 last;
    Vector2 sampled;  // Where the pointer was at lastTime (frames may bring several moves).
    double lastTime = 0.0;
    Vector2 velocity;  // Screen pixels a second, smoothed over the last moves.
    Handle<ScrollRect> view;
    Handle<Slider> slider;  // Pressed on: the gesture moves its value instead of tapping.
};

Gesture& G() {
    static Gesture gesture;
    return gesture;
}

// The scroll view that the topmost graphic under the point belongs to.
ScrollRect* ScrollViewAt(Vector2 screen) {
    Graphic* hit = EventSystem::Raycast(screen);
    if (hit == nullptr)
        return nullptr;
    for (Object* o = hit->GetObject(); o != nullptr; o = o->Parent()) {
        if (auto* view = o->GetComponent<ScrollRect>(); view != nullptr && view->IsActiveAndEnabled())
            return view;
    }
    return nullptr;
}

// The slider that can be used and the topmost graphic under the point belongs to.
Slider* SliderAt(Vector2 screen) {
    Graphic* hit = EventSystem::Raycast(screen);
    for (Object* o = hit != nullptr ? hit->GetObject() : nullptr; o != nullptr; o = o->Parent()) {
        if (auto* slider = o->GetComponent<Slider>(); slider != nullptr && slider->IsActiveAndEnabled())
            return slider->IsInteractable() ? slider : nullptr;
    }
    return nullptr;
}

}  // namespace

void PointerGestures::OnPointer(PointerPhase phase, Vector2 screen) {
    Gesture& g = G();
    const double now = Time::UnscaledTime();
    switch (phase) {
        case PointerPhase::Down:
            g = Gesture();
            g.down = true;
            g.start = g.last = g.sampled = screen;
            g.lastTime = now;
            g.view = ScrollViewAt(screen);
            g.slider = SliderAt(screen);
            if (Slider* slider = g.slider.Get())
                slider->SetValueAtScreenPoint(screen);
            break;
        case PointerPhase::Move: {
            if (!g.down)
                break;
            if (Slider* slider = g.slider.Get()) {
                slider->SetValueAtScreenPoint(screen);
                break;
            }
            const Vector2 delta = screen - g.last;
            if (!g.dragging) {
                if ((screen - g.start).Magnitude() < kDragThreshold || g.view.Get() == nullptr)
                    break;
                g.dragging = true;
                g.view.Get()->OnBeginDrag();
            }
            const double dt = now - g.lastTime;
            if (dt > 0.0) {
                const Vector2 speed = (screen - g.sampled) * static_cast<float>(1.0 / dt);
                g.velocity = g.velocity * 0.5f + speed * 0.5f;
                g.sampled = screen;
                g.lastTime = now;
            }
            g.last = screen;
            if (ScrollRect* view = g.view.Get())
                view->OnDrag(delta);
            break;
        }
        case PointerPhase::Up: {
            if (!g.down)
                break;
            if (g.slider.Get() != nullptr) {
                // The value was set while the pointer was down; a release is no tap.
            } else if (g.dragging) {
                // A pointer held still before the release flings nothing.
                const bool held = now - g.lastTime > 0.1;
                if (ScrollRect* view = g.view.Get())
                    view->OnEndDrag(held ? Vector2::Zero() : g.velocity);
            } else {
                EventSystem::Press(g.start);
            }
            g = Gesture();
            break;
        }
    }
}

void PointerGestures::OnWheel(Vector2 screen, Vector2 notches) {
    if (ScrollRect* view = ScrollViewAt(screen))
        view->OnScroll(notches);
}

void PointerGestures::Install() {
    Input::SetGestureHandler(
        [](PointerPhase phase, float x, float y) { OnPointer(phase, Vector2(x, y)); },
        [](float x, float y, float nx, float ny) { OnWheel(Vector2(x, y), Vector2(nx, ny)); });
}

void PointerGestures::Reset() {
    G() = Gesture();
}

}  // namespace engine
