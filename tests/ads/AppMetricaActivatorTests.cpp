// The second analytics SDK's activation: its key comes from the settings, its update flag from "sp1".
#include <gtest/gtest.h>

#include "ads/AppMetricaActivator.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/SecondAnalyticsSdk.h"
#include "platform/Settings.h"

// Each test plants settings and saved preferences, calls the activator, then reads back what it
// decided or what the simulated SDK recorded. The update flag rests on "sp1" against the device's
// version code of 284: 270 and the equal 284 count as an update, the higher 285 and an absent
// value do not.
TEST(AppMetricaActivator, UpdateInstallComparesTheLastRunsVersion) {
    platform::Settings::SetForTest("device.versionCode", "284");
    EXPECT_FALSE(AppMetricaActivator::IsUpdateInstall());  // "sp1" absent: a first install.
    TavrinPrefs::SetInt("sp1", 270, true);
    EXPECT_TRUE(AppMetricaActivator::IsUpdateInstall());
    TavrinPrefs::SetInt("sp1", 284, true);
    EXPECT_TRUE(AppMetricaActivator::IsUpdateInstall());
    TavrinPrefs::SetInt("sp1", 285, true);
    EXPECT_FALSE(AppMetricaActivator::IsUpdateInstall());
}

TEST(AppMetricaActivator, ActivatesOnceWithTheConfiguredKey) {
    const std::string key = "0f8fad5b-d9cb-469f-a165-70867728950e";
    platform::Settings::SetForTest("secondAnalyticsApiKey", key);
    // A stored 270 makes this run an update, so the flag checked in the recorded configuration has
    // to be true.
    TavrinPrefs::SetInt("sp1", 270, true);
    AppMetricaActivator::Activate();
    AppMetricaActivator::Activate();
    const auto activations = platform::SecondAnalyticsSdk::Activations();
    // The second call left no record at all, not even a refused one.
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].config.apiKey, key);
    EXPECT_TRUE(activations[0].accepted);
    EXPECT_TRUE(activations[0].config.handleFirstActivationAsUpdate);
    EXPECT_EQ(activations[0].config.logs, Tavrin::TEST_MODE);
}

TEST(AppMetricaActivator, TheShippedDefaultKeyHasTheGuidForm) {
    EXPECT_TRUE(
        platform::SecondAnalyticsSdk::IsGuidForm(platform::Settings::GetString("secondAnalyticsApiKey")));
    // The last group has eleven digits where twelve are needed.
    EXPECT_FALSE(platform::SecondAnalyticsSdk::IsGuidForm("0f8fad5b-d9cb-469f-a165-70867728950"));
    // The length is right, but an "x" stands where the first hyphen belongs.
    EXPECT_FALSE(platform::SecondAnalyticsSdk::IsGuidForm("0f8fad5bxd9cb-469f-a165-70867728950e"));
}
