// Delayed calls: a list in the order they were asked for, checked once a frame.
#include "engine/DelayedCalls.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Guard.h"
#include "engine/Time.h"

namespace engine {
namespace {

constexpr double kTimeEpsilon = 1e-6;  // As for routines: sums of deltas fall a hair short.

struct Call {
    std::uint64_t id;
    double due;
    bool realtime;
    std::int64_t frame;  // Asked for in this frame: runs in a later one.
    std::function<void()> fn;
    Handle<Component> owner;
    const Component* ownerKey;  // Null when the call has no owner.
};

struct State {
    std::vector<Call> calls;
    std::uint64_t nextId = 0;
};

State& S() {
    static State* state = new State();
    return *state;
}

}  // namespace

std::uint64_t DelayedCalls::After(double seconds, std::function<void()> fn, Component* owner, bool realtime) {
    if (!fn)
        return 0;
    const double delay = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    const double now = realtime ? Time::RealtimeSinceStartup() : Time::TimeSinceStart();
    State& s = S();
    const std::uint64_t id = ++s.nextId;
    s.calls.push_back(
        Call{id, now + delay, realtime, Time::FrameCount(), std::move(fn), Handle<Component>(owner), owner});
    return id;
}

bool DelayedCalls::Cancel(std::uint64_t id) {
    return std::erase_if(S().calls, [id](const Call& c) { return c.id == id; }) > 0;
}

std::size_t DelayedCalls::CancelAllOf(const Component* owner) {
    if (owner == nullptr)
        return 0;
    return std::erase_if(S().calls, [owner](const Call& c) { return c.ownerKey == owner; });
}

bool DelayedCalls::IsPending(std::uint64_t id) {
    for (const Call& c : S().calls) {
        if (c.id == id)
            return true;
    }
    return false;
}

std::size_t DelayedCalls::PendingCount() {
    return S().calls.size();
}

void DelayedCalls::Tick() {
    // Take the due calls out first: each may add, cancel or run frames of others.
    std::vector<Call> due;
    auto& calls = S().calls;
    for (auto it = calls.begin(); it != calls.end();) {
        const double now = it->realtime ? Time::RealtimeSinceStartup() : Time::TimeSinceStart();
        const bool ownerGone = it->ownerKey != nullptr && !it->owner;
        if (ownerGone) {
            it = calls.erase(it);
        } else if (Time::FrameCount() > it->frame && now + kTimeEpsilon >= it->due) {
            due.push_back(std::move(*it));
            it = calls.erase(it);
        } else {
            ++it;
        }
    }
    for (Call& c : due) {
        if (c.ownerKey != nullptr && !c.owner)
            continue;  // Destroyed by an earlier call of this pass.
        Guarded("delayed call", c.fn);
    }
}

void DelayedCalls::Reset() {
    S().calls.clear();
}

}  // namespace engine
