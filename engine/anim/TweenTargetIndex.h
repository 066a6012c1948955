// Engine-internal: the live tweens of the tween runner grouped by target, so ending the tweens of one
// target does not walk every tween. A small open-addressing table of targets, each with a list through
// its tweens' states; it allocates only when the table grows, never per tween.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class HandleTarget;
}

namespace engine::detail {

struct TweenState;

class TweenTargetIndex {
  public:
    // Ties a state that is in no list to target's list.
    void Add(TweenState& state, const HandleTarget* target);
    // Takes the state out of its target's list; nothing when it is in none.
    void Remove(TweenState& state);
    // The first state of target's list (the rest follow through nextSameTarget), in no particular order.
    TweenState* First(const HandleTarget* target) const;
    // Forgets every list; the states keep their links, which the caller clears or drops.
    void Clear();

  private:
    struct Slot {
        const HandleTarget* key = nullptr;
        TweenState* head = nullptr;
        bool removed = false;  // A key was here: probes go on past it.
    };
    const Slot* Find(const HandleTarget* target) const;
    Slot& FindOrInsert(const HandleTarget* target);
    void Rehash(std::size_t capacity);

    std::vector<Slot> slots_;  // A power of two long, at most half of them used or removed.
    std::size_t used_ = 0;
    std::size_t removed_ = 0;
};

}  // namespace engine::detail
