// The two registries of start-up hooks.
#include "engine/StartupHooks.h"

#include <algorithm>
#include <array>

#include "engine/Guard.h"

namespace engine {
namespace {

// Keeps one list of named functions per phase. Registering appends without sorting or checking for
// duplicates; running and listing names both sort a fresh copy, so they agree on the sequence.
struct Hook {
    int order;
    std::string name;
    std::function<void()> fn;
};

// Filled before main() by static registration objects.
std::array<std::vector<Hook>, 2>& Registry() {
    // Built on first use, so a static object in another file can register whatever the
    // initialisation order, and never deleted.
    static auto* registry = new std::array<std::vector<Hook>, 2>();
    return *registry;
}

std::vector<Hook>& Of(StartupPhase phase) {
    return Registry()[phase == StartupPhase::BeforeFirstScene ? 0 : 1];
}

std::vector<Hook> InRunOrder(StartupPhase phase) {
    // Copied, so a hook that registers or unregisters others can't invalidate the loop in Run;
    // such changes miss the current run.
    std::vector<Hook> hooks = Of(phase);
    std::stable_sort(hooks.begin(), hooks.end(),
                     [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return hooks;
}

}  // namespace

void StartupHooks::Register(StartupPhase phase, int order, std::string name, std::function<void()> hook) {
    Of(phase).push_back(Hook{order, std::move(name), std::move(hook)});
}

void StartupHooks::Unregister(StartupPhase phase, const std::string& name) {
    // Removes every hook of that name in this phase; an unknown name changes nothing.
    std::erase_if(Of(phase), [&name](const Hook& h) { return h.name == name; });
}

void StartupHooks::Run(StartupPhase phase) {
    for (const Hook& hook : InRunOrder(phase)) {
        if (hook.fn)
            Guarded("start-up hook " + hook.name, hook.fn);
    }
}

std::vector<std::string> StartupHooks::Names(StartupPhase phase) {
    std::vector<std::string> names;
    for (const Hook& hook : InRunOrder(phase))
        names.push_back(hook.name);
    return names;
}

}  // namespace engine
