// Per-frame systems the engine ticks after the routines and before LateUpdate, lowest
// order first (ties in the order registered): the tween runner of engine/anim registers itself here without
// the frame loop knowing it. Each tick runs through the guarded boundary.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class FrameSystems {
  public:
    using Tick = std::function<void()>;

    // Returns an id for Unregister. A system registered during a tick is first ticked in the next frame.
    static std::uint64_t Register(std::string name, int order, Tick tick);
    static void Unregister(std::uint64_t id);
    static bool IsRegistered(std::string_view name);

    static void TickAll();  // Application::Frame.
};

}  // namespace engine
