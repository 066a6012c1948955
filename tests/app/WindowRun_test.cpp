// The window run in process, on SDL's dummy video and audio drivers: it runs the frames it was given,
// hears the sound output while it runs, and ends as a phone ends the app: paused first (so that what a
// pause saves is saved), then quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/WindowLoop.h"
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

}  // namespace
