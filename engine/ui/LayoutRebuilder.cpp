// The layout rebuild passes.
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kPasses = 2;

bool HasEnabledGroup(const Object& o) {
    const LayoutGroup* g = o.GetComponent<LayoutGroup>();
    return g != nullptr && g->IsActiveAndEnabled();
}

Object* LayoutRoot(Object* o, const Object& limit) {
    while (o != &limit && o->Parent() != nullptr && HasEnabledGroup(*o->Parent()))
        o = o->Parent();
    return o;
}

bool IsWithin(const Object* o, const Object* ancestor) {
    for (; o != nullptr; o = o->Parent()) {
        if (o == ancestor)
            return true;
    }
    return false;
}

}  // namespace

void LayoutRebuilder::Rebuild(Object& root) {
    if (!root.ActiveInHierarchy())
        return;
    const std::vector<Object*> objects = root.SubtreeInOrder(false);
    for (int pass = 0; pass < kPasses; ++pass) {
        // Reversed pre-order reaches every child before its parent.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            for (ContentSizeFitter* f : (*it)->GetComponents<ContentSizeFitter>()) {
                if (f->IsActiveAndEnabled())
                    f->Fit();
            }
        }
        for (Object* o : objects) {
            for (LayoutGroup* g : o->GetComponents<LayoutGroup>()) {
                if (g->IsActiveAndEnabled())
                    g->SetLayout();
            }
        }
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect != nullptr && rect->GetObject() != nullptr)
        Rebuild(*rect->GetObject());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect == nullptr)
        return;
    if (LayoutGroup* g = rect->GetComponent<LayoutGroup>())
        g->SetDirty();
}

void LayoutRebuilder::RebuildDirty(Object& root) {
    // Runs every frame: a kept list and one walk in place, so nothing is allocated while nothing is dirty.
    static std::vector<Object*> roots;
    roots.clear();
    auto note = [&](Component& c) {
        Object* r = LayoutRoot(c.GetObject(), root);
        if (std::find(roots.begin(), roots.end(), r) == roots.end())
            roots.push_back(r);
    };
    std::vector<Component*> fitters;  // Noted after the groups, as before; empty unless one is dirty.
    root.VisitSubtree([&](Object& o) {
        o.ForEachComponent<LayoutGroup>([&](LayoutGroup& g) {
            if (g.IsActiveAndEnabled() && g.IsDirty())
                note(g);
        });
        o.ForEachComponent<ContentSizeFitter>([&](ContentSizeFitter& f) {
            if (f.IsActiveAndEnabled() && f.IsDirty())
                fitters.push_back(&f);
        });
    });
    for (Component* f : fitters)
        note(*f);
    const std::vector<Object*> dirtyRoots = roots;  // Rebuild may lay out nested dirty parts again.
    for (Object* r : dirtyRoots) {
        const bool nested = std::any_of(dirtyRoots.begin(), dirtyRoots.end(), [r](const Object* other) {
            return other != r && IsWithin(r, other);
        });
        if (!nested)
            Rebuild(*r);
    }
}

}  // namespace engine
