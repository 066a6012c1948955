// The lifecycle walks, builds and the free list behind objects and components.
#include "engine/World.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace engine {
namespace {

struct State {
    int walking = 0;             // Walks and builds in progress: nothing is freed meanwhile.
    int building = 0;            // Open builds.
    int holds = 0;               // Raises and presses in progress.
    std::vector<Object*> built;  // Made during the open build, in order.
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<std::unique_ptr<Object>> deadObjects;
    std::vector<std::unique_ptr<Scene>> deadScenes;
    // Lists of the hook walks, one per nesting level and kept between frames, so a frame where nothing
    // changes walks the tree without allocating. A list is gathered again only when a component went live
    // or stopped being live, or the tree or the scenes changed since: the three walks of a frame where
    // nothing changes share one gathering.
    struct KeptWalk {
        // Live components in tree order: those not started yet (emptied once Start has walked them: one
        // that goes live afterwards moves liveVersion on), and those with an Update or a LateUpdate of
        // their own (gathered again once more classes were found to have none).
        std::vector<Component*> unstarted;
        std::vector<Component*> updates;
        std::vector<Component*> lateUpdates;
        std::uint64_t idleVersion = 0;
        std::uint64_t liveVersion = 0;
        std::uint64_t structureVersion = 0;
        const Scene* kept = nullptr;
        const Scene* active = nullptr;
    };
    std::vector<std::unique_ptr<KeptWalk>> walkLists;
    std::vector<const Object*> walkStack;
    std::vector<const Object*> subtreeStack;
    int walkDepth = 0;
    std::uint64_t liveVersion = 1;  // Moved on by every change of a component's live flag.
    std::uint64_t idleVersion = 1;  // Moved on when a component is found to have no Update or LateUpdate.
    // Lists of SyncSubtree, one per nesting level.
    struct SyncList {
        std::vector<Object*> objects;
        std::vector<Object*> stack;
        std::vector<Component*> components;
    };
    std::vector<std::unique_ptr<SyncList>> syncLists;
    std::size_t syncDepth = 0;
};

// Never destroyed, like every engine registry: objects may still be freed by other statics at exit.
State& S() {
    static State* state = new State();
    return *state;
}

const char* HookName(World::Hook hook) {
    switch (hook) {
        case World::Hook::Awake:
            return "Awake";
        case World::Hook::OnEnable:
            return "OnEnable";
        case World::Hook::Start:
            return "Start";
        case World::Hook::Update:
            return "Update";
        case World::Hook::LateUpdate:
            return "LateUpdate";
        case World::Hook::OnDisable:
            return "OnDisable";
        case World::Hook::OnDestroy:
            return "OnDestroy";
        case World::Hook::Pause:
            return "OnApplicationPause";
        case World::Hook::Focus:
            return "OnApplicationFocus";
        case World::Hook::Quit:
            return "OnApplicationQuit";
    }
    return "hook";
}

void StopOwned(Component& c) {
    RoutineRunner::StopAllOf(&c);
}

// The place of an object in tree order: the scene's rank, then the sibling indices from the root down.
std::vector<std::size_t> TreeKey(Object& o) {
    std::vector<std::size_t> key;
    for (Object* p = &o; p != nullptr; p = p->Parent())
        key.push_back(p->SiblingIndex());
    const Scene* scene = o.GetScene();
    key.push_back(scene == &SceneManager::KeptScene() ? 0 : scene == &SceneManager::GetActiveScene() ? 1 : 2);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

bool World::IsAwaitingBuild(const Object& o) {
    for (const Object* p = &o; p != nullptr; p = p->parent_) {
        if (p->awaitingBuild_)
            return true;
    }
    return false;
}

std::vector<Component*> World::LiveComponents() {
    std::vector<Component*> live;
    CollectLiveComponents(live);
    return live;
}

// Every live component of the kept and the active scene, in tree order; inactive subtrees are skipped.
template <typename Visit>
void World::ForEachLiveComponent(Visit&& visit) {
    std::vector<const Object*>& stack = S().walkStack;
    for (const Scene* scene : {&SceneManager::KeptScene(), &SceneManager::GetActiveScene()}) {
        for (const auto& r : scene->roots_) {
            if (!r->ActiveInHierarchy())
                continue;
            stack.clear();
            stack.push_back(r.get());
            while (!stack.empty()) {
                const Object* o = stack.back();
                stack.pop_back();
                for (const auto& c : o->components_) {
                    if (c->live_)
                        visit(*c);
                }
                for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
                    if ((*it)->activeSelf_)
                        stack.push_back(it->get());
                }
            }
        }
    }
}

void World::CollectLiveComponents(std::vector<Component*>& live) {
    live.clear();
    ForEachLiveComponent([&live](Component& c) { live.push_back(&c); });
}

// The walk list of the current nesting level, lent for one hook walk.
struct World::WalkList {
    WalkList() {
        State& s = S();
        if (static_cast<int>(s.walkLists.size()) <= s.walkDepth)
            s.walkLists.push_back(std::make_unique<State::KeptWalk>());
        State::KeptWalk& kept = *s.walkLists[static_cast<std::size_t>(s.walkDepth++)];
        const Scene* keptScene = &SceneManager::KeptScene();
        const Scene* activeScene = &SceneManager::GetActiveScene();
        if (kept.liveVersion != s.liveVersion || kept.idleVersion != s.idleVersion ||
            kept.structureVersion != Object::StructureVersion() || kept.kept != keptScene ||
            kept.active != activeScene) {
            Gather(kept);
            kept.liveVersion = s.liveVersion;
            kept.idleVersion = s.idleVersion;
            kept.structureVersion = Object::StructureVersion();
            kept.kept = keptScene;
            kept.active = activeScene;
        }
        walk = &kept;
    }
    ~WalkList() { --S().walkDepth; }
    // One walk of the tree fills the three lists.
    static void Gather(State::KeptWalk& kept) {
        kept.unstarted.clear();
        kept.updates.clear();
        kept.lateUpdates.clear();
        ForEachLiveComponent([&kept](Component& c) {
            if (!c.started_)
                kept.unstarted.push_back(&c);
            if (!c.noUpdate_)
                kept.updates.push_back(&c);
            if (!c.noLateUpdate_)
                kept.lateUpdates.push_back(&c);
        });
    }
    WalkList(const WalkList&) = delete;
    WalkList& operator=(const WalkList&) = delete;
    State::KeptWalk* walk;
};

World::WalkGuard::WalkGuard() {
    ++S().walking;
}
World::WalkGuard::~WalkGuard() {
    --S().walking;
}

void World::Call(Component& c, Hook hook, bool value) {
    try {
        switch (hook) {
            case Hook::Awake:
                c.Awake();
                break;
            case Hook::OnEnable:
                c.OnEnable();
                break;
            case Hook::Start:
                c.Start();
                break;
            case Hook::Update:
                c.Update();
                break;
            case Hook::LateUpdate:
                c.LateUpdate();
                break;
            case Hook::OnDisable:
                c.OnDisable();
                break;
            case Hook::OnDestroy:
                c.OnDestroy();
                break;
            case Hook::Pause:
                c.OnApplicationPause(value);
                break;
            case Hook::Focus:
                c.OnApplicationFocus(value);
                break;
            case Hook::Quit:
                c.OnApplicationQuit();
                break;
        }
    } catch (const std::exception& e) {
        ReportException(&e, std::string(HookName(hook)) + " of " + Describe(c));
    } catch (...) {
        ReportException(nullptr, std::string(HookName(hook)) + " of " + Describe(c));
    }
}

void World::Sync(Component& c) {
    Object* o = c.object_;
    if (c.destroyed_ || o == nullptr)
        return;
    // One climb answers both whether a build still holds the object and whether it is active.
    bool active = true;
    for (const Object* p = o; p != nullptr; p = p->parent_) {
        if (p->awaitingBuild_)
            return;
        active = active && p->activeSelf_ && !p->destroyed_;
    }
    if (!c.awoken_ && active) {
        c.awoken_ = true;
        Call(c, Hook::Awake);
        active = o->ActiveInHierarchy();  // Awake may change the tree.
    }
    const bool wanted = !c.destroyed_ && c.enabled_ && c.awoken_ && active;
    if (wanted && !c.live_) {
        c.live_ = true;
        ++S().liveVersion;
        Call(c, Hook::OnEnable);
    } else if (!wanted && c.live_) {
        c.live_ = false;
        ++S().liveVersion;
        Call(c, Hook::OnDisable);
        StopOwned(c);
    }
}

void World::SyncSubtree(Object& root) {
    WalkGuard guard;
    // Below an object inactive itself nothing is live and nothing can wake, so such subtrees are left out
    // of the list: a hook that activates one syncs it there and then. The lists are kept per nesting level
    // (hooks may sync other subtrees), so a sync allocates nothing once the lists have grown.
    State& s = S();
    if (s.syncLists.size() <= s.syncDepth)
        s.syncLists.push_back(std::make_unique<State::SyncList>());
    State::SyncList& lists = *s.syncLists[s.syncDepth++];
    struct Leave {
        ~Leave() { --S().syncDepth; }
    } leave;
    std::vector<Object*>& objects = lists.objects;
    std::vector<Object*>& stack = lists.stack;
    objects.clear();
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        objects.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            if ((*it)->activeSelf_)
                stack.push_back(it->get());
        }
    }
    std::vector<Component*>& components = lists.components;
    for (Object* o : objects) {
        if (o->destroyed_)
            continue;
        // Taken per object as it is reached: hooks may add or destroy components meanwhile.
        components.clear();
        for (const auto& c : o->components_)
            components.push_back(c.get());
        for (Component* c : components)
            Sync(*c);
    }
}

void World::DestroyObject(Object& object) {
    if (object.destroyed_)
        return;
    WalkGuard guard;
    const std::vector<Object*> subtree = object.SubtreeInOrder(true);
    for (Object* o : subtree)
        o->destroyed_ = true;
    for (Object* o : subtree) {
        for (Component* c : o->Components()) {
            if (!c->live_)
                continue;
            c->live_ = false;
            ++S().liveVersion;
            Call(*c, Hook::OnDisable);
            StopOwned(*c);
        }
    }
    for (Object* o : subtree) {
        for (Component* c : o->Components()) {
            if (c->destroyed_)
                continue;
            c->destroyed_ = true;
            if (c->awoken_)
                Call(*c, Hook::OnDestroy);
            StopOwned(*c);
            c->ReleaseHandleSlot();
        }
    }
    for (Object* o : subtree)
        o->ReleaseHandleSlot();
    RetireObject(object);
    for (Object* o : subtree)
        o->scene_ = nullptr;
}

void World::DestroyComponent(Component& c) {
    if (c.destroyed_)
        return;
    WalkGuard guard;
    c.destroyed_ = true;
    if (c.live_) {
        c.live_ = false;
        ++S().liveVersion;
        Call(c, Hook::OnDisable);
    }
    StopOwned(c);
    if (c.awoken_)
        Call(c, Hook::OnDestroy);
    StopOwned(c);
    c.ReleaseHandleSlot();
    if (Object* o = c.object_) {
        auto& list = o->components_;
        auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
        if (it != list.end()) {
            S().deadComponents.push_back(std::move(*it));
            list.erase(it);
            Object::NoteStructureChanged();
            if (!o->destroyed_)
                Object::NoteTreeChange(*o);
        }
    }
}

void World::RetireObject(Object& object) {
    std::vector<std::unique_ptr<Object>>* list = nullptr;
    if (object.parent_ != nullptr) {
        list = &object.parent_->children_;
    } else if (object.scene_ != nullptr) {
        list = &object.scene_->roots_;
    }
    if (list == nullptr)
        return;
    auto it =
        std::find_if(list->begin(), list->end(), [&object](const auto& p) { return p.get() == &object; });
    if (it == list->end())
        return;
    S().deadObjects.push_back(std::move(*it));
    list->erase(it);
    Object::NoteStructureChanged();
}

void World::RetireScene(std::unique_ptr<Scene> scene) {
    if (scene)
        S().deadScenes.push_back(std::move(scene));
}

void World::MoveRoot(Object& root, Scene& to) {
    Scene* from = root.scene_;
    if (from == nullptr || from == &to || root.parent_ != nullptr)
        return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&root](const auto& p) { return p.get() == &root; });
    if (it == from->roots_.end())
        return;
    to.roots_.push_back(std::move(*it));
    from->roots_.erase(it);
    Object::NoteStructureChanged();
    for (Object* o : root.SubtreeInOrder(true))
        o->scene_ = &to;
}

void World::RunStart() {
    WalkGuard guard;
    WalkList walk;
    for (Component* c : walk.walk->unstarted) {
        if (!c->live_ || c->started_)
            continue;
        c->started_ = true;
        Call(*c, Hook::Start);
    }
    // Each was started or was not live; one that goes live again moves liveVersion on, which gathers anew.
    walk.walk->unstarted.clear();
}

void World::RunUpdate() {
    WalkGuard guard;
    WalkList walk;
    bool foundIdle = false;
    for (Component* c : walk.walk->updates) {
        if (c->live_ && c->started_) {
            Call(*c, Hook::Update);
            foundIdle = foundIdle || c->noUpdate_;
        }
    }
    if (foundIdle)
        ++S().idleVersion;
}

void World::RunLateUpdate() {
    WalkGuard guard;
    WalkList walk;
    bool foundIdle = false;
    for (Component* c : walk.walk->lateUpdates) {
        if (c->live_ && c->started_) {
            Call(*c, Hook::LateUpdate);
            foundIdle = foundIdle || c->noLateUpdate_;
        }
    }
    if (foundIdle)
        ++S().idleVersion;
}

void World::RunBroadcast(Broadcast kind, bool value) {
    WalkGuard guard;
    const Hook hook = kind == Broadcast::Pause   ? Hook::Pause
                      : kind == Broadcast::Focus ? Hook::Focus
                                                 : Hook::Quit;
    for (Component* c : LiveComponents()) {
        if (c->live_)
            Call(*c, hook, value);
    }
}

void World::BeginBuild() {
    ++S().building;
    ++S().walking;
}

void World::EndBuild() {
    State& s = S();
    --s.walking;
    if (--s.building > 0)
        return;
    std::vector<Object*> built = std::move(s.built);
    s.built.clear();
    // The tops of what was built: objects whose parent was not built with them.
    std::vector<Object*> tops;
    for (Object* o : built) {
        if (!o->destroyed_ && (o->parent_ == nullptr || !o->parent_->awaitingBuild_))
            tops.push_back(o);
    }
    for (Object* o : built)
        o->awaitingBuild_ = false;
    std::vector<std::pair<std::vector<std::size_t>, Object*>> ordered;
    for (Object* o : tops)
        ordered.emplace_back(TreeKey(*o), o);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    WalkGuard guard;
    for (auto& [key, o] : ordered) {
        if (!o->destroyed_)
            SyncSubtree(*o);
    }
}

bool World::IsBuilding() {
    return S().building > 0;
}

void World::NoteCreated(Object& object) {
    State& s = S();
    if (s.building == 0)
        return;
    object.awaitingBuild_ = true;
    s.built.push_back(&object);
}

void World::HoldFrees() {
    ++S().holds;
}

void World::ReleaseFrees() {
    State& s = S();
    if (s.holds > 0)
        --s.holds;
    if (s.holds == 0 && !Application::IsInFrame())
        FreeDestroyed();
}

void World::FreeDestroyed() {
    State& s = S();
    if (s.walking > 0 || s.holds > 0)
        return;
    // Destructors may destroy more; go on until nothing is left.
    while (!s.deadComponents.empty() || !s.deadObjects.empty() || !s.deadScenes.empty()) {
        auto components = std::move(s.deadComponents);
        auto objects = std::move(s.deadObjects);
        auto scenes = std::move(s.deadScenes);
        s.deadComponents.clear();
        s.deadObjects.clear();
        s.deadScenes.clear();
        components.clear();
        objects.clear();
        scenes.clear();
    }
}

std::size_t World::PendingFreeCount() {
    const State& s = S();
    return s.deadComponents.size() + s.deadObjects.size() + s.deadScenes.size();
}

bool World::IsWalking() {
    return S().walking > 0;
}

void World::AppendSubtree(const Object& root, bool includeInactive, std::vector<Object*>& out) {
    if (!includeInactive && !root.ActiveInHierarchy())
        return;
    // Calls nothing, so one kept stack serves every call.
    std::vector<const Object*>& stack = S().subtreeStack;
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        out.push_back(const_cast<Object*>(o));
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            if (includeInactive || (*it)->activeSelf_)
                stack.push_back(it->get());
        }
    }
}

std::vector<Object*> World::AllInOrder(bool includeInactive) {
    std::vector<Object*> out;
    for (const Scene* scene : {&SceneManager::KeptScene(), &SceneManager::GetActiveScene()}) {
        for (const auto& r : scene->roots_)
            AppendSubtree(*r, includeInactive, out);
    }
    return out;
}

std::string World::Describe(const Component& c) {
    const std::string path = c.object_ != nullptr ? c.object_->Path() : std::string("(no object)");
    return path + " (" + c.TypeName() + ")";
}

Object* World::FindPath(const std::vector<Object*>& candidates, std::string_view path, bool includeInactive) {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty())
        return nullptr;
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Object* o : candidates) {
        if (o->destroyed_ || o->name_ != head)
            continue;
        if (!includeInactive && !o->ActiveInHierarchy())
            continue;
        if (slash == std::string_view::npos)
            return o;
        if (rest.empty())
            continue;  // "Panel/": a trailing slash names nothing.
        if (Object* found = FindPath(o->Children(), rest, includeInactive))
            return found;
    }
    return nullptr;
}

void World::Reset() {
    State& s = S();
    s.walking = 0;
    s.building = 0;
    s.holds = 0;
    for (Object* o : s.built)
        o->awaitingBuild_ = false;
    s.built.clear();
    FreeDestroyed();
}

}  // namespace engine
