// The rectangle of a user-interface object: anchors in its parent's rectangle, pivot, anchored position,
// size delta, scale and rotation about the screen's axis, and the world rectangle they give through the
// parent chain. A canvas drives the root's rectangle so that world units are screen pixels.
//
// Geometry, per axis: the anchor rectangle spans parent min + parent size × anchorMin to
// parent min + parent size × anchorMax; the size is its extent plus sizeDelta; the pivot sits at the anchor
// reference point (the anchor rectangle's point at the pivot fraction) plus anchoredPosition. The local
// rectangle has the pivot at the origin. A parent without a rect transform counts as a zero rectangle at
// the origin with no transform.
//
// Holds UI state only; nothing here is saved.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vector2.h"
#include "engine/ui/Vector3.h"

namespace engine {

// Implemented by components that want to hear that their object's rectangle changed size (a fitted grid
// resizing its cells). Called on the object's active and enabled components, through the guarded boundary.
class RectTransformListener {
  public:
    virtual ~RectTransformListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;  // From NotifyIfSizeChanged, once per new size.
};

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

// A 2-D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;  // This after o.
    // The inverse map; a degenerate map (a zero scale) inverts to one that sends everything to the origin.
    Affine2D Inverse() const;
};

class RectTransform : public Component {
  public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    Vector3 LocalScale() const { return localScale_; }
    // Degrees about the axis perpendicular to the screen, counter-clockwise, read back in 0..360 as the
    // stored angle modulo 360.
    float LocalRotationZ() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);  // Keeps the anchored position: the rectangle moves around the new pivot.
    void SetAnchoredPosition(Vector2 v) { Assign(anchoredPosition_, v); }
    void SetSizeDelta(Vector2 v);
    void SetLocalScale(Vector3 v) { Assign(localScale_, v); }
    void SetLocalRotationZ(float degrees) { Assign(rotationZ_, degrees); }
    // Anchors, anchored position and size delta at once, so listeners hear one change, not three.
    void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);

    // The rectangle in its own space (pivot at the origin).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }

    // The pivot in the parent's space, and setting it (through the anchored position).
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 p);
    // The pivot in world space (screen pixels under a screen canvas), and setting it.
    Vector2 Position() const;
    void SetPosition(Vector2 world);

    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // The axis-aligned bounds of the world corners.
    Rect WorldRect() const;

    Affine2D LocalToParent() const;
    Affine2D LocalToWorld() const;
    Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return LocalToWorld().Inverse().Apply(world); }
    Vector2 TransformVector(Vector2 local) const { return LocalToWorld().ApplyVector(local); }
    Vector2 InverseTransformVector(Vector2 world) const {
        return LocalToWorld().Inverse().ApplyVector(world);
    }
    // Whether a world point falls inside the rectangle (rotation and scale included; edges count).
    bool ContainsWorldPoint(Vector2 world) const;

    // Sets the size on one axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors the rectangle to one edge of its parent at a distance inset, with the given size on that axis:
    // how layout groups place their children.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // The parent object's rect transform, or null.
    RectTransform* ParentRect() const;

    // Compares the size with the one last told and, when it differs, tells the object's listeners and
    // checks the children (whose size may follow the parent's). The setters call it; the UI frame pass
    // calls it on every rectangle to catch what setters cannot see (a new parent, a new screen size).
    void NotifyIfSizeChanged();

  protected:
    void Awake() override;

  private:
    void NotifyIfSizeChangedAt(int depth);

    // Every rectangle and world map is worked out from the values of its whole parent chain, and the UI
    // pass and the press hit test ask for them over the whole tree each frame. So each keeps the last
    // answer, good while no rectangle's value and nothing in the tree has changed since: a value set
    // through Assign, or Object::StructureVersion, moves the stamps on.
    template <class V>
    void Assign(V& field, V value) {
        if (field == value)
            return;
        field = value;
        ++geometryVersion_;
    }
    bool IsCurrent(const std::uint64_t (&stamp)[2]) const {
        return stamp[0] == geometryVersion_ && stamp[1] == Object::StructureVersion();
    }
    void Stamp(std::uint64_t (&stamp)[2]) const {
        stamp[0] = geometryVersion_;
        stamp[1] = Object::StructureVersion();
    }
    static inline std::uint64_t geometryVersion_ = 1;
    mutable Rect cachedRect_;
    mutable std::uint64_t cachedRectStamp_[2] = {0, 0};
    mutable Affine2D cachedToWorld_;
    mutable std::uint64_t cachedToWorldStamp_[2] = {0, 0};

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    float rotationZ_ = 0.0f;

    Vector2 lastToldSize_{0.0f, 0.0f};
    bool hasToldSize_ = false;
    // The parent's rectangle, found again only when the parent changed or that rectangle is gone: every
    // size and position asks for it, up the whole chain.
    mutable const Object* cachedParentObject_ = nullptr;
    mutable Handle<RectTransform> cachedParentRect_;
};

}  // namespace engine
