// The base component and its lifecycle. A component belongs to one object, which owns it; the engine calls
// the hooks below, each through the guarded boundary (a failure is reported and the engine goes on as if
// the hook had returned).
//
// Hooks, in the order one component meets them:
//   Awake        once, when its object is first active in the hierarchy: at once when the component is
//                added to an active object, else when the object becomes active. Also for a disabled
//                component. Objects built by a scene builder or a template wake after the whole build.
//   OnEnable     each time it becomes active and enabled: right after Awake, on SetEnabled(true), and when
//                its object becomes active in the hierarchy again.
//   Start        once, at the start of the first frame in which it is active and enabled, before any
//                Update of that frame. A component that wakes during a frame starts in the next frame.
//   Update       each frame while active and enabled, once started.
//   LateUpdate   each frame, after every Update, routine step and frame system (tweens and delayed calls).
//   OnDisable    each time it stops being active and enabled (SetEnabled(false), its object or an ancestor
//                set inactive, destroyed), only after a matching OnEnable. Its routines stop afterwards.
//   OnDestroy    once, when it or its object is destroyed (Destroy, the unload of its scene, quitting), only
//                if it woke. Its handles read empty from then on; its memory goes at the end of the frame.
//   OnApplicationPause(paused), OnApplicationFocus(focused), OnApplicationQuit()
//                when the app is paused or resumed, loses or gains focus, and once when it quits (before
//                everything is destroyed); these reach active and enabled components only.
//
// Order: within an object, components in the order they were added; across objects, tree order (a parent
// before its children, siblings in order), the objects kept across scene loads before those of the active
// scene. When objects wake, each component gets Awake and then OnEnable before the next one's Awake.
// Destroying an object runs OnDisable over its subtree in tree order, then OnDestroy over it.
//
// The frame (Application::Frame): clock; input (pointer presses, back key); Start; Update; routines;
// frame systems (tweens and delayed calls, canvases); LateUpdate; routines waiting for the end of the frame;
// scene loads; freeing what was destroyed.
//
// Edge cases:
//   - A child added in Awake wakes at once (each of its components as it is added), inside the parent's
//     Awake, so before the parent's OnEnable.
//   - An object destroyed in Update gets OnDisable and OnDestroy at once; the rest of that Update walk
//     skips it, and the memory is freed at the end of the frame, so `this` stays valid until then.
//   - A component that sets its object inactive in OnEnable gets OnDisable at once; the object's later
//     components get neither Awake nor OnEnable until the object is active again.
//   - Each walk takes its list at the start: what is added or enabled during a walk is not called by it,
//     and what is destroyed or disabled meanwhile is skipped.
//   - Destroying twice is harmless; the second call does nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class Object;
class Scene;
class World;

class Component : public HandleTarget {
  public:
    Component() = default;
    ~Component() override;

    Object* GetObject() const { return object_; }  // The owning object; set before Awake.
    Scene* GetScene() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);  // OnEnable or OnDisable at once when the object is active.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    bool HasStarted() const { return started_; }

    // The class name (demangled), for reports and logs.
    std::string TypeName() const;

    // Runs the routine at once up to its first wait. Refused (empty handle, a warning in the log) when the
    // component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    // The engine's own Update and LateUpdate tell it that the class has none of its own, so the frame's
    // walks leave it out from then on; an override need not call them.
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet.
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;      // Its Update is the engine's empty one.
    bool noLateUpdate_ = false;  // Its LateUpdate is the engine's empty one.
};

// A checked cast from a component to one of its classes or interfaces. The per-frame lookups (the UI pass,
// the press hit test) ask it of every component in the tree, and a plain dynamic_cast walks the class
// tree with string compares each time; whether a class converts to T is the same for all its objects, so
// one dynamic_cast per class answers for the rest. The answers sit in a small table per T and thread,
// keyed by the class's type record: two classes sharing a slot cost a fresh cast, never a wrong answer.
template <class T>
T* ComponentCast(Component* c) {
    if (c == nullptr)
        return nullptr;
    struct Slot {
        const std::type_info* type = nullptr;
        bool converts = false;
    };
    // A class is looked for in a few neighbouring slots (it takes an empty one, or the first when all are
    // taken): with one slot per class, two classes met side by side in one walk could share it and miss
    // on every visit.
    constexpr std::size_t kSlots = 256, kWays = 4;
    thread_local std::array<Slot, kSlots> slots;
    const std::type_info* type = &typeid(*c);
    const auto mixed =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
    const std::size_t first = static_cast<std::size_t>(mixed >> 56) % kSlots;
    Slot* found = nullptr;
    for (std::size_t way = 0; way < kWays && found == nullptr; ++way) {
        Slot& candidate = slots[(first + way) % kSlots];
        if (candidate.type == type || candidate.type == nullptr)
            found = &candidate;
    }
    Slot& slot = found != nullptr ? *found : slots[first];
    if (slot.type != type) {
        slot.type = type;
        slot.converts = dynamic_cast<T*>(c) != nullptr;
    }
    if (!slot.converts)
        return nullptr;
    if constexpr (requires(Component * p) { static_cast<T*>(p); })
        return static_cast<T*>(c);  // A class derived from the component: no search needed.
    else
        return dynamic_cast<T*>(c);  // An interface beside the component: found through the class tree.
}

}  // namespace engine

#include "engine/Object.h"  // The templates above need the whole object.
