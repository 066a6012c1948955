// The layout rebuild passes.
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstddef>
#include <utility>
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

// Every layout group and size fitter in existence, in the order they were made: the UI pass looks for
// dirty ones here instead of walking the whole tree each frame.
struct Registry {
    std::vector<LayoutGroup*> groups;
    std::vector<ContentSizeFitter*> fitters;
};

// Never destroyed: components may still be freed by other statics at exit.
Registry& Layouts() {
    static Registry* registry = new Registry();
    return *registry;
}

// The sibling indices from below root down to o: compared as sequences they give tree order.
void PathFrom(const Object* o, const Object& root, std::vector<std::size_t>& path) {
    path.clear();
    for (; o != nullptr && o != &root; o = o->Parent())
        path.push_back(o->SiblingIndex());
    std::reverse(path.begin(), path.end());
}

// Components below root into tree order (objects in pre-order, an object's components in the order they
// were made, which is the order they were added). Few are dirty at once, so the paths are made here.
void SortInTreeOrder(std::vector<Component*>& components, const Object& root) {
    if (components.size() < 2)
        return;
    std::vector<std::pair<std::vector<std::size_t>, Component*>> keyed;
    keyed.reserve(components.size());
    for (Component* c : components) {
        keyed.emplace_back(std::vector<std::size_t>(), c);
        PathFrom(c->GetObject(), root, keyed.back().first);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        components[i] = keyed[i].second;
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
    // Runs every frame for every root canvas: the groups and fitters are found through the registry, not
    // by walking the tree, and kept lists make a pass where nothing is dirty allocate nothing.
    static std::vector<Object*> roots;
    static std::vector<Component*> dirtyGroups;
    static std::vector<Component*> dirtyFitters;
    roots.clear();
    dirtyGroups.clear();
    dirtyFitters.clear();
    Registry& registry = Layouts();
    for (LayoutGroup* g : registry.groups) {
        if (g->IsActiveAndEnabled() && IsWithin(g->GetObject(), &root) && g->IsDirty())
            dirtyGroups.push_back(g);
    }
    for (ContentSizeFitter* f : registry.fitters) {
        if (f->IsActiveAndEnabled() && IsWithin(f->GetObject(), &root) && f->IsDirty())
            dirtyFitters.push_back(f);
    }
    // Rebuilt in tree order, the groups' layout roots first, then the fitters', as a walk would find them.
    SortInTreeOrder(dirtyGroups, root);
    SortInTreeOrder(dirtyFitters, root);
    auto note = [&](Component& c) {
        Object* r = LayoutRoot(c.GetObject(), root);
        if (std::find(roots.begin(), roots.end(), r) == roots.end())
            roots.push_back(r);
    };
    for (Component* g : dirtyGroups)
        note(*g);
    for (Component* f : dirtyFitters)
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

void LayoutRebuilder::NoteCreated(LayoutGroup& group) {
    Layouts().groups.push_back(&group);
}

void LayoutRebuilder::NoteCreated(ContentSizeFitter& fitter) {
    Layouts().fitters.push_back(&fitter);
}

void LayoutRebuilder::NoteGone(LayoutGroup& group) {
    std::erase(Layouts().groups, &group);
}

void LayoutRebuilder::NoteGone(ContentSizeFitter& fitter) {
    std::erase(Layouts().fitters, &fitter);
}

}  // namespace engine
