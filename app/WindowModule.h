// The seam between the game's executable and its window module. The window's libraries (SDL2 with its
// ttf, image and mixer libraries, and all they pull in) cost a headless run most of its start-up, so they
// live in a module of their own that only a window or screenshot run loads. The module finds the engine
// and the game in the executable, which exports them.
#pragma once

#include "app/WindowLoop.h"

// The module's one entry: WindowLoop::Run.
#define PEXLA_WINDOW_ENTRY "pexla_window_run"
extern "C" {
using PexlaWindowEntry = int (*)(const WindowLoop::Options* options);
}
