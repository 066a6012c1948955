// Rect transform geometry: the parent chain, corners, and size-change notices.
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {
namespace {

// Listeners that resize their own rectangle retrigger the notice; a chain this deep is a feedback loop.
constexpr int kMaxNoticeDepth = 32;

float Axis(Vector2 v, RectAxis axis) {
    return axis == RectAxis::Horizontal ? v.x : v.y;
}
void SetAxis(Vector2& v, RectAxis axis, float value) {
    if (axis == RectAxis::Horizontal) {
        v.x = value;
    } else {
        v.y = value;
    }
}

}  // namespace

// The product applies o first and this transform second, so o's translation is turned and scaled
// by this one before tx and ty are added.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    Affine2D r;
    // A zero scale on either axis makes the determinant zero. The all-zero result avoids the
    // division and sends every point to the origin.
    if (std::fabs(det) < 1e-12f) {
        r.a = r.b = r.c = r.d = r.tx = r.ty = 0.0f;
        return r;
    }
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The inverse must undo the move before the linear part, so its translation is the inverted
    // linear part applied to (tx, ty), negated: scale 2 with tx 10 gives r.a 0.5 and r.tx -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Records the starting size without telling listeners; later changes are measured against it.
void RectTransform::Awake() {
    lastToldSize_ = Size();
    hasToldSize_ = true;
}

float RectTransform::LocalRotationZ() const {
    // fmod keeps the sign of its input, hence the correction below: 450 gives 90, while -90 stays
    // -90 and becomes 270.
    float z = std::fmod(rotationZ_, 360.0f);
    if (z < 0.0f)
        z += 360.0f;
    return z;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Assign(anchorMin_, v);
    NotifyIfSizeChanged();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Assign(anchorMax_, v);
    NotifyIfSizeChanged();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both anchors are stored before the single notice, so no listener sees a size made from one
    // new and one old anchor.
    Assign(anchorMin_, min);
    Assign(anchorMax_, max);
    NotifyIfSizeChanged();
}

void RectTransform::SetPivot(Vector2 v) {
    // No size notice is needed: the pivot shifts the rectangle around its local origin but has no
    // part in its size.
    Assign(pivot_, v);
}

void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                                 Vector2 sizeDelta) {
    Assign(anchorMin_, anchorMin);
    Assign(anchorMax_, anchorMax);
    Assign(anchoredPosition_, anchoredPosition);
    Assign(sizeDelta_, sizeDelta);
    NotifyIfSizeChanged();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Assign(sizeDelta_, v);
    NotifyIfSizeChanged();
}

RectTransform* RectTransform::ParentRect() const {
    const Object* object = GetObject();
    if (object == nullptr || object->Parent() == nullptr)
        return nullptr;
    const Object* parent = object->Parent();
    // The stored parent is only compared as an address, never followed. The handle and the owner
    // check below confirm that the cached rect still exists and sits on this parent.
    if (parent == cachedParentObject_) {
        if (RectTransform* cached = cachedParentRect_.Get();
            cached != nullptr && cached->GetObject() == parent)
            return cached;
    }
    RectTransform* found = parent->GetComponent<RectTransform>();
    cachedParentObject_ = parent;
    cachedParentRect_ = found;
    return found;
}

Rect RectTransform::GetRect() const {
    if (IsCurrent(cachedRectStamp_))
        return cachedRect_;
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent != nullptr ? parent->Size() : Vector2::Zero();
    // Size is the parent's size times the anchor span, plus sizeDelta: in a parent 200 wide,
    // anchors 0 to 1 with a delta of -20 give 180. With equal anchors, or no parent rect, the
    // delta is the size itself.
    const Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    // The pivot is the origin of local space, so a width of 180 with pivot 0.5 runs from -90 to
    // 90.
    cachedRect_ = Rect(-Vector2::Scale(pivot_, size), size);
    Stamp(cachedRectStamp_);
    return cachedRect_;
}

Vector2 RectTransform::LocalPosition() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr)
        return anchoredPosition_;
    const Rect p = parent->GetRect();
    const Vector2 anchorMinPoint = p.Min() + Vector2::Scale(p.Size(), anchorMin_);
    const Vector2 anchorMaxPoint = p.Min() + Vector2::Scale(p.Size(), anchorMax_);
    // The reference lies between the two anchor points at the pivot's fraction. A parent 200 wide
    // with pivot 0.5 spans -100 to 100, so anchors 0 and 1 with a pivot of 0.25 here put it at
    // -50.
    const Vector2 reference = anchorMinPoint + Vector2::Scale(anchorMaxPoint - anchorMinPoint, pivot_);
    return reference + anchoredPosition_;
}

void RectTransform::SetLocalPosition(Vector2 p) {
    // The reference point does not depend on anchoredPosition_, so adding the missing distance
    // lands exactly on p, whatever the anchors are.
    Assign(anchoredPosition_, anchoredPosition_ + (p - LocalPosition()));
}

Vector2 RectTransform::Position() const {
    const RectTransform* parent = ParentRect();
    const Vector2 local = LocalPosition();
    return parent != nullptr ? parent->TransformPoint(local) : local;
}

void RectTransform::SetPosition(Vector2 world) {
    const RectTransform* parent = ParentRect();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(world) : world);
}

Affine2D RectTransform::LocalToParent() const {
    const float radians = rotationZ_ * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    const Vector2 t = LocalPosition();
    Affine2D m;
    // Scale comes first, then rotation, then the move to t: at 90 degrees with an x scale of 2,
    // the point (1, 0) goes to about (0, 2) plus t.
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

Affine2D RectTransform::LocalToWorld() const {
    if (IsCurrent(cachedToWorldStamp_))
        return cachedToWorld_;
    const RectTransform* parent = ParentRect();
    // The parent's matrix stands on the left, so a point passes through this rect's own transform
    // before the parent's. The recursion ends at a current stamp or at a rect without a parent
    // rect.
    cachedToWorld_ = parent != nullptr ? parent->LocalToWorld() * LocalToParent() : LocalToParent();
    Stamp(cachedToWorldStamp_);
    return cachedToWorld_;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    // Clockwise from the bottom left: bottom left, top left, top right, bottom right.
    return {Vector3(r.x, r.y), Vector3(r.x, r.y + r.height), Vector3(r.x + r.width, r.y + r.height),
            Vector3(r.x + r.width, r.y)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Affine2D m = LocalToWorld();
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners)
        c = Vector3(m.Apply(c.XY()));
    return corners;
}

// Gives the axis-aligned box around the four world corners, which is larger than the rectangle
// itself when that is turned: a 100 by 100 square at 45 degrees gives about 141 by 141.
Rect RectTransform::WorldRect() const {
    const std::array<Vector3, 4> c = GetWorldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& p : c) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    const Affine2D m = LocalToWorld();
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f)
        return false;  // Scaled to nothing: nothing to press.
    const Rect r = GetRect();
    // The point is tested in local space, so a turned rectangle is matched by its real shape and
    // not by the wider box of WorldRect.
    const Vector2 local = m.Inverse().Apply(world);
    // A little slack for the rounding of the inverse, so a press on the edge still counts.
    const float eps = 1e-3f;
    return local.x >= r.x - eps && local.x <= r.x + r.width + eps && local.y >= r.y - eps &&
           local.y <= r.y + r.height + eps;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent != nullptr ? parent->Size() : Vector2::Zero();
    Vector2 delta = sizeDelta_;
    // Solves the size formula of GetRect for the delta: a wanted width of 150 in a parent 200
    // wide, with anchors 0 to 1, needs -50. The other axis keeps its delta.
    SetAxis(delta, axis, size - Axis(parentSize, axis) * (Axis(anchorMax_, axis) - Axis(anchorMin_, axis)));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const RectAxis axis =
        edge == RectEdge::Left || edge == RectEdge::Right ? RectAxis::Horizontal : RectAxis::Vertical;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 min = anchorMin_, max = anchorMax_, delta = sizeDelta_, position = anchoredPosition_;
    SetAxis(min, axis, anchor);
    // With both anchors on the same edge the parent's size drops out, so the delta set next is the
    // size itself.
    SetAxis(max, axis, anchor);
    SetAxis(delta, axis, size);
    const float pivot = Axis(pivot_, axis);
    // The position runs from the edge to the pivot, and is negative from the top or right because
    // the axes grow upwards and rightwards. Inset 10, size 40 and pivot 0.5 give 30 from the left
    // and -30 from the top.
    SetAxis(position, axis, fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot);
    Assign(anchorMin_, min);
    Assign(anchorMax_, max);
    Assign(sizeDelta_, delta);
    Assign(anchoredPosition_, position);
    NotifyIfSizeChanged();
}

void RectTransform::NotifyIfSizeChanged() {
    NotifyIfSizeChangedAt(0);
}

void RectTransform::NotifyIfSizeChangedAt(int depth) {
    Object* object = GetObject();
    if (object == nullptr || IsDestroyed())
        return;
    if (depth > kMaxNoticeDepth) {
        Object::NoteTreeChange(*object);  // Cut short: the next UI pass looks here again.
        return;
    }
    const Vector2 size = Size();
    // An unchanged size also ends the walk down the tree, as the children's sizes depend on this
    // size and not on where the rectangle lies.
    if (hasToldSize_ && size == lastToldSize_)
        return;
    const bool first = !hasToldSize_;
    // Stored before any listener runs: one that sets this rectangle again is then compared with
    // the new size, and setting the same size starts no further notice.
    lastToldSize_ = size;
    hasToldSize_ = true;
    if (first)
        return;  // Not woken yet: the first size is the starting point, not a change.
    for (Component* c : object->Components()) {
        auto* listener = ComponentCast<RectTransformListener>(c);
        if (listener == nullptr || !c->IsActiveAndEnabled())
            continue;
        Guarded("OnRectTransformDimensionsChange of " + World::Describe(*c),
                [listener] { listener->OnRectTransformDimensionsChange(); });
    }
    // Children follow after this object's own listeners. A child whose anchors coincide keeps its
    // size and returns at the comparison above, while a stretched one tells its listeners and
    // passes the notice on.
    for (Object* child : object->Children()) {
        if (auto* rt = child->GetComponent<RectTransform>())
            rt->NotifyIfSizeChangedAt(depth + 1);
    }
}

}  // namespace engine
