// The headless driver: runs the app without a window for tests and `pexla --headless`, through the same
// Application calls the window loop makes, with a fixed frame step.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class Object;

class Headless {
  public:
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

    explicit Headless(double frameSeconds = kDefaultFrameSeconds);
    ~Headless();  // Shuts the app down when Quit was not called.
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // Application::Start: the before-hooks, scene 0, the after-hooks.
    void Start();
    // Runs frames of the fixed step; a fixed device clock advances with them. Stops early when the app asked
    // to quit. Returns the frames run.
    int Step(int frames = 1);
    int StepSeconds(double seconds);  // As many frames as fit in the seconds (at least one).
    // Steps until pred holds or maxFrames ran; true when it held.
    template <class Pred>
    bool StepUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred())
                return true;
            if (Step(1) == 0)
                break;
        }
        return pred();
    }

    // The device clock, fixed at the given UTC milliseconds (platform::DeviceClock).
    void SetDeviceDate(std::int64_t utcMs);
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void PressBack();  // A tap of the back key, seen in the next frame.
    void PressPointer(float x, float y);
    void Quit();  // Application::Shutdown.

    double FrameSeconds() const { return frameSeconds_; }

  private:
    double frameSeconds_;
    double deviceMsCarry_ = 0.0;  // Fractions of a millisecond the device clock has not advanced yet.
    bool quit_ = false;
};

}  // namespace engine
