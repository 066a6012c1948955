// Work handed to the main thread. The game and its platform services run on one thread, the main thread
// that runs the frame loop: every call of engine/, platform/ and the subsystems is main-thread only, except
// MainThreadQueue::Post and Log::Write, which any thread may call. A service whose answers arrive on a
// thread of its own (an ad SDK's paid-revenue callback) posts them here, and the frame loop drains the
// queue once per frame (core's MainThreadPump), so the game sees them on the main thread, in posting order.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

class MainThreadQueue {
  public:
    MainThreadQueue() = delete;

    // Any thread. The work runs at the next Drain on the main thread; an empty function is ignored.
    static void Post(std::function<void()> work);

    // Any thread. The work runs at the first Drain that begins at least delayMs of real time from now
    // (0: the next Drain); until then it waits in the queue, so PendingCount counts it.
    static void PostAfter(long long delayMs, std::function<void()> work);

    // Main thread, once per frame: runs what was posted before the call, in order. Work posted while it
    // runs waits for the next Drain. What a work item throws is logged and the others still run.
    // Returns how many ran.
    static std::size_t Drain();

    static std::size_t PendingCount();
    static void ResetForTest();  // Drops what waits.
};

}  // namespace platform
