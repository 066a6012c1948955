// The main-thread queue: a locked list swapped out whole at each drain.
#include "platform/MainThreadQueue.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

// Collects closures in one mutex-guarded vector and runs them on the thread that calls Drain. Post
// appends to the vector; Drain takes the whole of it under the lock and runs the work after
// letting go of the lock. PostAfter is built on Post: it wraps the work in an object that checks
// the steady clock and posts itself again until the time has come.
struct State {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

State& Shared() {
    static State* state = new State();  // Never destroyed: a late thread may still post at exit.
    return *state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work)
        return;
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pending.push_back(std::move(work));
}

// A drain that comes too early still runs the wrapper and counts it. With a delay of 50 ms and
// drains at 16, 32, 48 and 64 ms, the first three re-post it and the fourth runs the work.
void MainThreadQueue::PostAfter(long long delayMs, std::function<void()> work) {
    if (!work)
        return;
    if (delayMs <= 0) {
        Post(std::move(work));
        return;
    }
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    // Re-posted at each drain until due, so the queue stays the one place where answers wait.
    struct Waiting {
        std::chrono::steady_clock::time_point due;
        std::function<void()> work;
        void operator()() {
            if (std::chrono::steady_clock::now() >= due)
                work();
            else
                Post(*this);
        }
    };
    Post(Waiting{due, std::move(work)});
}

std::size_t MainThreadQueue::Drain() {
    State& state = Shared();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // The swap ends the critical section before any work runs, so work that calls Post neither
        // locks the mutex twice nor grows the vector being iterated.
        batch.swap(state.pending);
    }
    for (std::function<void()>& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Error, std::string("MainThreadQueue: posted work failed: ") + e.what());
        } catch (...) {
            Log::Write(LogLevel::Error, "MainThreadQueue: posted work failed");
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::PendingCount() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.pending.size();
}

void MainThreadQueue::ResetForTest() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pending.clear();
}

}  // namespace platform
