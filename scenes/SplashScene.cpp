// The start-up scene (build index 0, "SPLASH"): the scene loader, the hint, the progress bar, the test-mode
// marker, the terms gate and the controller that runs the start-up sequence.
#include "shell/SplashScene.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/MyScenes.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/splash/SplashTemplates.h"

namespace {

// Sets up the start-up screen in one pass and leaves the running of it to a SplashScene component.
// The scene loader and the two ad objects come first, then the controller, then the canvas, whose
// widgets are written into the controller's fields as they are made. The controller therefore has
// to exist before the canvas, and a widget left unassigned here would leave its field unset. The
// terms gate reports back through a callback instead of a field.
void BuildSplashScene(engine::Scene& /*scene*/) {
    scenes::BuildSceneLoader();
    // The consent flow and the ad network's start: kept across scenes, a later copy ends itself.
    engine::Object::Create("GoogleMobileAdsConsentController")
        ->AddComponent<GoogleMobileAdsConsentController>();
    engine::Object::Create("GoogleMobileAdsController")->AddComponent<GoogleMobileAdsController>();
    engine::Object* controllerObject = engine::Object::Create("SplashScene");
    SplashScene* controller = controllerObject->AddComponent<SplashScene>();
    // The terms gate's callback lives on after this function returns, so it gets a handle by value
    // and not the raw pointer, which could outlast the component.
    const engine::Handle<SplashScene> handle(controller);

    engine::UiNode::Canvas(nullptr, "Canvas", theme::kSortScene).Children([&](engine::UiNode& canvas) {
        canvas.Child("Background").Stretch().Image(theme::kBackground).NoRaycast();
        canvas.Child("Logo")
            .Anchor({0.5f, 0.62f})
            .Size(900, 300)
            .Text("pexla", theme::kFontTitle * 2, theme::kInk)
            .NoRaycast();
        engine::UiNode barArea = canvas.Child("BarArea");
        barArea.Anchor({0.5f, 0.3f}).Size(theme::kBarWidth, 300);
        controller->slider =
            scenes::BuildProgressBar(barArea, "ProgressBar", theme::kBarWidth, theme::kBarHeight);
        // Starts blank; the kept Text pointer is what lets the controller fill the line in later.
        controller->hintText = barArea.Child("Hint")
                                   .Anchor({0.5f, 0.0f})
                                   .At(0, 20)
                                   .Size(theme::kDialogWidth, 160)
                                   .Text("", theme::kFontBody, theme::kInkSoft)
                                   .NoRaycast()
                                   .Get<engine::Text>();
        // Built hidden, and the controller keeps the Text itself, so the marker can be shown later
        // without searching the canvas for it.
        controller->testModeText = canvas.Child("TestMode")
                                       .Anchor({0.5f, 1.0f})
                                       .At(0, -theme::kMargin * 2)
                                       .Size(600, 100)
                                       .Text("TEST MODE", theme::kFontHeading, theme::kError)
                                       .NoRaycast()
                                       .Active(false)
                                       .Get<engine::Text>();
        // If the controller is already gone when the callback runs, the handle yields null and the
        // call is skipped.
        controller->TermsGatePanel = scenes::BuildTermsGatePanel(canvas, [handle] {
            if (SplashScene* splash = handle.Get())
                splash->AcceptTerms_OnClick();
        });
    });
}

// Constructed during static initialisation, which ties the scene's index and name to the builder
// before any scene is loaded.
const engine::SceneRegistration kSplash(static_cast<int>(MyScenes::SPLASH), "SPLASH", &BuildSplashScene);

}  // namespace
