// The tweens by target: the table of targets and the lists through their tweens.
#include "engine/anim/TweenTargetIndex.h"

#include <cstdint>

#include "engine/anim/TweenState.h"

namespace engine::detail {
namespace {

// Maps a target's address to the head of a doubly linked list threaded through the tween states,
// by linear probing in a power-of-two table. Add pushes a state at the head; Remove unlinks it and
// leaves a removed marker once the list is empty, so probe chains that passed that slot stay
// whole. Target pointers are only hashed and compared, not dereferenced. A linked state must keep
// its address until it is removed or the index is cleared.
std::size_t HashOf(const HandleTarget* target) {
    auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target));
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

}  // namespace

const TweenTargetIndex::Slot* TweenTargetIndex::Find(const HandleTarget* target) const {
    if (slots_.empty() || target == nullptr)
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = HashOf(target) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.key == target)
            return &slot;
        // Only a slot that never held a key ends the search; the load limit in FindOrInsert
        // guarantees there is one.
        if (slot.key == nullptr && !slot.removed)
            return nullptr;
    }
}

TweenTargetIndex::Slot& TweenTargetIndex::FindOrInsert(const HandleTarget* target) {
    // Removed markers count as load too. With 16 slots, an eighth occupied slot still fits (16 >
    // 16 fails), a ninth rehashes. With 2 keys and 6 markers the new capacity is again 16, which
    // just sheds the markers.
    if ((used_ + removed_ + 1) * 2 > slots_.size()) {
        std::size_t capacity = 16;
        while (capacity < (used_ + 1) * 4)
            capacity *= 2;
        Rehash(capacity);
    }
    const std::size_t mask = slots_.size() - 1;
    Slot* reusable = nullptr;
    for (std::size_t i = HashOf(target) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.key == target)
            return slot;
        if (slot.key == nullptr) {
            if (slot.removed) {
                // Remember the first marker but keep probing, since the key may sit further along;
                // stopping here could insert it twice.
                if (reusable == nullptr)
                    reusable = &slot;
                continue;
            }
            if (reusable == nullptr)
                reusable = &slot;
            break;
        }
    }
    if (reusable->removed)
        --removed_;
    reusable->key = target;
    reusable->head = nullptr;
    reusable->removed = false;
    ++used_;
    return *reusable;
}

void TweenTargetIndex::Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    used_ = 0;
    removed_ = 0;
    for (const Slot& slot : old) {
        // Cannot rehash again: the new capacity is at least four times the key count plus one.
        if (slot.key != nullptr)
            FindOrInsert(slot.key).head = slot.head;
    }
}

void TweenTargetIndex::Add(TweenState& state, const HandleTarget* target) {
    Slot& slot = FindOrInsert(target);
    state.indexedUnder = target;
    state.prevSameTarget = nullptr;
    state.nextSameTarget = slot.head;
    if (slot.head != nullptr)
        slot.head->prevSameTarget = &state;
    slot.head = &state;
}

void TweenTargetIndex::Remove(TweenState& state) {
    if (state.indexedUnder == nullptr)
        return;
    if (state.nextSameTarget != nullptr)
        state.nextSameTarget->prevSameTarget = state.prevSameTarget;
    if (state.prevSameTarget != nullptr) {
        // Only the head has no predecessor, so any other state unlinks without a table lookup.
        state.prevSameTarget->nextSameTarget = state.nextSameTarget;
    } else if (auto* slot = const_cast<Slot*>(Find(state.indexedUnder))) {
        slot->head = state.nextSameTarget;
        if (slot->head == nullptr) {
            slot->key = nullptr;
            slot->removed = true;
            --used_;
            ++removed_;
        }
    }
    state.indexedUnder = nullptr;
    state.prevSameTarget = nullptr;
    state.nextSameTarget = nullptr;
}

TweenState* TweenTargetIndex::First(const HandleTarget* target) const {
    const Slot* slot = Find(target);
    return slot != nullptr ? slot->head : nullptr;
}

void TweenTargetIndex::Clear() {
    slots_.clear();
    used_ = 0;
    removed_ = 0;
}

}  // namespace engine::detail
