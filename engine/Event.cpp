// Event tokens (unique across all events of the run, so a token never matches another event's listener)
// and the hold on frees every raise takes.
#include "engine/Event.h"

#include "engine/World.h"

namespace engine::detail {

std::uint64_t NextEventTokenId() {
    static std::uint64_t next = 0;
    return ++next;
}

void BeginRaise() {
    World::HoldFrees();
}

void EndRaise() {
    World::ReleaseFrees();
}

}  // namespace engine::detail
