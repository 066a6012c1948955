// The hand-over from the menus to the tutorial scene: which flow to run and who opened it. Lives for the
// run, never stored.
#pragma once

enum class TutorialEntryPoint { Basics = 1, Techniques = 2 };
enum class TutorialLaunchSource { FirstRun = 1, Setup = 2 };

class TutorialRuntime {
  public:
    TutorialRuntime() = delete;

    // Stores both pending values and asks the scene loader for the tutorial (directly without one).
    static void Open(TutorialEntryPoint entryPoint, TutorialLaunchSource launchSource);
    static void OpenBasics() { Open(TutorialEntryPoint::Basics, TutorialLaunchSource::Setup); }
    static void OpenTechniques() { Open(TutorialEntryPoint::Techniques, TutorialLaunchSource::Setup); }
    static void OpenBasicsFirstRun() { Open(TutorialEntryPoint::Basics, TutorialLaunchSource::FirstRun); }
    static void OpenTechniquesFirstRun() {
        Open(TutorialEntryPoint::Techniques, TutorialLaunchSource::FirstRun);
    }

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.
    static inline TutorialEntryPoint PendingEntryPoint = TutorialEntryPoint::Basics;
    static inline TutorialLaunchSource PendingLaunchSource = TutorialLaunchSource::Setup;
};
