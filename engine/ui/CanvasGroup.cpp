// Canvas groups: combining the groups up the tree.
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Visits the live groups from the object upwards; stops after the object that holds a group ignoring its
// parents. visit returns false to stop early.
template <class F>
void ForEachGroup(const Object* object, F&& visit) {
    // Asked by every control's tint refresh, up the whole chain: the components are visited in place, and
    // only on objects that may hold a group.
    if (!CanvasGroup::AnyExists())
        return;
    for (const Object* o = object; o != nullptr; o = o->Parent()) {
        if (!CanvasGroup::MayBeOn(o))
            continue;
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

// Every group made and not yet freed, so that whether one sits on an object is told without looking
// at the object's components while there are few.
std::vector<const CanvasGroup*>& LiveGroups() {
    static auto* groups = new std::vector<const CanvasGroup*>();  // Never destroyed: groups may outlive it.
    return *groups;
}

constexpr std::size_t kFewGroups = 8;

}  // namespace

CanvasGroup::CanvasGroup() {
    LiveGroups().push_back(this);
    ++liveCount_;
}

CanvasGroup::~CanvasGroup() {
    std::erase(LiveGroups(), this);
    --liveCount_;
}

bool CanvasGroup::MayBeOnAmongLive(const Object* object) {
    const std::vector<const CanvasGroup*>& groups = LiveGroups();
    if (groups.size() > kFewGroups)
        return true;
    for (const CanvasGroup* g : groups) {
        if (g->GetObject() == object)
            return true;
    }
    return false;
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
