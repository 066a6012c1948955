// A mouse as the pointer: a press and release without moving far is a tap (the event system's press at
// the point where the button went down); moving farther over a scroll view drags its content, and the
// release flings it with the pointer's last speed; the wheel scrolls the view under the pointer. A press
// on a slider that can be used sets its value under the pointer and drags it until the release.
//
// Holds UI state only (the gesture in progress); nothing is saved.
#pragma once

#include "engine/Input.h"
#include "engine/ui/Vector2.h"

namespace engine {

class PointerGestures {
  public:
    // How far (screen pixels) the pointer moves before a press becomes a drag.
    static constexpr float kDragThreshold = 8.0f;

    // The engine's input, at the start of a frame.
    static void OnPointer(PointerPhase phase, Vector2 screen);
    static void OnWheel(Vector2 screen, Vector2 notches);

    // Makes the two the gesture handlers of the engine's input (the event system's Install does).
    static void Install();
    static void Reset();  // Forgets a gesture in progress.
};

}  // namespace engine
