// The headless driver: Application calls with a fixed step, and the device clock moved along with it.
#include "engine/Headless.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Input.h"
#include "platform/Clock.h"

namespace engine {

Headless::Headless(double frameSeconds)
    : frameSeconds_(std::isfinite(frameSeconds) && frameSeconds > 0.0 ? frameSeconds : kDefaultFrameSeconds) {
    Application::Reset();  // Every run starts as a fresh launch, also when tests share a process.
}

Headless::~Headless() {
    if (!quit_)
        Quit();
}

void Headless::Start() {
    Application::Start();
}

int Headless::Step(int frames) {
    int ran = 0;
    for (; ran < frames; ++ran) {
        if (quit_ || Application::IsQuitRequested())
            break;
        Application::Frame(frameSeconds_);
        // Whole milliseconds only; the rest is carried so long runs keep the device clock in step.
        deviceMsCarry_ += frameSeconds_ * 1000.0;
        const double whole = std::floor(deviceMsCarry_);
        deviceMsCarry_ -= whole;
        platform::DeviceClock::AdvanceMs(static_cast<std::int64_t>(whole));  // Only moves a fixed clock.
    }
    return ran;
}

int Headless::StepSeconds(double seconds) {
    const double frames = std::isfinite(seconds) ? std::ceil(seconds / frameSeconds_ - 1e-9) : 1.0;
    return Step(frames < 1.0 ? 1 : static_cast<int>(frames));
}

void Headless::SetDeviceDate(std::int64_t utcMs) {
    platform::DeviceClock::SetFixedUtcMs(utcMs);
    deviceMsCarry_ = 0.0;
}

void Headless::SendPause(bool paused) {
    Application::SetPaused(paused);
}
void Headless::SendFocus(bool focused) {
    Application::SetFocused(focused);
}
void Headless::PressBack() {
    Input::TapKey(KeyCode::Back);
}
void Headless::PressPointer(float x, float y) {
    Input::PressPointer(x, y);
}

void Headless::Quit() {
    if (quit_)
        return;
    quit_ = true;
    Application::Shutdown();
}

}  // namespace engine
