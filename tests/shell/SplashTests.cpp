// The splash's start-up flow on its own scene: the pending-update hint one frame before the migration, the
// version codes that count as pending, the launch count and release of the sync gate, the test-mode marker,
// and a refused hand-over asked again every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/RevenueTracker.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TermsGate.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDriver.h"
#include "online/SessionSyncManager.h"
#include "shell/DeferredPopupTracker.h"
#include "shell/SplashScene.h"

namespace {

using engine::UiDriver;

SplashScene* Splash() {
    return engine::FindObjectOfType<SplashScene>();
}

TEST(SplashVersion, PendingOnlyBetweenZeroAndTheCurrentVersion) {
    const std::vector<std::pair<int, bool>> cases = {
        {0, false}, {120, true}, {283, true}, {284, false}, {300, false}, {1000000, false}, {2840001, false},
    };
    for (const auto& [stored, pending] : cases) {
        SCOPED_TRACE(stored);
        TavrinPrefs::SetInt(SplashScene::SP_VERSION_CODE, stored, true);
        EXPECT_EQ(SplashScene::HasPendingVersionUpdate(), pending);
    }
}

TEST(SplashFlow, AnUpdateShowsItsHintAndBarBeforeTheChainRuns) {
    TavrinPrefs::SetInt(SplashScene::SP_VERSION_CODE, 270, true);
    engine::Headless app;
    app.Start();
    app.Step(1);
    // The flow stopped for one frame with the message up; the chain has not run.
    EXPECT_EQ(UiDriver::ReadText("Canvas/BarArea/Hint"), "Applying the update...");
    auto* bar = UiDriver::Find<engine::Slider>("Canvas/BarArea/ProgressBar");
    EXPECT_FLOAT_EQ(bar->Value(), SplashScene::PENDING_UPDATE_PROGRESS);
    EXPECT_TRUE(SessionSyncManager::IsWaitingForMigration());
    EXPECT_FALSE(Splash()->IsFlowDone());

    app.Step(2);
    EXPECT_TRUE(Splash()->IsFlowDone());
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_VERSION_CODE, 0), Tavrin::TVR_VERSION_CODE);
    EXPECT_FALSE(SessionSyncManager::IsWaitingForMigration());
    EXPECT_EQ(DeferredPopupTracker::CurrentLaunchId(), 1);
    app.StepSeconds(1.5);  // The bar fills from where the hint left it.
    EXPECT_NEAR(bar->Value(), 0.08f + 0.5f * 0.92f, 0.03f);
}

class SplashTestMode : public ::testing::TestWithParam<bool> {};

TEST_P(SplashTestMode, TheMarkerShowsOnlyInTheTestBuild) {
    Tavrin::TEST_MODE = GetParam();
    engine::Headless app;
    app.Start();
    app.Step(1);
    EXPECT_EQ(UiDriver::IsShown("Canvas/TestMode"), GetParam());
}
INSTANTIATE_TEST_SUITE_P(Builds, SplashTestMode, ::testing::Bool());

TEST(SplashFlow, WithoutALoaderTheMenuIsAskedForAgainEveryFrame) {
    TermsGate::Accept();
    engine::Headless app;
    app.Start();
    engine::Destroy(engine::Object::Find("SceneMgr"));
    ASSERT_TRUE(app.StepUntil([] { return Splash()->splashEnded; }, 400));
    app.Step(5);
    EXPECT_FALSE(Splash()->mainMenuCalled);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "SPLASH");
}

}  // namespace

TEST(SplashRevenueImport, AProfileImportedBeforeTheRevenueBookGetsItsScoreOnce) {
    // Step 248 ran while the import still answered false: nothing was taken over, nothing marked.
    TavrinPrefs::SetBool(SplashScene::SP_STEP_248_DONE, true, false);
    TavrinPrefs::SetFloat(RevenueTracker::SP_LEGACY_SCORE, 2.5f, true);
    SplashScene::RunRevenueImportFollowUpIfNeeded();
    EXPECT_EQ(TavrinPrefs::GetLong(RevenueTracker::SP_LTV_ADS_USD_MICROS, 0), 2500000);
    EXPECT_TRUE(TavrinPrefs::GetBool(RevenueTracker::SP_ADS_REV_USD_MIGRATED, false));

    TavrinPrefs::SetFloat(RevenueTracker::SP_LEGACY_SCORE, 9.0f, true);  // Not read a second time.
    SplashScene::RunRevenueImportFollowUpIfNeeded();
    EXPECT_EQ(TavrinPrefs::GetLong(RevenueTracker::SP_LTV_ADS_USD_MICROS, 0), 2500000);
}

TEST(SplashRevenueImport, AProfileThatNeverRanTheImportIsLeftAlone) {
    TavrinPrefs::SetFloat(RevenueTracker::SP_LEGACY_SCORE, 2.5f, true);
    SplashScene::RunRevenueImportFollowUpIfNeeded();
    EXPECT_FALSE(TavrinPrefs::GetBool(RevenueTracker::SP_ADS_REV_USD_MIGRATED, false));
    EXPECT_EQ(TavrinPrefs::GetLong(RevenueTracker::SP_LTV_ADS_USD_MICROS, 0), 0);
}
