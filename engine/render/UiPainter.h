// Draws the user interface each frame through a render backend: root canvases bottom first (sorting
// order, then tree order), within one a depth-first walk in child order, so later siblings lie over
// earlier ones and children over their parent (the order of the event system's hit test, reversed).
// Inactive objects and disabled graphics are skipped, as are graphics whose effective alpha is 0; a mask
// (and a scroll view, over its viewport) clips its subtree to its rectangle's screen bounds, and a mask
// that does not show its graphic draws none.
#pragma once

#include <optional>

#include "engine/ui/Rect.h"

namespace engine {

class Object;
class RenderBackend;

class UiPainter {
  public:
    // The window loop, after each frame; screenshots and tests when they want a picture.
    static void Paint(RenderBackend& backend);

  private:
    static void PaintObject(RenderBackend& backend, Object* object, std::optional<Rect> clip,
                            std::optional<Rect>& backendClip);
};

}  // namespace engine
