// The base of layout groups: components that place (and, where they control it, size) the active
// children of their object inside its rectangle, less the padding. Children are placed from the top
// left: their anchors go to the parent's left or top edge, as their position is driven from there.
//
// A group is dirty when a setting changed or when its children (which ones, their order, activity or
// size) or its own size differ from the last layout; the UI frame pass rebuilds dirty groups, and
// LayoutRebuilder::ForceRebuildLayoutImmediate rebuilds at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Vector2.h"

namespace engine {

// Space kept free inside a rectangle's edges, in layout units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component {
  public:
    LayoutGroup();
    ~LayoutGroup() override;

    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& padding) {
        padding_ = padding;
        SetDirty();
    }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) {
        childAlignment_ = alignment;
        SetDirty();
    }

    // The size the group wants for its children as they are now, padding included (what a content size
    // fitter gives it).
    virtual Vector2 PreferredSize() const = 0;
    // Places the children in the current rectangle; records the layout as clean.
    void SetLayout();

    void SetDirty() { dirty_ = true; }
    bool IsDirty() const;

    // The children the group places: active ones with a rect transform, in order.
    std::vector<RectTransform*> LayoutChildren() const;

  protected:
    virtual void ArrangeChildren() = 0;  // Called by SetLayout, from the rebuilder when the group is dirty.

    // pos: distance of the child's leading edge from this rectangle's left (horizontal) or top (vertical)
    // edge; size: the child's size on that axis (its current one when it is not controlled).
    static void PlaceChild(RectTransform& child, RectAxis axis, float pos, float size);
    static float SizeOn(const RectTransform& rt, RectAxis axis);
    Vector2 OwnSize() const;

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

  private:
    struct ChildKey {
        std::uint32_t slot;
        std::uint32_t generation;
        Vector2 size;
        friend bool operator==(const ChildKey&, const ChildKey&) = default;
    };
    std::vector<ChildKey> Signature() const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool dirty_ = true;
    std::vector<ChildKey> lastSignature_;
};

}  // namespace engine
