// Masks: clipping tests for the hit test.
#include "engine/ui/Mask.h"

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Tests a point against masks: IsVisibleAt climbs from an object through its ancestors and stops
// at the first mask whose Passes refuses the point.
bool Mask::Passes(Vector2 world) const {
    if (!IsActiveAndEnabled())
        return true;
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt == nullptr || rt->ContainsWorldPoint(world);
}

bool Mask::IsVisibleAt(const Object* object, Vector2 world) {
    for (const Object* o = object; o != nullptr; o = o->Parent()) {
        for (const Mask* m : o->GetComponents<Mask>()) {
            if (!m->Passes(world))
                return false;
        }
    }
    // A null object has no masks to check, so it counts as visible.
    return true;
}

}  // namespace engine
