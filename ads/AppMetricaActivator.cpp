// The second analytics SDK's activation.
#include "ads/AppMetricaActivator.h"

#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/StartupHooks.h"
#include "platform/SecondAnalyticsSdk.h"
#include "platform/Settings.h"

namespace {

// After the sound manager, the deep-link receiver, the ad-network choice and the ads facade.
engine::StartupHook activateHook(engine::StartupPhase::BeforeFirstScene, 50, "AppMetricaActivator",
                                 &AppMetricaActivator::Activate);

}  // namespace

void AppMetricaActivator::Activate() {
    if (activated)
        return;
    // Set before the SDK is called, so a repeated call stops at the check above instead of
    // configuring it a second time.
    activated = true;
    platform::SecondAnalyticsSdk::Config config;
    config.apiKey = platform::Settings::GetString("secondAnalyticsApiKey");
    config.handleFirstActivationAsUpdate = IsUpdateInstall();
    config.logs = Tavrin::TEST_MODE;
    platform::SecondAnalyticsSdk::Activate(config);
}

bool AppMetricaActivator::IsUpdateInstall() {
    const int lastRunVersion = TavrinPrefs::GetInt("sp1", 0);
    // A missing "sp1" reads as 0 and so counts as a fresh install. With 40 stored, builds 40 and
    // 41 give true and build 39 gives false.
    return lastRunVersion > 0 && Tavrin::GetAppBuildCodeInt() >= lastRunVersion;
}

void AppMetricaActivator::ResetForTest() {
    activated = false;
}

namespace {
// The constant matters only for its initializer, which registers the reset during static
// initialization.
const bool kRunStateRegistered = RunState::Register(&AppMetricaActivator::ResetForTest);
}  // namespace
