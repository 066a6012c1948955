// The start-up scene (build index 0, "SPLASH"): for now an empty canvas, enough for the app to start,
// run its frames and quit. The splash sequence fills it in when the app shell is built.
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace {

void BuildSplashScene(engine::Scene& scene) {
    scene.CreateObject("Canvas");
}

const engine::SceneRegistration kSplash(0, "SPLASH", &BuildSplashScene);

}  // namespace
