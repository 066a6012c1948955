// Event tokens (unique across all events of the run, so a token never matches another event's listener)
// and the hold on frees every raise takes.
#include "engine/Event.h"

#include <algorithm>
#include <vector>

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

namespace {
// Never freed: static events of other files unregister during exit, after this file's statics are gone.
std::vector<ListenerSet*>& LiveEvents() {
    static auto* live = new std::vector<ListenerSet*>();
    return *live;
}
}  // namespace

ListenerSet::ListenerSet() {
    LiveEvents().push_back(this);
}

ListenerSet::~ListenerSet() {
    std::erase(LiveEvents(), this);
}

}  // namespace engine::detail

namespace engine {

void ClearEveryEventForTest() {
    for (detail::ListenerSet* event : detail::LiveEvents())
        event->Clear();
}

}  // namespace engine
