// The routine runner: starts routine bodies, resumes them when their wait is over, and stops them with
// their owner. A routine is never destroyed while its body runs: a stop asked from inside waits until the
// body next suspends.
#include "engine/Routine.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Guard.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Sums of frame deltas land a hair short of round numbers (60 × 1/60 < 1); a wait this close is over.
constexpr double kTimeEpsilon = 1e-6;

using Promise = detail::RoutinePromise;

struct Entry {
    std::uint64_t id = 0;
    Component* owner = nullptr;  // Valid while the entry exists: routines stop before their owner goes.
    std::coroutine_handle<Promise> handle;
    std::uint64_t outer = 0;  // The routine waiting for this one to end.
    bool running = false;
    bool stopRequested = false;
};

struct State {
    std::map<std::uint64_t, std::unique_ptr<Entry>> entries;  // By id, so in start order.
    std::uint64_t nextId = 0;
};

State& S() {
    static State* state = new State();
    return *state;
}

Entry* Find(std::uint64_t id) {
    auto it = S().entries.find(id);
    return it != S().entries.end() ? it->second.get() : nullptr;
}

double Seconds(double s) {
    return std::isfinite(s) && s > 0.0 ? s : 0.0;
}

void Resume(Entry* e);

// Ends an entry; when it completed (not stopped), the routine waiting for it goes on at once.
void Finish(Entry* e, bool completed) {
    const std::uint64_t id = e->id;
    const std::uint64_t outer = e->outer;
    // Out of the table before the frame goes: a local of the frame whose destructor stops its owner's
    // routines must not find this one again.
    auto it = S().entries.find(id);
    std::unique_ptr<Entry> owned = std::move(it->second);
    S().entries.erase(it);
    owned->handle.destroy();
    owned.reset();
    if (!completed || outer == 0)
        return;
    Entry* o = Find(outer);
    if (o == nullptr || o->running)
        return;  // A running outer sees the end in its own await.
    const auto& wait = o->handle.promise().wait;
    if (wait.kind == detail::RoutineWait::Kind::Nested && wait.nested == id)
        Resume(o);
}

void StopEntry(Entry* e) {
    if (e->running) {
        e->stopRequested = true;
        return;
    }
    const auto& wait = e->handle.promise().wait;
    if (wait.kind == detail::RoutineWait::Kind::Nested) {
        if (Entry* inner = Find(wait.nested)) {
            inner->outer = 0;
            StopEntry(inner);
        }
    }
    Finish(e, false);
}

void Resume(Entry* e) {
    e->running = true;
    e->handle.promise().wait = {};
    e->handle.resume();
    e->running = false;
    Promise& p = e->handle.promise();
    if (p.failure) {
        const std::string context = "routine of " + World::Describe(*e->owner);
        try {
            std::rethrow_exception(p.failure);
        } catch (const std::exception& ex) {
            ReportException(&ex, context);
        } catch (...) {
            ReportException(nullptr, context);
        }
        Finish(e, true);
        return;
    }
    if (e->stopRequested) {
        StopEntry(e);
        return;
    }
    if (e->handle.done())
        Finish(e, true);
}

bool OwnerCanRun(const Entry& e) {
    return e.owner != nullptr && e.owner->IsActiveAndEnabled();
}

// One pass over the routines that were waiting when it began.
template <class Ready>
void Pass(Ready ready) {
    // Kept between frames (one list per nesting level), so waiting routines cost no allocation per frame.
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
    for (const auto& [id, e] : S().entries)
        ids.push_back(id);
    for (std::uint64_t id : ids) {
        Entry* e = Find(id);
        if (e == nullptr || e->running)
            continue;
        if (!OwnerCanRun(*e)) {
            StopEntry(e);
            continue;
        }
        if (ready(*e))
            Resume(e);
    }
}

Promise::WaitAwaiter SetWait(Promise& p, detail::RoutineWait::Kind kind, double until = 0.0) {
    p.wait.kind = kind;
    p.wait.frame = Time::FrameCount();
    p.wait.until = until;
    return {};
}

}  // namespace

namespace detail {

Routine RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitSeconds w) {
    return SetWait(*this, RoutineWait::Kind::ScaledTime, Time::TimeSinceStart() + Seconds(w.seconds));
}
RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitRealtime w) {
    return SetWait(*this, RoutineWait::Kind::RealTime, Time::RealtimeSinceStartup() + Seconds(w.seconds));
}
RoutinePromise::WaitAwaiter RoutinePromise::await_transform(NextFrame) {
    return SetWait(*this, RoutineWait::Kind::NextFrame);
}
RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitEndOfFrame) {
    return SetWait(*this, RoutineWait::Kind::EndOfFrame);
}
RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitUntil w) {
    SetWait(*this, RoutineWait::Kind::Predicate);
    wait.predicate = std::move(w.predicate);
    return {};
}
RoutinePromise::NestedAwaiter RoutinePromise::await_transform(Routine&& inner) noexcept {
    return {&inner};
}
RoutinePromise::NestedAwaiter RoutinePromise::await_transform(Routine& inner) noexcept {
    return {&inner};
}

bool RoutinePromise::NestedAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> outer) noexcept {
    const std::uint64_t outerId = outer.promise().id;
    const std::uint64_t innerId = RoutineRunner::StartNested(outerId, *inner);
    Entry* o = Find(outerId);
    if (o == nullptr || o->stopRequested)
        return true;  // The runner ends the outer once it is back.
    if (innerId == 0 || Find(innerId) == nullptr) {
        o->handle.promise().wait = {};
        return false;  // The inner routine ended at once (or was empty): go on without a frame's delay.
    }
    return true;
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    return RoutineRunner::IsRunning(*this);
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    if (!routine.IsValid())
        return {};
    if (owner == nullptr || !owner->IsActiveAndEnabled()) {
        const std::string who = owner != nullptr ? World::Describe(*owner) : std::string("no component");
        platform::Log::Write(platform::LogLevel::Warning,
                             "engine: a routine of " + who +
                                 " was not started: the component is not active "
                                 "and enabled (start it from OnEnable or later)");
        return {};
    }
    auto entry = std::make_unique<Entry>();
    Entry* e = entry.get();
    e->id = ++S().nextId;
    e->owner = owner;
    e->handle = routine.Release();
    e->handle.promise().id = e->id;
    S().entries.emplace(e->id, std::move(entry));
    const std::uint64_t id = e->id;
    Resume(e);
    return RoutineHandle(id);
}

std::uint64_t RoutineRunner::StartNested(std::uint64_t outer, Routine& inner) {
    Entry* o = Find(outer);
    if (o == nullptr || !inner.IsValid())
        return 0;
    auto entry = std::make_unique<Entry>();
    Entry* e = entry.get();
    e->id = ++S().nextId;
    e->owner = o->owner;
    e->outer = outer;
    e->handle = inner.Release();
    e->handle.promise().id = e->id;
    S().entries.emplace(e->id, std::move(entry));
    auto& wait = o->handle.promise().wait;
    wait = {};
    wait.kind = detail::RoutineWait::Kind::Nested;
    wait.frame = Time::FrameCount();
    wait.nested = e->id;
    const std::uint64_t id = e->id;
    Resume(e);
    return id;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.Id()))
        StopEntry(e);
}

void RoutineRunner::StopAllOf(const Component* owner) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, e] : S().entries) {
        if (e->owner == owner)
            ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        if (Entry* e = Find(id))
            StopEntry(e);
    }
}

void RoutineRunner::ResumeAfterUpdate() {
    using Kind = detail::RoutineWait::Kind;
    Pass([](Entry& e) {
        auto& w = e.handle.promise().wait;
        const bool later = Time::FrameCount() > w.frame;
        switch (w.kind) {
            case Kind::None:
            case Kind::NextFrame:
                return later;
            case Kind::ScaledTime:
                return later && Time::TimeSinceStart() + kTimeEpsilon >= w.until;
            case Kind::RealTime:
                return later && Time::RealtimeSinceStartup() + kTimeEpsilon >= w.until;
            case Kind::Predicate: {
                if (!later)
                    return false;
                bool result = false;
                // Counted as running while the predicate runs: one that stops its own routine (or disables
                // or destroys the owner) must not free the frame that holds the predicate under it.
                e.running = true;
                // The context text is made only for a failure: predicates are tested every frame.
                bool ok = true;
                try {
                    result = w.predicate && w.predicate();
                } catch (const std::exception& failure) {
                    ok = false;
                    ReportException(&failure, "WaitUntil of a routine of " + World::Describe(*e.owner));
                } catch (...) {
                    ok = false;
                    ReportException(nullptr, "WaitUntil of a routine of " + World::Describe(*e.owner));
                }
                e.running = false;
                if (!ok) {
                    // A predicate that throws would throw every frame: the routine ends instead.
                    e.stopRequested = true;
                    return false;
                }
                return result && !e.stopRequested;  // A stop asked meanwhile is served below.
            }
            case Kind::EndOfFrame:
            case Kind::Nested:
                return false;
        }
        return false;
    });
    // Routines whose predicate failed above, or was told to stop while it ran.
    std::vector<std::uint64_t> failed;
    for (const auto& [id, e] : S().entries) {
        if (e->stopRequested && !e->running)
            failed.push_back(id);
    }
    for (std::uint64_t id : failed) {
        if (Entry* e = Find(id)) {
            e->stopRequested = false;
            StopEntry(e);
        }
    }
}

void RoutineRunner::ResumeEndOfFrame() {
    Pass([](Entry& e) { return e.handle.promise().wait.kind == detail::RoutineWait::Kind::EndOfFrame; });
}

bool RoutineRunner::IsRunning(RoutineHandle handle) {
    return Find(handle.Id()) != nullptr;
}

std::size_t RoutineRunner::Count() {
    return S().entries.size();
}

void RoutineRunner::Reset() {
    // A snapshot: destroying a frame may stop or start routines, which changes the live table.
    while (!S().entries.empty()) {
        std::map<std::uint64_t, std::unique_ptr<Entry>> taken = std::move(S().entries);
        S().entries.clear();
        for (auto& [id, e] : taken)
            e->handle.destroy();
    }
}

}  // namespace engine
