// Builds user-interface trees in one expression, so a scene or template reads like the tree it makes:
//
//   UiNode::Canvas(nullptr, "Canvas").Children([&](UiNode& canvas) {
//       canvas.Child("Panel").Stretch(40).Image("Sprites/UI/panel").Sliced().Children([&](UiNode& panel) {
//           panel.Child("Title").Top(140, 120).Text("Settings", 72);
//           panel.Child("Close").Anchor({1, 1}).At({-90, -90}).Size(120, 120).Image("Sprites/UI/close")
//               .Button([] { ... });
//       });
//   });
//
// Every node has a rect transform; the other components are added as the calls name them. Placement calls
// follow the rect transform's own terms (anchors, pivot, anchored position, size delta) in units of the
// 1080 x 1920 reference layout.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Vector2.h"

namespace engine {

class Button;
class Image;
class Text;

class UiNode {
  public:
    // A new child of parent (a root of the active scene for null) with a rect transform.
    UiNode(Object* parent, std::string name);
    // Builds onto an existing object (a template's root), adding a rect transform when it has none.
    explicit UiNode(Object& existing);

    // A root canvas scaled from the reference layout, with its rect transform.
    static UiNode Canvas(Object* parent, std::string name, int sortingOrder = 0);

    Object* Get() const { return object_; }
    RectTransform* Rect() const { return rect_; }
    template <class T>
    T* Get() const {
        return object_->GetComponent<T>();
    }

    // Placement.
    UiNode& Anchors(Vector2 min, Vector2 max);
    UiNode& Anchor(Vector2 point) { return Anchors(point, point); }
    UiNode& Pivot(Vector2 pivot);
    UiNode& At(Vector2 anchoredPosition);
    UiNode& At(float x, float y) { return At(Vector2{x, y}); }
    UiNode& Size(Vector2 sizeDelta);
    UiNode& Size(float width, float height) { return Size(Vector2{width, height}); }
    // Fills the parent, inset by margin on every side.
    UiNode& Stretch(float margin = 0.0f);
    // A band across the parent's width: its top edge `fromTop` below the parent's top, `height` tall.
    UiNode& Top(float fromTop, float height);
    // The same from the parent's bottom edge.
    UiNode& Bottom(float fromBottom, float height);
    UiNode& Scale(float scale);
    UiNode& Rotation(float degrees);
    UiNode& Active(bool active);

    // Content. Image and Text add their component once and then set it, so they can be called again.
    UiNode& Image(std::string_view spritePath, Color color = Color::White());
    UiNode& Image(Color color);
    UiNode& Sliced();
    UiNode& Filled(engine::Image::FillMethod method, float amount = 1.0f, int origin = 0);
    UiNode& PreserveAspect();
    UiNode& Text(std::string text, int fontSize, Color color = Color::Black(),
                 TextAnchor alignment = TextAnchor::MiddleCenter);
    // The node's graphics ignore presses, so what lies below gets them.
    UiNode& NoRaycast();
    // A button over the node's graphic (an invisible catcher is added when the node has none).
    UiNode& Button(std::function<void()> onClick = {});
    // The back key presses the node's button while nothing covers it (a dialog's close control).
    UiNode& BackKey();

    // Adds a component and hands it to configure before the subtree wakes.
    template <class T, class F>
    UiNode& With(F&& configure) {
        std::forward<F>(configure)(*object_->AddComponent<T>());
        return *this;
    }
    template <class T, class... A>
    T* Add(A&&... args) {
        return object_->AddComponent<T>(std::forward<A>(args)...);
    }

    // A new child builder, and the nested form that reads like the tree.
    UiNode Child(std::string name) { return UiNode(object_, std::move(name)); }
    UiNode& Child(std::string name, const std::function<void(UiNode&)>& build);
    UiNode& Children(const std::function<void(UiNode&)>& build);

  private:
    engine::Image* EnsureImage();

    Object* object_;
    RectTransform* rect_;
};

}  // namespace engine
