// The window run in process, on SDL's dummy video and audio drivers: it runs the frames it was given,
// hears the sound output while it runs, and ends as a phone ends the app: paused first (so that what a
// pause saves is saved), then quit. A newcomer's mouse clicks, pushed as SDL events, go through the
// window's own event loop from the splash's terms gate to the main menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/WindowLoop.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/UiDriver.h"
#include "platform/Clock.h"
#ifdef PEXLA_HAVE_SDL2
#include <SDL.h>
#endif
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/StartupHooks.h"
#include "engine/audio/AudioOutput.h"

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public engine::Component {
  protected:
    void Update() override {
        Log().push_back(engine::AudioOutput::Current() != nullptr ? "frame with sound" : "frame");
    }
    void OnApplicationPause(bool paused) override { Log().push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Log().push_back("quit"); }
};

TEST(WindowRun, RunsItsFramesAndEndsPausedThenQuit) {
#ifndef PEXLA_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#endif
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // Asked for by name: taken even with no display.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::StartupHooks::Register(engine::StartupPhase::AfterFirstScene, 1000, "Recorder", [] {
        engine::Object* o = engine::Object::Create("Recorder");
        engine::DontDestroyOnLoad(o);
        o->AddComponent<Recorder>();
    });
    WindowLoop::Options options;
    options.frames = 3;
    EXPECT_EQ(WindowLoop::Run(options), 0);
    engine::StartupHooks::Unregister(engine::StartupPhase::AfterFirstScene, "Recorder");
    EXPECT_EQ(Log(), (std::vector<std::string>{"frame with sound", "frame with sound", "frame with sound",
                                               "pause", "quit"}));
    EXPECT_EQ(engine::AudioOutput::Current(), nullptr);  // The output is gone with the window.
}

#ifdef PEXLA_HAVE_SDL2
// A left click at a screen point of the engine (pixels, origin bottom left), as the window reports one.
void PushClick(engine::Vector2 at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(at.x);
        e.button.y = engine::Screen::Height() - static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }
}
#endif

TEST(WindowRun, ANewcomersClicksGoThroughTheWindowFromTheTermsGateToTheMenu) {
#ifndef PEXLA_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    constexpr const char* kAccept = "Canvas/TermsGatePanel/Panel/AcceptButton";
    std::vector<std::string> seen;
    int clicks = 0;
    WindowLoop::Options options;
    options.frames = 60 * 60;  // A bound only: the run ends at the menu.
    options.beforeFrame = [&] {
        platform::DeviceClock::AdvanceMs(17);  // The tests' device clock is fixed: it moves with the frames.
        const std::string scene = engine::SceneManager::GetActiveScene().Name();
        if (seen.empty() || seen.back() != scene)
            seen.push_back(scene);
        if (scene == "MAIN_MENU") {
            engine::Application::Quit();
        } else if (engine::UiDriver::IsInteractable(kAccept) && clicks < 3) {
            // Once, and again only if a click fell while the gate was still opening.
            PushClick(*engine::UiDriver::CenterOf(kAccept));
            ++clicks;
        }
    };
    EXPECT_EQ(WindowLoop::Run(options), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"SPLASH", "MAIN_MENU"}));
    EXPECT_GE(clicks, 1);
#endif
}

}  // namespace
