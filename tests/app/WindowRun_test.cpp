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
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

// A frame that would show what the window shows already is not presented; the frame after a change to
// what is drawn is. The splash's terms gate stands still once it is open; a label of the test's own on top
// of it then changes twice.
TEST(WindowRun, AFrameAfterAChangeIsPresentedAndStillFramesAreNot) {
#ifndef PEXLA_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    constexpr const char* kAccept = "Canvas/TermsGatePanel/Panel/AcceptButton";
    constexpr int kStillFrames = 20;
    int frame = 0;
    int openAt = 0;  // The first frame that found the gate open.
    int changedAt[2] = {0, 0};
    engine::Text* label = nullptr;
    std::vector<int> presented;
    WindowLoop::Options options;
    options.frames = 60 * 60;  // A bound only.
    options.beforeFrame = [&] {
        ++frame;
        platform::DeviceClock::AdvanceMs(17);
        if (openAt == 0 && engine::UiDriver::IsInteractable(kAccept)) {
            openAt = frame;
        } else if (openAt != 0 && frame == openAt + kStillFrames) {
            engine::Object* canvas = engine::Object::Create("TestOverlay");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::CanvasScaler>();
            canvas->AddComponent<engine::Canvas>();
            engine::Object* o = canvas->CreateChild("Label");
            o->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(400, 100));
            label = o->AddComponent<engine::Text>();
            label->SetText("one");
            changedAt[0] = frame;
        } else if (label != nullptr && frame == changedAt[0] + kStillFrames) {
            label->SetText("two");
            changedAt[1] = frame;
        } else if (changedAt[1] != 0 && frame == changedAt[1] + kStillFrames) {
            engine::Application::Quit();
        }
    };
    options.afterPresent = [&](int framesRun) { presented.push_back(framesRun); };
    EXPECT_EQ(WindowLoop::Run(options), 0);
    ASSERT_NE(changedAt[1], 0) << "the terms gate never opened";
    const auto presentedIn = [&](int from, int to) {
        int count = 0;
        for (int f : presented)
            count += f >= from && f <= to ? 1 : 0;
        return count;
    };
    // The change's own frame, then nothing until the next change (a still picture is redrawn only each
    // second, later than these frames).
    for (int at : changedAt) {
        EXPECT_EQ(presentedIn(at, at), 1) << "frame " << at;
        EXPECT_EQ(presentedIn(at + 1, at + kStillFrames - 1), 0) << "after frame " << at;
    }
#endif
}

}  // namespace
