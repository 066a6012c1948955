// The frame clock: what the frame loop advances once per frame. Game time is scaled by the time scale;
// unscaled and real time are not. Only the frame loop advances it, so tests step it with fixed deltas.
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    static float DeltaTime();          // Scaled seconds of this frame.
    static float UnscaledDeltaTime();  // Seconds of this frame, whatever the time scale.
    static double TimeSinceStart();    // Scaled seconds since start-up, at the start of this frame.
    static double UnscaledTime();      // Unscaled seconds since start-up, at the start of this frame.
    // Real seconds since start-up. In a window it is the wall time the loop measured; headless it is the
    // sum of the fixed deltas, so it advances while the time scale is 0 just as it does on a device.
    static double RealtimeSinceStartup();
    static std::int64_t FrameCount();  // Frames begun since start-up; 0 before the first frame.
    static float TimeScale();
    static void SetTimeScale(float scale);  // Negative values are taken as 0.

    // Called by the frame loop (Application::Frame) at the start of each frame.
    static void BeginFrame(double unscaledDeltaSeconds);
    // Called by Application::Reset: back to frame 0, time 0, scale 1.
    static void Reset();
};

}  // namespace engine
