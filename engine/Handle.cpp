// The handle table: one slot per live object or component, with a generation bumped on release so old
// handles to a reused slot read empty.
#include "engine/Handle.h"

#include <vector>

namespace engine {
namespace {

using Slot = detail::HandleSlot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // Slot 0 is never handed out.
    std::vector<std::uint32_t> free;
};

// Never destroyed: targets may outlive other statics at exit, and their destructors still come here.
Table& TheTable() {
    static Table* table = new Table();
    return *table;
}

}  // namespace

HandleTarget::HandleTarget() {
    Table& t = TheTable();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        detail::handleTable = {t.slots.data(), t.slots.size()};
    }
    t.slots[slot_].target = this;
    generation_ = t.slots[slot_].generation;
}

HandleTarget::~HandleTarget() {
    ReleaseHandleSlot();
}

void HandleTarget::ReleaseHandleSlot() {
    if (released_)
        return;
    released_ = true;
    Table& t = TheTable();
    Slot& slot = t.slots[slot_];
    slot.target = nullptr;
    if (++slot.generation == 0)
        slot.generation = 1;  // 0 means "never set" in a handle.
    t.free.push_back(slot_);
}

namespace detail {

constinit HandleTableView handleTable{};

}  // namespace detail
}  // namespace engine
