// Delayed calls on the frame clock: a function run once after a number of seconds of scaled (or real)
// time, after the routines and before the frame systems. A call whose owner was destroyed is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/Handle.h"

namespace engine {

class Component;

class DelayedCalls {
  public:
    // Runs fn in the first later frame in which the clock has passed the delay; owner optional.
    static std::uint64_t After(double seconds, std::function<void()> fn, Component* owner = nullptr,
                               bool realtime = false);
    static bool Cancel(std::uint64_t id);  // False when it ran, was cancelled or never existed.
    static std::size_t CancelAllOf(const Component* owner);
    static bool IsPending(std::uint64_t id);
    static std::size_t PendingCount();

    static void Tick();   // Application::Frame, after the routines.
    static void Reset();  // Application::Reset.
};

}  // namespace engine
