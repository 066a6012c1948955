// The UI painter: walks the canvases in drawing order and hands each graphic to the backend.
#include "engine/render/UiPainter.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"

namespace engine {
namespace {

// When the rectangles do not meet, the size is held at 0 instead of going negative, so
// PaintObject's empty-clip test catches it: x ranges 0..100 and 150..200 give a width of max(0,
// 100 - 150) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// No clip means no limit, so the first narrowing yields the rectangle itself; later ones can only
// shrink it.
std::optional<Rect> Narrow(const std::optional<Rect>& clip, const Rect& by) {
    return clip ? Intersect(*clip, by) : by;
}

}  // namespace

void UiPainter::Paint(RenderBackend& backend) {
    backend.BeginFrame(Screen::Width(), Screen::Height());
    // The clip the backend was last told, shared by reference through the whole walk. It starts
    // empty to agree with the SetClip(nullopt) below.
    std::optional<Rect> backendClip;
    backend.SetClip(std::nullopt);
    for (Canvas* canvas : Canvas::RootCanvases())
        PaintObject(backend, canvas->GetObject(), std::nullopt, backendClip);
    backend.SetClip(std::nullopt);
    backend.EndFrame();
}

// The clip comes by value, so a narrowing reaches this object's subtree and ends when the call
// returns.
void UiPainter::PaintObject(RenderBackend& backend, Object* object, std::optional<Rect> clip,
                            std::optional<Rect>& backendClip) {
    if (object == nullptr || !object->ActiveSelf() || object->IsDestroyed())
        return;
    if (clip && (clip->width <= 0.0f || clip->height <= 0.0f))
        return;  // Clipped away whole.
    RectTransform* rt = object->GetComponent<RectTransform>();
    const Mask* mask = object->GetComponent<Mask>();
    const bool masking = mask != nullptr && mask->IsEnabled();
    if (rt != nullptr) {
        Graphic* graphic = object->GetComponent<Graphic>();
        const bool hidden = masking && !mask->ShowMaskGraphic();
        if (graphic != nullptr && graphic->IsEnabled() && !hidden) {
            const Color color = graphic->EffectiveColor();
            // A fully transparent graphic is skipped, but its children are still walked.
            if (color.a > 0.0f) {
                // The clip is sent just before a draw that needs it, so neighbours under the same
                // clip cost no extra SetClip.
                if (clip != backendClip) {
                    backend.SetClip(clip);
                    backendClip = clip;
                }
                const Affine2D toScreen = rt->LocalToWorld();
                if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                    backend.DrawImage(*image, toScreen, rt->GetRect(), color);
                } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                    backend.DrawText(*text, toScreen, rt->GetRect(), color);
                } else if (const auto* mesh = dynamic_cast<const UiMesh*>(graphic);
                           mesh && !mesh->IsEmpty()) {
                    backend.DrawMesh(*mesh, toScreen, color);
                }
            }
        }
        // This comes after the object's own draw, so a mask limits its descendants and not its own
        // graphic.
        if (masking)
            clip = Narrow(clip, rt->WorldRect());
        // A scroll view clips its content to its viewport: its own rectangle, or a child's it names.
        auto isViewport = [rt](const Object* o) {
            const auto* view = o != nullptr ? o->GetComponent<ScrollRect>() : nullptr;
            return view != nullptr && view->IsEnabled() && view->Viewport() == rt;
        };
        // The second test looks one level up, for an object that its parent's scroll view names as
        // viewport.
        if (isViewport(object) || isViewport(object->Parent()))
            clip = Narrow(clip, rt->WorldRect());
    }
    for (std::size_t i = 0; i < object->ChildCount(); ++i)
        PaintObject(backend, object->Child(i), clip, backendClip);
}

}  // namespace engine
