// The registry of per-frame systems.
#include "engine/FrameSystems.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "engine/Guard.h"

namespace engine {
namespace {

struct System {
    std::uint64_t id;
    std::string name;
    int order;
    FrameSystems::Tick tick;
};

struct State {
    std::vector<System> systems;  // Kept sorted by order, then id.
    std::uint64_t nextId = 0;
};

State& S() {
    static State* state = new State();
    return *state;
}

}  // namespace

std::uint64_t FrameSystems::Register(std::string name, int order, Tick tick) {
    State& s = S();
    const std::uint64_t id = ++s.nextId;
    s.systems.push_back(System{id, std::move(name), order, std::move(tick)});
    std::stable_sort(s.systems.begin(), s.systems.end(),
                     [](const System& a, const System& b) { return a.order < b.order; });
    return id;
}

void FrameSystems::Unregister(std::uint64_t id) {
    std::erase_if(S().systems, [id](const System& sys) { return sys.id == id; });
}

bool FrameSystems::IsRegistered(std::string_view name) {
    const auto& systems = S().systems;
    return std::any_of(systems.begin(), systems.end(),
                       [name](const System& sys) { return sys.name == name; });
}

void FrameSystems::TickAll() {
    // Ticks may register or unregister systems, so the ids of this frame's systems are taken first, into
    // a list kept between frames (one per nesting level): a frame allocates nothing here.
    static std::vector<std::unique_ptr<std::vector<std::uint64_t>>> lists;
    static std::size_t depth = 0;
    if (lists.size() <= depth)
        lists.push_back(std::make_unique<std::vector<std::uint64_t>>());
    std::vector<std::uint64_t>& ids = *lists[depth];
    ++depth;
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    ids.clear();
    for (const System& sys : S().systems)
        ids.push_back(sys.id);
    auto find = [](std::uint64_t id) -> const System* {
        for (const System& sys : S().systems) {
            if (sys.id == id)
                return &sys;
        }
        return nullptr;
    };
    for (std::uint64_t id : ids) {
        const System* sys = find(id);
        if (sys == nullptr || !sys->tick)
            continue;
        const Tick tick = sys->tick;  // The list may change under the call.
        try {
            tick();
        } catch (const std::exception& e) {
            const System* failed = find(id);
            ReportException(&e, failed != nullptr ? std::string_view(failed->name) : "frame system");
        } catch (...) {
            const System* failed = find(id);
            ReportException(nullptr, failed != nullptr ? std::string_view(failed->name) : "frame system");
        }
    }
}

}  // namespace engine
