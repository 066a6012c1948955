// Canvas groups: combining the groups up the tree.
#include "engine/ui/CanvasGroup.h"

#include "engine/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Visits the live groups from the object upwards; stops after the object that holds a group ignoring its
// parents. visit returns false to stop early.
template <class F>
void ForEachGroup(const Object* object, F&& visit) {
    if (CanvasGroup::LiveCount() == 0)
        return;
    // Asked by every control's tint refresh, up the whole chain: the components are visited in place.
    for (const Object* o = object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        bool done = false;
        o->ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            if (done || !g.IsActiveAndEnabled())
                return;
            if (!visit(g)) {
                done = true;
                return;
            }
            stop = stop || g.IgnoreParentGroups();
        });
        if (done || stop)
            return;
    }
}

}  // namespace

CanvasGroup::CanvasGroup() {
    ++liveCount_;
}

CanvasGroup::~CanvasGroup() {
    --liveCount_;
}

void CanvasGroup::SetAlpha(float alpha) {
    if (!(alpha > 0.0f))
        alpha = 0.0f;
    if (alpha > 1.0f)
        alpha = 1.0f;
    alpha_ = alpha;
}

void CanvasGroup::SetInteractable(bool on) {
    if (interactable_ == on)
        return;
    interactable_ = on;
    TellSelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (ignoreParentGroups_ == on)
        return;
    ignoreParentGroups_ = on;
    TellSelectables();
}

float CanvasGroup::EffectiveAlpha(const Object* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha_;
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Object* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.interactable_;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Object* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts_;
        return allowed;
    });
    return allowed;
}

void CanvasGroup::TellSelectables() {
    Object* object = GetObject();
    if (object == nullptr)
        return;
    for (Selectable* s : object->GetComponentsInChildren<Selectable>(true))
        s->RefreshState();
}

}  // namespace engine
