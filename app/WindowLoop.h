// The window run: an SDL2 window that presents a cleared frame at 60 frames a second and turns the
// window's events into the engine's input and app notifications. Nothing is drawn by the engine yet.
#pragma once

class WindowLoop {
  public:
    // Starts the app, loops until the window closes or the game quits, shuts the app down. Returns the
    // process's exit code (1 when no window could be opened).
    static int Run();
};
