// The registry of per-frame systems.
#include "engine/FrameSystems.h"

#include <algorithm>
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
    const std::vector<System> snapshot = S().systems;  // Ticks may register or unregister systems.
    for (const System& sys : snapshot) {
        const bool stillThere = std::any_of(S().systems.begin(), S().systems.end(),
                                            [&sys](const System& s) { return s.id == sys.id; });
        if (stillThere && sys.tick)
            Guarded(sys.name, sys.tick);
    }
}

}  // namespace engine
