// Scroll views: normalised position, inertia and clamping.
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Slides a content rectangle under a viewport by changing its anchored position. ContentBounds
// measures the content in the viewport's own space, where normalised positions, clamping and
// movements are worked out, and MoveContent turns a movement from there into the space of the
// content's parent. Drags and the wheel go through MoveClamped, while LateUpdate plays out the
// velocity left by OnEndDrag and clamps again. Listeners are told only when a position has really
// changed.
constexpr float kStopSpeed = 1.0f;  // Below this many units a second the content stops.

float& On(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float On(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    // Without a live viewport of its own setting, the scroll view's own rectangle serves as the
    // view.
    if (RectTransform* v = viewport_.Get())
        return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* content = content_.Get();
    const RectTransform* view = Viewport();
    if (content == nullptr || view == nullptr)
        return Rect();
    // The right-hand map applies first: content to world, then world to view. All four corners are
    // needed because a rotated content's extremes can lie at any of them.
    const Affine2D toView = view->LocalToWorld().Inverse() * content->LocalToWorld();
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const Vector3& corner : content->GetLocalCorners()) {
        const Vector2 p = toView.Apply(corner.XY());
        // The first corner seeds the bounds; starting from the zeros would always stretch them to
        // include the view's origin.
        if (first) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            first = false;
        }
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* content = content_.Get();
    const RectTransform* view = Viewport();
    if (content == nullptr || view == nullptr)
        return;
    // A movement is a direction, so the vector transforms are used, which leave out translation.
    // The result must be in the parent's space because the anchored position is added there.
    const Vector2 world = view->TransformVector(delta);
    const RectTransform* parent = content->ParentRect();
    const Vector2 local = parent != nullptr ? parent->InverseTransformVector(world) : world;
    content->SetAnchoredPosition(content->AnchoredPosition() + local);
}

Vector2 ScrollRect::NormalizedPosition() const {
    const RectTransform* view = Viewport();
    if (content_.Get() == nullptr || view == nullptr)
        return Vector2::Zero();
    const Rect c = ContentBounds();
    const Rect v = view->GetRect();
    Vector2 n;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = On(c.Size(), axis) - On(v.Size(), axis);
        const float offset = On(v.Min(), axis) - On(c.Min(), axis);
        // With content 1000 tall in a view of 200, 800 is hidden; a content bottom 600 below the
        // view's gives 600 / 800 = 0.75. Content that fits has nothing to divide by and reports 0
        // or 1.
        On(n, axis) = hidden > 0.0f ? offset / hidden : (offset > 0.0f ? 1.0f : 0.0f);
    }
    return n;
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
    const RectTransform* view = Viewport();
    if (content_.Get() == nullptr || view == nullptr)
        return;
    const Rect c = ContentBounds();
    const Rect v = view->GetRect();
    const float hidden = On(c.Size(), axis) - On(v.Size(), axis);
    // The reverse of NormalizedPosition: 0.75 with 800 hidden puts the content's minimum edge 600
    // below the view's. The value is not clamped here.
    const float targetMin = On(v.Min(), axis) - value * hidden;
    Vector2 delta;
    On(delta, axis) = targetMin - On(c.Min(), axis);
    if (On(delta, axis) == 0.0f)
        return;
    MoveContent(delta);
    onValueChanged_.Raise(NormalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // The second call measures again after the first has moved the content, and each axis that
    // moves raises its own event.
    SetNormalizedOnAxis(0, position.x);
    SetNormalizedOnAxis(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedOnAxis(0, x);
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedOnAxis(1, y);
}

// Returns the correction in view space without applying it. An axis that does not scroll gets
// none, even if the content lies outside the view there.
Vector2 ScrollRect::ClampOffset() const {
    const RectTransform* view = Viewport();
    Vector2 offset;
    if (view == nullptr || movementType_ == MovementType::Unrestricted)
        return offset;
    const Rect c = ContentBounds();
    const Rect v = view->GetRect();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal_) || (axis == 1 && !vertical_))
            continue;
        const float cMin = On(c.Min(), axis), cMax = On(c.Max(), axis);
        const float vMin = On(v.Min(), axis), vMax = On(v.Max(), axis);
        // For a view of 0..200, content at 20..1020 leaves a gap and gets -20, while smaller
        // content at -30..70 sticks out and gets +30.
        if (cMax - cMin >= vMax - vMin) {
            // Larger content covers the view: no gap at either end.
            if (cMin > vMin)
                On(offset, axis) = vMin - cMin;
            if (cMax < vMax)
                On(offset, axis) = vMax - cMax;
        } else {
            // Smaller content stays inside the view.
            if (cMin < vMin)
                On(offset, axis) = vMin - cMin;
            if (cMax > vMax)
                On(offset, axis) = vMax - cMax;
        }
    }
    return offset;
}

Vector2 ScrollRect::ScreenToView(Vector2 screenDelta) const {
    const RectTransform* view = Viewport();
    if (view == nullptr)
        return Vector2::Zero();
    Vector2 d = view->InverseTransformVector(screenDelta);
    if (!horizontal_)
        d.x = 0.0f;
    if (!vertical_)
        d.y = 0.0f;
    return d;
}

void ScrollRect::MoveClamped(Vector2 viewDelta) {
    if (content_.Get() == nullptr || viewDelta == Vector2::Zero())
        return;
    // The position is compared only after both the move and its correction, so pulling against an
    // end that gives the same place back raises no event.
    const Vector2 before = NormalizedPosition();
    MoveContent(viewDelta);
    const Vector2 offset = ClampOffset();
    if (offset != Vector2::Zero())
        MoveContent(offset);
    const Vector2 after = NormalizedPosition();
    if (after != before)
        onValueChanged_.Raise(after);
}

void ScrollRect::OnBeginDrag() {
    dragging_ = true;
    StopMovement();
}

void ScrollRect::OnDrag(Vector2 screenDelta) {
    if (dragging_)
        MoveClamped(ScreenToView(screenDelta));
}

void ScrollRect::OnEndDrag(Vector2 screenVelocity) {
    if (!dragging_)
        return;
    dragging_ = false;
    // The release velocity is converted like a drag movement, with locked axes zeroed, and
    // LateUpdate then uses it up.
    velocity_ = inertia_ ? ScreenToView(screenVelocity) : Vector2::Zero();
}

void ScrollRect::OnScroll(Vector2 notches) {
    // The wheel moves the view over the content: a notch up shows what lies above, so the content goes down.
    Vector2 delta(-notches.x * kWheelStep, -notches.y * kWheelStep);
    // This has to come before the axes are masked, since that step wipes the vertical amount being
    // borrowed.
    if (!vertical_ && horizontal_ && delta.x == 0.0f)
        delta.x = -delta.y;  // A plain wheel scrolls a horizontal-only view sideways.
    if (!horizontal_)
        delta.x = 0.0f;
    if (!vertical_)
        delta.y = 0.0f;
    StopMovement();
    MoveClamped(delta);
}

void ScrollRect::LateUpdate() {
    // During a drag the content follows OnDrag alone, so neither inertia nor clamping runs here.
    if (content_.Get() == nullptr || dragging_)
        return;
    const float dt = Time::UnscaledDeltaTime();
    if (!horizontal_)
        velocity_.x = 0.0f;
    if (!vertical_)
        velocity_.y = 0.0f;
    const Vector2 before = NormalizedPosition();
    if (velocity_ != Vector2::Zero()) {
        if (inertia_) {
            MoveContent(velocity_ * dt);
            // Raising the rate to the elapsed time makes the slowdown independent of the frame
            // rate: at a rate of 0.25, one second leaves a quarter of the speed whether taken in
            // one step or in many.
            velocity_ = velocity_ * std::pow(decelerationRate_, dt);
            if (velocity_.Magnitude() < kStopSpeed)
                velocity_ = Vector2::Zero();
        } else {
            velocity_ = Vector2::Zero();
        }
    }
    // Checked even when nothing is moving, so content left out of place by a resize is brought
    // back.
    const Vector2 offset = ClampOffset();
    if (offset != Vector2::Zero()) {
        MoveContent(offset);
        // Only the corrected axis loses its speed; the content can keep gliding along the other.
        if (On(offset, 0) != 0.0f)
            velocity_.x = 0.0f;
        if (On(offset, 1) != 0.0f)
            velocity_.y = 0.0f;
    }
    const Vector2 after = NormalizedPosition();
    if (after != before)
        onValueChanged_.Raise(after);
}

}  // namespace engine
