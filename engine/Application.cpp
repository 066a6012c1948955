// The frame loop's steps and the app's state flags.
#include "engine/Application.h"

#include <set>
#include <vector>

#include "engine/FrameSystems.h"
#include "engine/Guard.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/FolderSyncer.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Runs the engine's life from outside: one start, then the same order of steps each frame, then
// one shutdown. Within a frame, components start and update before routines resume, and scene
// loads and step ends come last, so they see what the frame changed. The flags here are shared by
// all the methods and tell callers which stage is running. Destroyed objects are freed only after
// the step flags are cleared.
struct Flags {
    bool started = false;
    bool drawable = true;
    int heldFrames = 0;
    bool shutDown = false;
    bool quitting = false;
    bool quitRequested = false;
    bool paused = false;
    bool focused = true;
    bool inFrame = false;
    bool inStep = false;
};
Flags flags;

std::set<const void*>& Holds() {
    // Allocated once and not deleted, so a release during the destruction of static objects still
    // finds a live set.
    static auto* holds = new std::set<const void*>();
    return *holds;
}

struct StepEnd {
    const char* name;
    void (*step)();
};

std::vector<StepEnd>& StepEnds() {
    // Being local to the function, the list is built on the first call, whichever source file's
    // static initialiser registers first.
    static std::vector<StepEnd> steps;  // Filled at static initialisation.
    return steps;
}

void RunStepEnds() {
    for (const StepEnd& end : StepEnds())
        Guarded(end.name, end.step);
}

void DestroyEverything() {
    for (Object* root : SceneManager::KeptScene().RootObjects())
        Destroy(root);
    for (Object* root : SceneManager::GetActiveScene().RootObjects())
        Destroy(root);
}

}  // namespace

void Application::Start() {
    if (flags.started)
        return;
    // Set before the hooks run, so a hook that calls Start again returns at once instead of
    // loading the scene twice.
    flags.started = true;
    flags.inStep = true;
    StartupHooks::Run(StartupPhase::BeforeFirstScene);
    if (SceneManager::GetSceneNameByBuildIndex(0).empty()) {
        platform::Log::Write(platform::LogLevel::Warning,
                             "engine: no scene has build index 0; nothing to load");
    } else {
        SceneManager::LoadScene(0);
    }
    StartupHooks::Run(StartupPhase::AfterFirstScene);
    RunStepEnds();
    flags.inStep = false;
    World::FreeDestroyed();
}

void Application::Frame(double unscaledDeltaSeconds) {
    if (flags.shutDown)
        return;
    flags.inFrame = true;
    flags.inStep = true;
    Time::BeginFrame(unscaledDeltaSeconds);
    Input::BeginFrame();
    World::RunStart();
    World::RunUpdate();
    RoutineRunner::ResumeAfterUpdate();
    FrameSystems::TickAll();
    World::RunLateUpdate();
    RoutineRunner::ResumeEndOfFrame();
    // Taken just before the loads are served, so a different count afterwards means that a scene
    // came in at the end of this frame.
    const long activations = SceneManager::ActivationCount();
    SceneManager::ServeLoads();
    RunStepEnds();
    // Frames held in a row count while any hold stands, so one stuck hold costs kMaxHeldFrames once.
    flags.heldFrames = Holds().empty() ? 0 : flags.heldFrames + 1;
    // Frames 1 to 30 of a hold keep the old picture, and the 31st is drawn. The count returns to 0
    // only when no hold is left, so a new hold added beside a stuck one gets no fresh allowance.
    const bool held = flags.heldFrames > 0 && flags.heldFrames <= kMaxHeldFrames;
    flags.drawable = SceneManager::ActivationCount() == activations && !held;
    flags.inFrame = false;
    flags.inStep = false;
    World::FreeDestroyed();
}

void Application::SetPaused(bool paused) {
    // The flag changes before the broadcast, so a component that asks IsPaused while handling it
    // gets the new state.
    flags.paused = paused;
    World::RunBroadcast(World::Broadcast::Pause, paused);
    if (paused)
        platform::FolderSyncer::Flush();  // A paused app may be ended without another word.
}

void Application::SetFocused(bool focused) {
    flags.focused = focused;
    World::RunBroadcast(World::Broadcast::Focus, focused);
}

void Application::Shutdown() {
    if (flags.shutDown)
        return;
    // Raised before the broadcast and the destruction, so code running in either already sees
    // IsQuitting as true. shutDown follows only after both, and from then on Frame does nothing.
    flags.quitting = true;
    World::RunBroadcast(World::Broadcast::Quit, false);
    DestroyEverything();
    platform::FolderSyncer::Flush();
    flags.shutDown = true;
    World::FreeDestroyed();
}

void Application::Quit() {
    flags.quitRequested = true;
}
bool Application::IsQuitRequested() {
    return flags.quitRequested;
}
bool Application::IsQuitting() {
    return flags.quitting;
}
bool Application::IsStarted() {
    return flags.started;
}
bool Application::IsPaused() {
    return flags.paused;
}
bool Application::IsFocused() {
    return flags.focused;
}
bool Application::IsInFrame() {
    return flags.inFrame;
}
bool Application::IsFrameDrawable() {
    return flags.drawable;
}
void Application::HoldPicture(const void* owner) {
    // The pointer serves only as a key and is not dereferenced, so the release must pass the same
    // address.
    Holds().insert(owner);
}
void Application::ReleasePicture(const void* owner) {
    Holds().erase(owner);
}
bool Application::IsInStep() {
    return flags.inStep;
}
bool Application::AddStepEnd(const char* name, void (*step)()) {
    // Only the name's pointer is kept, so it must outlive the list, as a string literal does.
    // Steps run in the order they were added.
    StepEnds().push_back(StepEnd{name, step});
    return true;
}

void Application::Reset() {
    World::Reset();
    SceneManager::Reset();
    RoutineRunner::Reset();
    World::FreeDestroyed();
    Input::Reset();
    Screen::Reset();
    Time::Reset();
    // A fresh Flags brings back the defaults, with drawable and focused true and started false, so
    // Start can run again. The registered step ends are kept.
    flags = Flags{};
    Holds().clear();
}

}  // namespace engine
