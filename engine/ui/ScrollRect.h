// A scroll view: content moving inside a viewport. The normalised position is 0 at the left (bottom) and
// 1 at the right (top) of the content's travel. A velocity set on it keeps moving the content, slowing
// with inertia, and a clamped (or elastic) view keeps the content covering the viewport. A pointer drag
// (engine/ui/PointerGestures) moves the content with the pointer and flings it on release; the wheel
// scrolls it.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vector2.h"

namespace engine {

class ScrollRect : public Component {
  public:
    // Elastic is held like Clamped: the content never leaves the viewport, so nothing springs back.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The viewport set, else the scroll view's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // The share of velocity left after one second.
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }  // Layout units a second.
    void StopMovement() { velocity_ = Vector2::Zero(); }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    Event<Vector2>& OnValueChanged() { return onValueChanged_; }

    // The pointer gestures, while a drag that started over this view lasts: the content follows the
    // pointer (screen pixels), and on release keeps the pointer's last speed (screen pixels a second)
    // when the view has inertia. Scroll takes wheel notches (up and right positive).
    static constexpr float kWheelStep = 120.0f;  // Layout units a notch moves.
    void OnBeginDrag();
    void OnDrag(Vector2 screenDelta);
    void OnEndDrag(Vector2 screenVelocity);
    void OnScroll(Vector2 notches);
    bool IsDragging() const { return dragging_; }

  protected:
    void LateUpdate() override;

  private:
    // The content's bounds in the viewport's space.
    Rect ContentBounds() const;
    // Moves the content by delta given in the viewport's space.
    void MoveContent(Vector2 delta);
    void SetNormalizedOnAxis(int axis, float value);
    Vector2 ClampOffset() const;
    Vector2 ScreenToView(Vector2 screenDelta) const;  // With the axes the view does not move on zeroed.
    void MoveClamped(Vector2 viewDelta);

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vector2 velocity_;
    bool dragging_ = false;
    Event<Vector2> onValueChanged_{"ScrollRect.onValueChanged"};
};

}  // namespace engine
