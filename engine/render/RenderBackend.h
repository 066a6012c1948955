// What the UI painter asks of a drawing surface (the SDL renderer of a window or a screenshot; a
// recorder in tests). Coordinates are screen pixels with the origin at the bottom left, as the engine's.
#pragma once

#include <optional>

#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Image;
class Text;
class UiMesh;

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // UiPainter::Paint, first: a cleared frame of the screen's size.
    virtual void BeginFrame(int width, int height) = 0;
    // Limits the draws that follow to the rectangle; nullopt lifts the limit.
    virtual void SetClip(const std::optional<Rect>& clip) = 0;
    // The image over `local` (its rectangle in its own space), mapped to the screen by toScreen, in colour
    // (its effective colour: tint and canvas-group alpha applied).
    virtual void DrawImage(const Image& image, const Affine2D& toScreen, const Rect& local, Color color) = 0;
    // The text laid out in `local`, mapped and coloured the same way.
    virtual void DrawText(const Text& text, const Affine2D& toScreen, const Rect& local, Color color) = 0;
    // The mesh's triangles (vertices in its own space), mapped and coloured the same way.
    virtual void DrawMesh(const UiMesh& mesh, const Affine2D& toScreen, Color color) = 0;
    // UiPainter::Paint, last: the frame is complete (a window presents it).
    virtual void EndFrame() = 0;
};

}  // namespace engine
