// Generation-checked references: a handle packs a slot and a generation and reads as empty once its
// target is destroyed, so "does the panel still exist" is a plain test and no raw pointer outlives a frame.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// Base of every object and component: owns one slot of the handle table while alive.
class HandleTarget {
  public:
    HandleTarget();
    virtual ~HandleTarget();
    HandleTarget(const HandleTarget&) = delete;
    HandleTarget& operator=(const HandleTarget&) = delete;

    std::uint32_t HandleSlot() const { return slot_; }
    std::uint32_t HandleGeneration() const { return generation_; }

  protected:
    // Called by the engine when the target is destroyed (after OnDestroy): its handles read empty from then
    // on, although the memory stays until the end of the frame. Calling it twice is harmless.
    void ReleaseHandleSlot();

  private:
    std::uint32_t slot_;
    std::uint32_t generation_;
    bool released_ = false;
};

namespace detail {
struct HandleSlot {
    HandleTarget* target = nullptr;
    std::uint32_t generation = 1;
};
// Where the table's slots are now: handles are resolved many thousand times a frame, so the look-up is
// inline and reads a plain (constant-initialised) view instead of calling into the table.
struct HandleTableView {
    const HandleSlot* slots = nullptr;
    std::size_t size = 0;
};
extern constinit HandleTableView handleTable;

// The target in the slot when its generation still matches, else null.
inline HandleTarget* ResolveHandle(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot >= handleTable.size)
        return nullptr;
    const HandleSlot& s = handleTable.slots[slot];
    return s.generation == generation ? s.target : nullptr;
}
}  // namespace detail

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {  // NOLINT: implicit, like a pointer.
        if (target != nullptr && detail::ResolveHandle(target->HandleSlot(), target->HandleGeneration())) {
            slot_ = target->HandleSlot();
            generation_ = target->HandleGeneration();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // The target, or null once it was destroyed (or when the handle was never set).
    T* Get() const {
        static_assert(std::is_base_of_v<HandleTarget, T>, "Handles refer to objects and components.");
        if (generation_ == 0)
            return nullptr;
        return static_cast<T*>(detail::ResolveHandle(slot_, generation_));
    }
    T* operator->() const {
        T* target = Get();
        assert(target != nullptr && "Dereferenced an empty handle; test it first.");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { slot_ = generation_ = 0; }

    friend bool operator==(const Handle& a, const Handle& b) {
        return a.Get() == b.Get();  // Two handles to destroyed targets compare equal (both empty).
    }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    // Whether the handle was made from target; with a live target, the same as Get() == target but
    // without the table look-up.
    bool Names(const HandleTarget* target) const {
        return generation_ != 0 && slot_ == target->HandleSlot() && generation_ == target->HandleGeneration();
    }

  private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: never set; live generations start at 1.
};

}  // namespace engine
