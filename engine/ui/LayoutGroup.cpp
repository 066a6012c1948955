// Layout groups: the children, their placement and the dirty test.
#include "engine/ui/LayoutGroup.h"

#include "engine/Object.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

// Finds the children a layout group places and decides when they must be placed again. SetLayout
// has the derived class arrange them, then stores a signature made of the group's own size and
// each child's handle and size; IsDirty compares a fresh signature with it. Construction and
// destruction keep the rebuilder's registry in step, so a freed group leaves no pointer there.
LayoutGroup::LayoutGroup() {
    LayoutRebuilder::NoteCreated(*this);
}

LayoutGroup::~LayoutGroup() {
    LayoutRebuilder::NoteGone(*this);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    const Object* object = GetObject();
    if (object == nullptr)
        return children;
    for (Object* child : object->Children()) {
        if (!child->ActiveSelf())
            continue;
        if (const LayoutElement* element = child->GetComponent<LayoutElement>();
            element != nullptr && element->IsEnabled() && element->IgnoreLayout())
            continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>())
            children.push_back(rt);
    }
    return children;
}

float LayoutGroup::SizeOn(const RectTransform& rt, RectAxis axis) {
    const Vector2 size = rt.Size();
    return axis == RectAxis::Horizontal ? size.x : size.y;
}

Vector2 LayoutGroup::OwnSize() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt != nullptr ? rt->Size() : Vector2::Zero();
}

void LayoutGroup::PlaceChild(RectTransform& child, RectAxis axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == RectAxis::Horizontal ? RectEdge::Left : RectEdge::Top, pos,
                                        size);
}

std::vector<LayoutGroup::ChildKey> LayoutGroup::Signature() const {
    std::vector<ChildKey> keys;
    // The group's own size goes first, under slot 0 and generation 0, so resizing the group alone
    // already makes the signatures differ.
    keys.push_back(ChildKey{0, 0, OwnSize()});
    for (const RectTransform* rt : LayoutChildren()) {
        keys.push_back(ChildKey{rt->HandleSlot(), rt->HandleGeneration(), rt->Size()});
    }
    return keys;
}

bool LayoutGroup::IsDirty() const {
    return dirty_ || Signature() != lastSignature_;
}

void LayoutGroup::SetLayout() {
    ArrangeChildren();
    dirty_ = false;
    // Taken after arranging, which may resize children: a signature from before would make the
    // group look dirty again at once.
    lastSignature_ = Signature();
}

}  // namespace engine
