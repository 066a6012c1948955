// Lays the children out in one row or one column with spacing between them.
//
// Along the line each child keeps its size (with child control: a nested group's preferred size); the
// line as a whole sits in the free space by the child alignment, or, with force-expand, the free space is
// shared out equally into each child's slot (the child then fills its slot under child control, else sits
// in it by the alignment). Across the line a child keeps its size, fills the free space under child
// control with force-expand, or takes a nested group's preferred size under child control alone; it sits
// by the alignment.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) {
        spacing_ = spacing;
        SetDirty();
    }
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    bool ChildForceExpandWidth() const { return expandWidth_; }
    bool ChildForceExpandHeight() const { return expandHeight_; }
    void SetChildControlSize(bool width, bool height) {
        controlWidth_ = width;
        controlHeight_ = height;
        SetDirty();
    }
    void SetChildForceExpand(bool width, bool height) {
        expandWidth_ = width;
        expandHeight_ = height;
        SetDirty();
    }

    Vector2 PreferredSize() const override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void ArrangeChildren() override;

  private:
    float ChildPreferred(const RectTransform& child, RectAxis axis) const;
    bool Controls(RectAxis axis) const {
        return axis == RectAxis::Horizontal ? controlWidth_ : controlHeight_;
    }
    bool Expands(RectAxis axis) const { return axis == RectAxis::Horizontal ? expandWidth_ : expandHeight_; }

    bool vertical_;
    float spacing_ = 0.0f;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool expandWidth_ = false;
    bool expandHeight_ = false;
};

}  // namespace engine
