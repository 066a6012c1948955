// Engine-internal: the bookkeeping behind objects and components. It walks the tree for the lifecycle,
// counts the walks and builds in progress so nothing is freed under them, keeps what was destroyed until
// the end of the frame, and wakes what a build made. Game code uses Object, Component and Scene instead.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Object;
class Scene;

class World {
  public:
    enum class Broadcast { Pause, Focus, Quit };

    // Brings one component in line with its object: a first Awake when the object is active in the
    // hierarchy, OnEnable when it should be live and is not, OnDisable when it is live and should not be.
    static void Sync(Component& component);
    // Sync over the subtree in tree order (the list is taken first; subtrees below an object inactive
    // itself hold nothing to sync and are left out).
    static void SyncSubtree(Object& root);

    static void DestroyObject(Object& object);
    static void DestroyComponent(Component& component);
    // Removes a root (with its subtree) from its scene, or a child from its parent, into the free list.
    static void RetireObject(Object& object);
    static void RetireScene(std::unique_ptr<Scene> scene);
    // Moves a root object (with its subtree) to the end of another scene's roots.
    static void MoveRoot(Object& root, Scene& to);

    // The frame's walks over every live component in tree order.
    static void RunStart();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunBroadcast(Broadcast kind, bool value);

    // Builds: objects made while one is open wait, and wake (in tree order) when the outermost ends.
    static void BeginBuild();
    static void EndBuild();
    static bool IsBuilding();
    static void NoteCreated(Object& object);

    // Frees what was destroyed; does nothing while a walk, a build or a hold is in progress.
    static void FreeDestroyed();
    // Holds frees while code outside the frame's walks still uses objects it reached (an event raise, a
    // press). Releasing the outermost hold outside a frame frees what was destroyed meanwhile; inside a
    // frame the end of the frame does.
    static void HoldFrees();
    static void ReleaseFrees();
    static std::size_t PendingFreeCount();  // For tests.
    static bool IsWalking();

    // Every object in tree order: the kept objects, then the active scene.
    static std::vector<Object*> AllInOrder(bool includeInactive);
    static void AppendSubtree(const Object& root, bool includeInactive, std::vector<Object*>& out);
    // "Canvas/Panel/PlayButton (Image)": for reports.
    static std::string Describe(const Component& component);
    // Resolves a path below the given candidates (first segment against their names), depth first.
    static Object* FindPath(const std::vector<Object*>& candidates, std::string_view path,
                            bool includeInactive);

    // Calls one hook through the guarded boundary, building the report's context only on failure.
    enum class Hook { Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy, Pause, Focus, Quit };
    static void Call(Component& component, Hook hook, bool value = false);

    static void Reset();  // Application::Reset: frees everything already retired.

    static bool IsAwaitingBuild(const Object& object);  // It or an ancestor was made by an open build.
    static std::vector<Component*> LiveComponents();    // Active and enabled ones, in tree order.
    static void CollectLiveComponents(std::vector<Component*>& live);  // The same into a kept list.

    // RAII hold on frees (HoldFrees / ReleaseFrees).
    class FreeHold {
      public:
        FreeHold() { HoldFrees(); }
        ~FreeHold() { ReleaseFrees(); }
        FreeHold(const FreeHold&) = delete;
        FreeHold& operator=(const FreeHold&) = delete;
    };

    // RAII counter of a walk in progress.
    class WalkGuard {
      public:
        WalkGuard();
        ~WalkGuard();
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
    };

  private:
    template <typename Visit>
    static void ForEachLiveComponent(Visit&& visit);
    struct WalkList;
};

}  // namespace engine
