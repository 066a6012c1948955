// The screen: its size in pixels, the safe area the window reports, and how long it may stay lit idle.
#pragma once

namespace engine {

struct ScreenRect {
    float x = 0.0f;  // From the bottom left, in pixels.
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class Screen {
  public:
    static constexpr int kNeverSleep = -1;     // The screen stays lit while the app runs.
    static constexpr int kSystemSetting = -2;  // The device's own timeout (the default).

    static int Width();
    static int Height();
    static ScreenRect SafeArea();  // The whole screen unless set otherwise.
    // The window or the headless driver, at start-up and on every resize: the safe area becomes the
    // whole screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(const ScreenRect& area);  // A device's notches; tests.

    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);  // kNeverSleep, kSystemSetting or seconds.

    static void Reset();  // Application::Reset: 1080 x 1920, whole safe area, system timeout.
};

}  // namespace engine
