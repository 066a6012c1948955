// The SDL2 window loop; without SDL2 at build time the window run says so and fails.
#include "app/WindowLoop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Application.h"
#include "engine/Guard.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/WindowFrame.h"

#ifdef PEXLA_HAVE_SDL2
#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/UiPainter.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlRenderer.h"
#include "platform/AdNetworkSdk.h"
#include "platform/MediationSdk.h"
#endif

#ifdef PEXLA_HAVE_SDL2

namespace {

constexpr int kWindowWidth = 540;  // A portrait phone at half the reference layout.
constexpr int kWindowHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A still picture is drawn again this often all the same: what the frame signature cannot see (pixels
// changed under a texture it names) then shows within this time.
constexpr double kStillRedrawSeconds = 1.0;

// The renderer's pixels per window unit (above 1 on high-density screens), and the phone's portrait frame
// inside them: the engine's screen.
void ScreenSize(SDL_Window* window, SDL_Renderer* renderer, engine::SdlRenderer& painter, float* scaleX,
                float* scaleY, engine::WindowFrame::Rect* frame) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = ww;
        ph = wh;
    }
    *frame = engine::WindowFrame::Fit(pw, ph);
    painter.SetFrame(*frame);
    engine::Screen::SetSize(frame->width, frame->height);
    *scaleX = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    *scaleY = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
}

bool IsBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

// The engine's key for a window key, or nothing.
bool EngineKey(SDL_Keycode key, engine::KeyCode* out) {
    if (IsBackKey(key)) {
        *out = engine::KeyCode::Back;
        return true;
    }
    int digit = 0;
    if (key >= SDLK_1 && key <= SDLK_9)
        digit = static_cast<int>(key - SDLK_1) + 1;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        digit = static_cast<int>(key - SDLK_KP_1) + 1;
    if (digit > 0) {
        *out = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit1) + digit - 1);
        return true;
    }
    switch (key) {
        case SDLK_UP:
            *out = engine::KeyCode::Up;
            return true;
        case SDLK_DOWN:
            *out = engine::KeyCode::Down;
            return true;
        case SDLK_LEFT:
            *out = engine::KeyCode::Left;
            return true;
        case SDLK_RIGHT:
            *out = engine::KeyCode::Right;
            return true;
        case SDLK_BACKSPACE:
        case SDLK_DELETE:
            *out = engine::KeyCode::Delete;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            *out = engine::KeyCode::Enter;
            return true;
        default:
            return false;
    }
}

bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string* error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        *error = SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (ok)
        ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok)
        *error = SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

// A full-screen ad of the simulated ad SDKs shows as a plain overlay of ours over the game; a press closes it
// (the ad's own close) and does not reach the game.
bool IsFullScreenAdShowing() {
    return platform::AdNetworkSdk::IsFullScreenAdShowing() || platform::MediationSdk::IsFullScreenAdShowing();
}

void CloseFullScreenAd() {
    platform::AdNetworkSdk::CloseFullScreenAd();
    platform::MediationSdk::CloseFullScreenAd();
}

void DrawFullScreenAd(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 20, 24, 32, 235);
    SDL_RenderFillRect(renderer, nullptr);
    const SDL_Rect card{w / 8, h / 4, w * 3 / 4, h / 2};
    SDL_SetRenderDrawColor(renderer, 240, 240, 232, 255);
    SDL_RenderFillRect(renderer, &card);
    const SDL_Rect band{card.x, card.y, card.w, card.h / 6};
    SDL_SetRenderDrawColor(renderer, 250, 190, 60, 255);
    SDL_RenderFillRect(renderer, &band);
}

// The window's point in the engine's screen pixels (origin at the frame's bottom left).
void ToScreen(int x, int y, float scaleX, float scaleY, const engine::WindowFrame::Rect& frame, float* sx,
              float* sy) {
    engine::WindowFrame::ToScreen(frame, static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY, sx,
                                  sy);
}

}  // namespace

int WindowLoop::Run(const Options& options) {
    const bool screenshot = options.screenshot.has_value();
    if (screenshot) {
        // Chosen explicitly: a screenshot needs no display and must look the same on every machine.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pexla: no window could be opened (%s); try --headless\n", SDL_GetError());
        return 1;
    }
    // Without a display SDL falls back to a driver whose window nobody sees: a run that would never end.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!screenshot && (asked == nullptr || asked[0] == '\0') &&
        IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "pexla: no display: run with --headless\n");
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(
        "pexla", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (screenshot ? SDL_WINDOW_HIDDEN : 0));
    SDL_Renderer* renderer = nullptr;
    if (window != nullptr && !screenshot)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (window != nullptr && renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::fprintf(stderr, "pexla: no window could be opened (%s); try --headless\n", SDL_GetError());
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    int status = 0;
    {
        engine::SdlRenderer painter(renderer);
        std::unique_ptr<engine::SdlAudio> audio;
        if (!screenshot) {
            audio = std::make_unique<engine::SdlAudio>(PEXLA_SOUND_DIR);
            if (audio->IsOpen())
                engine::AudioOutput::SetCurrent(audio.get());
        }

        float scaleX = 1.0f, scaleY = 1.0f;
        engine::WindowFrame::Rect frame;
        // A frame that draws what the window shows already is neither drawn nor presented: a still
        // screen costs the game's frame and the signature's walk, not the software renderer's pixels.
        engine::FrameSignature signature;
        double sinceDrawn = 0.0;
        engine::Application::Reset();
        ScreenSize(window, renderer, painter, &scaleX, &scaleY, &frame);
        engine::Application::Start();

        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        const int frames = options.frames.value_or(screenshot ? kScreenshotFrames : -1);
        int framesRun = 0;
        bool minimised = false;
        bool running = frames != 0;
        auto pause = [&audio](bool paused) {
            engine::Application::SetPaused(paused);
            if (audio)
                audio->SetPaused(paused);
        };
        // SDL starts text input with the video subsystem; here it runs only while a text field takes typing.
        bool textInput = false;
        SDL_StopTextInput();
        while (running && !engine::Application::IsQuitRequested()) {
            if (options.beforeFrame)
                options.beforeFrame();
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                float x = 0, y = 0;
                engine::KeyCode key = engine::KeyCode::Back;
                switch (event.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                    case SDL_MOUSEBUTTONUP:
                        if (event.button.button == SDL_BUTTON_LEFT && IsFullScreenAdShowing()) {
                            if (event.type == SDL_MOUSEBUTTONDOWN)
                                CloseFullScreenAd();
                        } else if (event.button.button == SDL_BUTTON_LEFT) {
                            ToScreen(event.button.x, event.button.y, scaleX, scaleY, frame, &x, &y);
                            engine::Input::PointerEvent(event.type == SDL_MOUSEBUTTONDOWN
                                                            ? engine::PointerPhase::Down
                                                            : engine::PointerPhase::Up,
                                                        x, y);
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
                            ToScreen(event.motion.x, event.motion.y, scaleX, scaleY, frame, &x, &y);
                            engine::Input::PointerEvent(engine::PointerPhase::Move, x, y);
                        }
                        break;
                    case SDL_MOUSEWHEEL: {
                        int mx = 0, my = 0;
                        SDL_GetMouseState(&mx, &my);
                        ToScreen(mx, my, scaleX, scaleY, frame, &x, &y);
                        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                        engine::Input::Wheel(x, y, event.wheel.preciseX * flip, event.wheel.preciseY * flip);
                        break;
                    }
                    case SDL_KEYDOWN:
                        if (EngineKey(event.key.keysym.sym, &key)) {
                            if (event.key.repeat == 0) {
                                engine::Input::PressKey(key);
                            } else if (key != engine::KeyCode::Back) {
                                // A held arrow or digit repeats, as in any desktop program; back does not.
                                engine::Input::ReleaseKey(key);
                                engine::Input::PressKey(key);
                            }
                        }
                        break;
                    case SDL_KEYUP:
                        if (EngineKey(event.key.keysym.sym, &key))
                            engine::Input::ReleaseKey(key);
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
                                pause(true);
                                break;
                            case SDL_WINDOWEVENT_RESTORED:
                                signature.Invalidate();
                                if (minimised) {
                                    minimised = false;
                                    pause(false);
                                }
                                break;
                            case SDL_WINDOWEVENT_SIZE_CHANGED:
                                ScreenSize(window, renderer, painter, &scaleX, &scaleY, &frame);
                                signature.Invalidate();
                                break;
                            case SDL_WINDOWEVENT_EXPOSED:
                            case SDL_WINDOWEVENT_SHOWN:
                                signature.Invalidate();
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
            const double delta =
                screenshot ? kFrameSeconds : static_cast<double>(now - last) / ticksPerSecond;
            engine::Application::Frame(delta);
            last = now;
            ++framesRun;
            if (engine::Input::IsTextInputActive() != textInput) {
                textInput = !textInput;
                if (textInput) {
                    SDL_StartTextInput();
                } else {
                    SDL_StopTextInput();
                }
            }

            if (engine::Screen::SleepTimeout() == engine::Screen::kNeverSleep) {
                SDL_DisableScreenSaver();
            } else {
                SDL_EnableScreenSaver();
            }
            // A scene that came in at the frame's end is drawn once it has started: until then the window
            // keeps the previous picture (a screenshot waits for it).
            const bool drawable = engine::Application::IsFrameDrawable();
            const bool done = frames >= 0 && framesRun >= frames && drawable;
            if (!drawable)
                continue;
            sinceDrawn += delta;
            bool draw = screenshot || sinceDrawn >= kStillRedrawSeconds;
            const bool adShowing = IsFullScreenAdShowing();
            engine::Guarded("frame signature", [&] {
                engine::UiPainter::Paint(signature);
                // What the window draws beside the tree: the phone's frame inside it and the ad overlay.
                signature.AddExtra(&frame, sizeof frame);
                signature.AddExtra(&adShowing, sizeof adShowing);
            });
            draw = draw || signature.Changed();
            if (draw) {
                // Drawing reads the whole tree: a fault there is reported and the next frame tries again.
                bool painted = false;
                engine::Guarded("paint", [&] {
                    engine::UiPainter::Paint(painter);
                    painted = true;
                });
                if (adShowing)
                    DrawFullScreenAd(renderer);
                if (screenshot && done) {
                    std::string error;
                    if (!SaveScreenshot(renderer, *options.screenshot, &error)) {
                        std::fprintf(stderr, "pexla: cannot save the screenshot '%s': %s\n",
                                     options.screenshot->c_str(), error.c_str());
                        status = 1;
                    }
                }
                SDL_RenderPresent(renderer);
                if (painted)
                    signature.Keep();
                else
                    signature.Invalidate();
                sinceDrawn = 0.0;
                if (options.afterPresent)
                    options.afterPresent(framesRun);
            }
            if (done)
                break;

            // Without vertical sync, hold the frame to its 60th of a second.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
            if (!screenshot && spent < kFrameSeconds)
                SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
        }
        if (textInput)
            SDL_StopTextInput();
        // Closing the window ends the app as a phone ends it: paused first, so that what pausing saves is
        // saved.
        if (!engine::Application::IsPaused())
            engine::Application::SetPaused(true);
        engine::Application::Shutdown();
        engine::AudioOutput::SetCurrent(nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

#else

int WindowLoop::Run(const Options& /*options*/) {
    std::fprintf(stderr, "pexla: this build has no window (SDL2 was not found); use --headless\n");
    return 1;
}

#endif
