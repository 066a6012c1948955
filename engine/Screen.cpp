// The screen's size, safe area and sleep timeout.
#include "engine/Screen.h"

namespace engine {
namespace {

struct State {
    int width = 1080;
    int height = 1920;
    // Has to match width and height above, since it is derived from them only in SetSize.
    ScreenRect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    int sleepTimeout = Screen::kSystemSetting;
};
State state;

}  // namespace

int Screen::Width() {
    return state.width;
}
int Screen::Height() {
    return state.height;
}
ScreenRect Screen::SafeArea() {
    return state.safeArea;
}

void Screen::SetSize(int width, int height) {
    // A side is at least 1: SetSize(0, 720) stores 1 x 720.
    state.width = width > 0 ? width : 1;
    state.height = height > 0 ? height : 1;
    // Replaces an area set earlier, so SetSafeArea has to follow SetSize.
    state.safeArea =
        ScreenRect{0.0f, 0.0f, static_cast<float>(state.width), static_cast<float>(state.height)};
}

void Screen::SetSafeArea(const ScreenRect& area) {
    state.safeArea = area;
}

int Screen::SleepTimeout() {
    return state.sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
    state.sleepTimeout = timeout;
}

void Screen::Reset() {
    // The defaults come from State's initialisers, so a field added there is reset too.
    state = State{};
}

}  // namespace engine
