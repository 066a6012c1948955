// Opening the tutorial scene.
#include "shell/TutorialRuntime.h"

#include "core/MyScenes.h"
#include "core/RunState.h"
#include "core/SceneMgr.h"
#include "engine/SceneManager.h"

// Passes the entry point and launch source to the tutorial scene through static fields, then loads
// that scene, through SceneMgr if there is an instance and directly otherwise. The fields are set
// first so that they are ready however soon the load happens.
void TutorialRuntime::Open(TutorialEntryPoint entryPoint, TutorialLaunchSource launchSource) {
    PendingEntryPoint = entryPoint;
    PendingLaunchSource = launchSource;
    if (SceneMgr* loader = SceneMgr::Instance())
        loader->LoadScene(MyScenes::TUTORIAL);
    else
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::TUTORIAL));
}

void TutorialRuntime::ResetForTest() {
    PendingEntryPoint = TutorialEntryPoint::Basics;
    PendingLaunchSource = TutorialLaunchSource::Setup;
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool kRunStateRegistered = RunState::Register(&TutorialRuntime::ResetForTest);
}  // namespace
