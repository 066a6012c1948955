// Clips its subtree to its rectangle: graphics below it catch presses only inside it.
#pragma once

#include "engine/Component.h"
#include "engine/ui/Vector2.h"

namespace engine {

class Object;

class Mask : public Component {
  public:
    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

    // Whether the world point lies inside the rectangle of every active and enabled mask on the object
    // and its ancestors.
    static bool IsVisibleAt(const Object* object, Vector2 world);
    // Whether this mask lets the world point through (an object without a rectangle clips nothing).
    bool Passes(Vector2 world) const;

  private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
