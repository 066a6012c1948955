// The frame clock's state.
#include "engine/Time.h"

#include <algorithm>

namespace engine {
namespace {

// Holds one set of clock values that each frame step advances and the getters read back. A new
// scale shows at once in TimeScale, but reaches the deltas and game time only at the next step.
struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    std::int64_t frame = 0;
    float scale = 1.0f;
};
Clock clock;

}  // namespace

float Time::DeltaTime() {
    return clock.delta;
}
float Time::UnscaledDeltaTime() {
    return clock.unscaledDelta;
}
double Time::TimeSinceStart() {
    return clock.time;
}
double Time::UnscaledTime() {
    return clock.unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return clock.realtime;
}
std::int64_t Time::FrameCount() {
    return clock.frame;
}
float Time::TimeScale() {
    return clock.scale;
}
void Time::SetTimeScale(float scale) {
    // NaN fails the comparison too and becomes 0.
    clock.scale = scale > 0.0f ? scale : 0.0f;
}

void Time::BeginFrame(double unscaledDeltaSeconds) {
    // Negative steps count as 0, so no sum runs backwards. A 0.02 s step at scale 0.5 adds 0.02 to
    // unscaled time and 0.01 to game time.
    const double unscaled = std::max(0.0, unscaledDeltaSeconds);
    const double scaled = unscaled * clock.scale;
    clock.unscaledDelta = static_cast<float>(unscaled);
    clock.delta = static_cast<float>(scaled);
    clock.unscaledTime += unscaled;
    clock.realtime += unscaled;
    clock.time += scaled;
    ++clock.frame;
}

void Time::Reset() {
    clock = Clock{};
}

}  // namespace engine
