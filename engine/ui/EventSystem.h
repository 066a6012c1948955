// Pointer presses for the user interface: the hit test (topmost raycast target under a screen point),
// delivery to the nearest click handler above the hit, and the selection focus. Installed as the
// handler of the engine's pointer input when a canvas wakes.
//
// Hit test: root canvases from the top (higher sorting order first, then later in tree order); within
// one, later siblings lie over earlier ones and children over their parent. Inactive objects, disabled
// graphics, graphics that are no raycast target and subtrees whose canvas groups block no raycasts are
// passed over; a mask hides its subtree outside its rectangle.
//
// Holds UI state only (the focus); nothing is saved.
#pragma once

#include "engine/ui/Vector2.h"

namespace engine {

class Graphic;
class Object;
class Selectable;

class EventSystem {
  public:
    struct PressOutcome {
        Object* hit = nullptr;       // The object whose graphic caught the press, or null.
        Object* receiver = nullptr;  // The object whose click handlers were called, or null.
        bool delivered = false;      // At least one handler was called.
    };

    // The topmost graphic that catches a press at the screen point, or null.
    static Graphic* Raycast(Vector2 screen);
    // A press at the screen point, as a player's tap: the focus moves to the nearest selectable above
    // the hit (or is cleared), and the handlers of the nearest object with a click handler are called,
    // each through the guarded boundary; selectables among them are skipped while not interactable.
    static PressOutcome Press(Vector2 screen);

    static Selectable* GetSelected();
    // Moves the focus; the old holder hears OnDeselect, the new one OnSelect.
    static void SetSelected(Selectable* selectable);

    // Makes Press the handler of the engine's pointer input (each canvas does when it wakes).
    static void Install();
};

}  // namespace engine
