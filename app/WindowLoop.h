// The window run: an SDL2 window (portrait, 540 x 960, resizable, high-DPI aware) that runs the game
// every frame and draws and presents the user interface whenever what it shows changed, plays the game's
// sound, and turns the window's events into the engine's input (mouse as the pointer, wheel, Escape as back,
// digits, arrows and Delete, typed text) and app notifications (focus, minimise as pause, closing as pause
// then quit). A screenshot run draws the same frames with SDL's offscreen driver and software renderer, needs
// no display, and saves the last frame as a PNG.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

class WindowLoop {
  public:
    struct Options {
        std::optional<int> frames;                        // Close after this many frames.
        std::optional<std::filesystem::path> screenshot;  // Draw offscreen and save the last frame here.
        // Tests: called at the top of every frame, before the window's events are read, so that what it
        // pushes (SDL_PushEvent) goes through the loop as a player's mouse and keys would.
        std::function<void()> beforeFrame;
        // Tests: called after a frame was presented, with the frames run so far. A frame that would show
        // what the window shows already is not presented.
        std::function<void(int framesRun)> afterPresent;
    };
    static constexpr int kScreenshotFrames = 1;  // A screenshot's frames when none are given.

    // Starts the app, loops until the window closes, the frames are done or the game quits, shuts the app
    // down. Returns the process's exit code: 1 when no window could be opened (or only an invisible one,
    // with no display and no driver asked for) or the screenshot could not be saved.
    static int Run(const Options& options);
};
