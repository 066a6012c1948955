// Content size fitters: the rectangle takes the group's preferred size.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ContentSizeFitter::ContentSizeFitter() {
    LayoutRebuilder::NoteCreated(*this);
}

ContentSizeFitter::~ContentSizeFitter() {
    LayoutRebuilder::NoteGone(*this);
}

void ContentSizeFitter::Fit() {
    // Cleared before the early return, so a fitter without a rectangle or an enabled group does
    // not stay dirty through its own flag.
    dirty_ = false;
    RectTransform* rt = GetComponent<RectTransform>();
    const LayoutGroup* group = GetComponent<LayoutGroup>();
    if (rt == nullptr || group == nullptr || !group->IsEnabled())
        return;
    const Vector2 preferred = group->PreferredSize();
    // MinSize and PreferredSize act alike here; an Unconstrained axis keeps its size.
    if (horizontal_ != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
    if (vertical_ != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
}

bool ContentSizeFitter::IsDirty() const {
    if (dirty_)
        return true;
    // A dirty group makes its fitter dirty too. A disabled group is passed over, just as Fit
    // ignores it.
    const LayoutGroup* group = GetComponent<LayoutGroup>();
    return group != nullptr && group->IsEnabled() && group->IsDirty();
}

}  // namespace engine
