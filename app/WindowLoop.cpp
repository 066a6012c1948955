// The SDL2 window loop; without SDL2 at build time the window run says so and fails.
#include "app/WindowLoop.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Screen.h"

#ifdef PEXLA_HAVE_SDL2
#include <SDL.h>
#endif

#ifdef PEXLA_HAVE_SDL2

namespace {

constexpr int kWindowWidth = 450;  // A portrait phone at a desktop's scale.
constexpr int kWindowHeight = 800;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The renderer's pixels per window unit (above 1 on high-density screens).
void ScreenSize(SDL_Window* window, SDL_Renderer* renderer, float* scaleX, float* scaleY) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = ww;
        ph = wh;
    }
    engine::Screen::SetSize(pw, ph);
    *scaleX = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    *scaleY = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
}

bool IsBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

int WindowLoop::Run() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pexla: no window could be opened (%s); try --headless\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("pexla", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window != nullptr && renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::fprintf(stderr, "pexla: no window could be opened (%s); try --headless\n", SDL_GetError());
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    float scaleX = 1.0f, scaleY = 1.0f;
    engine::Application::Reset();
    ScreenSize(window, renderer, &scaleX, &scaleY);
    engine::Application::Start();

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool minimised = false;
    bool running = true;
    SDL_StartTextInput();
    while (running && !engine::Application::IsQuitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            switch (event.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT) {
                        // The engine's screen points start at the bottom left, the window's at the top left.
                        const float x = static_cast<float>(event.button.x) * scaleX;
                        const float y = static_cast<float>(engine::Screen::Height()) -
                                        static_cast<float>(event.button.y) * scaleY;
                        engine::Input::PressPointer(x, y);
                    }
                    break;
                case SDL_KEYDOWN:
                    if (event.key.repeat == 0 && IsBackKey(event.key.keysym.sym)) {
                        engine::Input::PressKey(engine::KeyCode::Back);
                    }
                    break;
                case SDL_KEYUP:
                    if (IsBackKey(event.key.keysym.sym))
                        engine::Input::ReleaseKey(engine::KeyCode::Back);
                    break;
                case SDL_TEXTINPUT:
                    engine::Input::TypeText(event.text.text);
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            engine::Application::SetFocused(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            engine::Application::SetFocused(false);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimised = true;
                            engine::Application::SetPaused(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            if (minimised) {
                                minimised = false;
                                engine::Application::SetPaused(false);
                            }
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            ScreenSize(window, renderer, &scaleX, &scaleY);
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
        }
        if (!running)
            break;

        const Uint64 now = SDL_GetPerformanceCounter();
        engine::Application::Frame(static_cast<double>(now - last) / ticksPerSecond);
        last = now;

        if (engine::Screen::SleepTimeout() == engine::Screen::kNeverSleep) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);

        // Without vertical sync, hold the frame to its 60th of a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        if (spent < kFrameSeconds)
            SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
    }
    SDL_StopTextInput();
    engine::Application::Shutdown();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

#else

int WindowLoop::Run() {
    std::fprintf(stderr, "pexla: this build has no window (SDL2 was not found); use --headless\n");
    return 1;
}

#endif
