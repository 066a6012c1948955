// The splash's hand-over to the main menu with the simulated ad SDKs: online, it leaves as soon as the ad
// network's start (after the terms and the consent check) has completed (the wait for the grace time when
// the start never completes is FirstLaunch's).
#include <gtest/gtest.h>

#include "ads/AdsSetup.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/InternetChecker.h"
#include "core/TavrinTools.h"
#include "core/TermsGate.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "shell/SplashScene.h"

namespace {

SplashScene* Splash() {
    return engine::FindObjectOfType<SplashScene>();
}

// The game runs online here: without a connectivity checker the splash counts the device as connected.
void GoOnline() {
    if (InternetChecker* checker = engine::FindObjectOfType<InternetChecker>(true))
        engine::Destroy(checker->GetObject());
}

TEST(SplashAdsHandOver, TheMenuIsAskedForAsSoonAsTheAdsAreReady) {
    TermsGate::Accept();
    engine::Headless app;
    app.Start();
    GoOnline();
    ASSERT_TRUE(app.StepUntil([] { return Splash()->splashEnded; }, 400));
    ASSERT_TRUE(app.StepUntil([] { return Splash()->mainMenuCalled; }, 5));
    EXPECT_TRUE(GoogleMobileAdsController::IsInitialized());
    EXPECT_TRUE(AdsSetup::Existing()->IsInitialized());
    EXPECT_LT(TavrinTools::GetNowMillis() - Splash()->splashEndedAtMillis,
              SplashScene::ADS_INIT_GRACE_MILLIS);
}

}  // namespace
