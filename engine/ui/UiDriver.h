// The tests' hands and eyes on the user interface: press an object by path ("Canvas/Panel/PlayButton")
// through the same hit test a player's tap goes through, and read widgets by path. Used by unit tests and
// the end-to-end scene tests; the game never calls it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"

namespace engine {

class UiDriver {
  public:
    // Brings the canvases up to date, then presses the centre of the object's rectangle. True when the
    // press reached a click handler on that object (a press that lands on something over it, on nothing,
    // or on a control that cannot be used is false). The reason of a false is in LastFailure() and the log.
    static bool Press(std::string_view path);
    // A press at a screen point; true when some click handler took it.
    static bool PressAt(Vector2 screen);
    // The screen point at the centre of the object's rectangle (nothing when there is no such object).
    static std::optional<Vector2> CenterOf(std::string_view path);

    // The string of the Text on the object, else of the first Text below it (a button's label).
    static std::optional<std::string> ReadText(std::string_view path);
    static std::optional<float> ReadFillAmount(std::string_view path);
    static std::optional<Color> ReadColor(std::string_view path);  // Of the object's graphic.
    // Exists and is active in the hierarchy.
    static bool IsShown(std::string_view path);
    // Has a selectable that can be used now.
    static bool IsInteractable(std::string_view path);

    // A component on the object at path (inactive objects included), or null.
    template <class T>
    static T* Find(std::string_view path) {
        Object* o = Object::Find(path, true);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }

    static const std::string& LastFailure();
};

}  // namespace engine
