// Quitting the app.
#include "board/Exit.h"

#include "engine/Application.h"

void Exit::Exit_Game() {
    engine::Application::Quit();
}
