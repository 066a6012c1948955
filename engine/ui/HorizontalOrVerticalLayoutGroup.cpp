// Row and column layouts.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace engine {

// With control of the axis, an enabled nested group is asked for its preferred size, which may in
// turn ask groups nested deeper. An uncontrolled axis, a disabled group or a child without one
// falls back to the child's current size.
float HorizontalOrVerticalLayoutGroup::ChildPreferred(const RectTransform& child, RectAxis axis) const {
    if (Controls(axis)) {
        if (const LayoutGroup* nested = child.GetComponent<LayoutGroup>();
            nested != nullptr && nested->IsEnabled()) {
            const Vector2 preferred = nested->PreferredSize();
            return axis == RectAxis::Horizontal ? preferred.x : preferred.y;
        }
    }
    return SizeOn(child, axis);
}

// Sums the children along the line and takes the largest across it. A row of widths 50 and 30 with
// spacing 10 and padding 5 on both sides gives 50 + 30 + 10 + 10 = 100; without children only the
// padding is left.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const RectAxis mainAxis = vertical_ ? RectAxis::Vertical : RectAxis::Horizontal;
    const RectAxis crossAxis = vertical_ ? RectAxis::Horizontal : RectAxis::Vertical;
    const std::vector<RectTransform*> children = LayoutChildren();
    float along = 0.0f;
    float across = 0.0f;
    for (const RectTransform* c : children) {
        along += ChildPreferred(*c, mainAxis);
        across = std::max(across, ChildPreferred(*c, crossAxis));
    }
    // size() is unsigned, so an empty list would wrap round to a huge number of gaps.
    if (!children.empty())
        along += spacing_ * static_cast<float>(children.size() - 1);
    const RectOffset& pad = Padding();
    return vertical_ ? Vector2(across + pad.Horizontal(), along + pad.Vertical())
                     : Vector2(along + pad.Horizontal(), across + pad.Vertical());
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren() {
    const std::vector<RectTransform*> children = LayoutChildren();
    // The gap count and the equal share below both need at least one child.
    if (children.empty())
        return;
    const Vector2 own = OwnSize();
    const RectOffset& pad = Padding();
    const TextAnchor alignment = ChildAlignment();

    for (RectAxis axis : {RectAxis::Horizontal, RectAxis::Vertical}) {
        const bool horizontal = axis == RectAxis::Horizontal;
        const float start = horizontal ? pad.left : pad.top;
        const float inner = (horizontal ? own.x : own.y) - (horizontal ? pad.Horizontal() : pad.Vertical());
        const float align = horizontal ? HorizontalFraction(alignment) : VerticalFractionFromTop(alignment);
        // True for the horizontal axis of a row and the vertical axis of a column.
        const bool alongLine = horizontal != vertical_;

        if (alongLine) {
            std::vector<float> sizes;
            float total = spacing_ * static_cast<float>(children.size() - 1);
            for (const RectTransform* c : children) {
                sizes.push_back(ChildPreferred(*c, axis));
                total += sizes.back();
            }
            const float free = inner - total;
            // With inner 200, sizes 50 and 30 and spacing 10, free is 110 and share 55: slots of
            // 105 and 85 plus the gap fill 200 exactly.
            if (Expands(axis) && free > 0.0f) {
                const float share = free / static_cast<float>(children.size());
                float pos = start;
                for (std::size_t i = 0; i < children.size(); ++i) {
                    const float slot = sizes[i] + share;
                    const float size = Controls(axis) ? slot : sizes[i];
                    PlaceChild(*children[i], axis, pos + (slot - size) * align, size);
                    pos += slot + spacing_;
                }
            } else {
                float pos = start + free * align;
                for (std::size_t i = 0; i < children.size(); ++i) {
                    PlaceChild(*children[i], axis, pos, sizes[i]);
                    pos += sizes[i] + spacing_;
                }
            }
        } else {
            for (RectTransform* c : children) {
                // Expand without control changes nothing across the line.
                const float size = Controls(axis) && Expands(axis) ? inner : ChildPreferred(*c, axis);
                PlaceChild(*c, axis, start + (inner - size) * align, size);
            }
        }
    }
}

}  // namespace engine
