// The app's seam to the engine: app/ (window or headless) and the headless driver call these to start,
// run frames, pass on pause, focus and quit, and end. Game code reads the state and may ask to quit.
#pragma once

namespace engine {

class Application {
  public:
    // app/, once: the "before first scene" start-up hooks, a direct load of build index 0, the "after first
    // scene" hooks. Objects the before-hooks make join scene 0 unless kept (DontDestroyOnLoad). A second
    // call does nothing.
    static void Start();
    // app/, once per frame with the unscaled seconds since the previous frame (the window loop measures
    // them, the headless driver passes a fixed step).
    static void Frame(double unscaledDeltaSeconds);
    // app/, when the device pauses or resumes the app, or it loses or gains focus: tells every active and
    // enabled component at once. A repeated state is passed on again, as a device does.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    // app/, once at the end: IsQuitting becomes true, OnApplicationQuit reaches every active and enabled
    // component, then every object is destroyed and freed. A second call does nothing.
    static void Shutdown();

    // Game code: asks the loop to end after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    // True from the start of Shutdown on: persistent singletons stop answering.
    static bool IsQuitting();
    static bool IsStarted();
    static bool IsPaused();
    static bool IsFocused();
    static bool IsInFrame();  // Inside Application::Frame.
    // After a frame: false when its end brought in a scene whose objects have not started nor updated, nor
    // been laid out yet. The window then keeps the previous picture, so the first picture of a scene shows
    // it as built.
    static bool IsFrameDrawable();
    // A component that builds its screen over a few frames (a board measuring its square before making its
    // cells) holds the picture back until it is built; a hold left longer than kMaxHeldFrames is ignored, so
    // a fault never freezes the window. Released by owner; a second hold by one owner counts once.
    static constexpr int kMaxHeldFrames = 30;
    static void HoldPicture(const void* owner);
    static void ReleasePicture(const void* owner);
    // Inside Start or Frame: work a step asks for may wait for the step's end (IsInFrame is the frame only).
    static bool IsInStep();
    // Game code, at static initialisation: a step run at the very end of Start and of every frame, after
    // the scene loads, through the guarded boundary (a store writes there once what the step changed).
    // Answers true, so that it can initialise a namespace-scope constant.
    static bool AddStepEnd(const char* name, void (*step)());

    // Tests and benchmarks: drops every object, routine, queued input and pending load, and
    // resets the clock and the flags, as after a fresh launch. Registries (scenes, start-up hooks, frame
    // systems) stay.
    static void Reset();
};

}  // namespace engine
