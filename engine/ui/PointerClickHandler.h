// Implemented by components that react to a press on their object (buttons, toggles, board cells, link
// texts). The event system calls the handlers of the nearest object, from the hit graphic upwards, that
// has an active and enabled one.
#pragma once

#include "engine/Handle.h"
#include "engine/ui/Vector2.h"

namespace engine {

class Object;

struct PointerEventData {
    Vector2 position;         // Screen pixels, origin bottom left.
    Handle<Object> hit;       // The object whose graphic caught the press.
    Handle<Object> receiver;  // The object whose handlers are called.
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    // Called through the guarded boundary. A handler that is also a selectable is skipped while it is not
    // interactable.
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
