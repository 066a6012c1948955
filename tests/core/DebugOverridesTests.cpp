// The test build's overrides: outside the test build every one is inert, while the image-download logs
// switch is read in every build.
#include <gtest/gtest.h>

#include "ads/GoogleMobileAdsConsentController.h"
#include "core/DebugMgr.h"
#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "platform/ConsentSdk.h"
#include "progress/UserMgr.h"

namespace {

// The values differ from what the getters give without them (1, 0, 0 and false), so an override
// that leaks through is visible.
void SetEveryOverride() {
    DebugMgr::MAX_LEVEL_UNLOCKED = 50;
    DebugMgr::OVERRIDE_USER_GAME_ID = 9;
    DebugMgr::SERVER_LAST_SYNC = "20200815 10:30:00";
    DebugMgr::MAP_DIFFICULTY_SHOW_DIALOG = true;
    DebugMgr::CONSENT_RESET = true;
    DebugMgr::CONSENT_DEBUG_GEOGRAPHY = platform::ConsentSdk::DebugGeography::NotEEA;
}

TEST(DebugOverrides, InertOutsideTheTestBuild) {
    engine::Headless app;
    // Stops the test at once if the flag is already on, since the checks below would then say
    // nothing about the normal build.
    ASSERT_FALSE(Tavrin::TEST_MODE);
    SetEveryOverride();
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 1);
    EXPECT_EQ(UserMgr::GetUserGameID(), 0);
    EXPECT_EQ(Tavrin::GetServerTime(), 0);
    EXPECT_FALSE(UserMgr::GetShowDifficultyDialog());
    // Adding the controller is enough to run the consent steps that read the overrides; the
    // consent SDK's test record then shows whether a reset took place.
    engine::Object::Create("Consent")->AddComponent<GoogleMobileAdsConsentController>();
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().resets, 0);
    EXPECT_EQ(platform::ConsentSdk::GetDebugGeography(), platform::ConsentSdk::DebugGeography::Disabled);
}

TEST(DebugOverrides, ActInTheTestBuild) {
    engine::Headless app;
    // The only difference in setup from the test above, so the changed results can be put down to
    // this flag.
    Tavrin::TEST_MODE = true;
    SetEveryOverride();
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 50);
    EXPECT_EQ(UserMgr::GetUserGameID(), 9);
    EXPECT_GT(Tavrin::GetServerTime(), 0);
    engine::Object::Create("Consent")->AddComponent<GoogleMobileAdsConsentController>();
    EXPECT_EQ(platform::ConsentSdk::RecordForTest().resets, 1);
    EXPECT_EQ(platform::ConsentSdk::GetDebugGeography(), platform::ConsentSdk::DebugGeography::NotEEA);
}

}  // namespace
