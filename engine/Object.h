// The game object: a named node of a scene's tree with an active flag, a parent, ordered children and the
// components it owns. Objects are made by Object::Create, CreateChild, Scene::CreateObject, scene builders
// and templates, and end by Destroy (or with their scene); a handle to one reads empty afterwards.
// The rect transform of the UI layer is an ordinary component (engine/ui/RectTransform.h) that works on
// this tree's parent and sibling order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {

class Scene;
class World;

class Object final : public HandleTarget {
  public:
    // A new active object under parent, or a root of the active scene when parent is null.
    static Object* Create(std::string name, Object* parent = nullptr);

    // An object by name ("PlayButton", the first in tree order) or by path from a root
    // ("Canvas/Panel/PlayButton"), in the kept objects and the active scene. Inactive objects only when
    // asked.
    static Object* Find(std::string_view nameOrPath, bool includeInactive = false);

    ~Object() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;  // Active itself and every ancestor; false once destroyed.
    void SetActive(bool active);     // Runs OnEnable/OnDisable (and a first Awake) over the subtree at once.
    bool IsDestroyed() const { return destroyed_; }

    Scene* GetScene() const { return scene_; }  // Null once destroyed.
    Object* Parent() const { return parent_; }
    Object* Root();
    // Moves the object (and its subtree) under parent, last among its children, or to the roots of its
    // own scene for null. Refused (false, a warning) for a destroyed object, or a parent inside the
    // object's own subtree or destroyed.
    bool SetParent(Object* parent);

    std::size_t ChildCount() const { return children_.size(); }
    Object* Child(std::size_t index) const;  // Null when out of range.
    std::vector<Object*> Children() const;   // A copy: safe to walk while the tree changes.
    Object* CreateChild(std::string name);   // A new active child, last in order.
    // A descendant by relative path ("Panel/PlayButton"); inactive descendants included.
    Object* FindChild(std::string_view path) const;
    std::string Path() const;  // From the root: "Canvas/Panel/PlayButton".

    // Changes whenever an object moves to another parent or place among its siblings, or a component comes
    // or goes anywhere, so that what is worked out from the tree (the rectangles of the UI, the lists of
    // the hook walks) can be kept until it changes.
    static std::uint64_t StructureVersion() { return structureVersion_; }

    // Objects where the tree changed in a way that what is kept per rectangle below them may have missed
    // (moved to another parent, set active, a component added outside a build or removed), noted since
    // the last take, oldest first; all true when too many were noted to list. The UI pass checks the
    // rectangles below these instead of below every canvas.
    static bool TakeTreeChanges(std::vector<Handle<Object>>& out);
    static void NoteTreeChange(Object& at);

    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);  // Clamped to the last place.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Adds a component of type T (constructed with args). On an active object outside a build it wakes at
    // once (Awake, then OnEnable when enabled); inside a scene build or a template it wakes after the build.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "Only components can be added to an object.");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()))
                return t;
        }
        return nullptr;
    }
    // Calls fn for each component of type T on this object, without making a list (per-frame passes).
    template <class T, class F>
    void ForEachComponent(F&& fn) const {
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()))
                fn(*t);
        }
    }
    // Calls fn for this object and each descendant in tree order, skipping inactive subtrees unless asked;
    // no list is made. fn must not change the tree.
    template <class F>
    void VisitSubtree(F&& fn, bool includeInactive = false) {
        if (!includeInactive && !activeSelf_)
            return;
        fn(*this);
        for (const auto& child : children_)
            child->VisitSubtree(fn, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()))
                found.push_back(t);
        }
        return found;
    }
    // This object and its descendants in tree order; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        return FirstInSubtree<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Object* o : SubtreeInOrder(includeInactive)) {
            for (T* t : o->GetComponents<T>())
                found.push_back(t);
        }
        return found;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    std::vector<Component*> Components() const;  // A copy, in the order they were added.

    // This object and its descendants in tree order (pre-order); inactive ones only when asked.
    std::vector<Object*> SubtreeInOrder(bool includeInactive = true) const;

    // The first component of type T at or below this object in tree order, without making a list;
    // inactive children only when asked (this object is taken as it is).
    template <class T>
    T* FirstInSubtree(bool includeInactive) const {
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_)
                continue;
            if (T* t = child->FirstInSubtree<T>(includeInactive))
                return t;
        }
        return nullptr;
    }

  private:
    friend class Scene;
    friend class World;

    Object(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> component);
    static void NoteStructureChanged() { ++structureVersion_; }

    static inline std::uint64_t structureVersion_ = 1;

    std::string name_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool awaitingBuild_ = false;  // Made inside a scene build or a template: wakes when the build ends.
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Runs OnDisable and OnDestroy at once (the whole subtree for an object) and frees at the end of the frame.
// Null, or a target destroyed already, is ignored.
void Destroy(Object* object);
void Destroy(Component* component);
template <class T>
void Destroy(const Handle<T>& handle) {
    if (T* target = handle.Get())
        Destroy(target);
}

// Every object of the kept objects and the active scene, in tree order; inactive ones only when asked.
std::vector<Object*> AllObjects(bool includeInactive = false);

// The roots of the kept objects, then of the active scene, in order: the tops of the tree order of
// AllObjects, for walks that make no list.
std::size_t RootObjectCount();
Object* RootObjectAt(std::size_t index);

// The first component of type T in tree order (on active objects unless includeInactive), or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    const std::size_t roots = RootObjectCount();
    for (std::size_t i = 0; i < roots; ++i) {
        const Object* root = RootObjectAt(i);
        if (!includeInactive && !root->ActiveInHierarchy())
            continue;
        if (T* t = root->FirstInSubtree<T>(includeInactive))
            return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (Object* o : AllObjects(includeInactive)) {
        for (T* t : o->GetComponents<T>())
            found.push_back(t);
    }
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return object_ != nullptr ? object_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_ != nullptr ? object_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_ != nullptr ? object_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
