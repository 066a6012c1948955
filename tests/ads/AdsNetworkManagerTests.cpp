// The launch's ad provider (debug force, stored preference, remote value), the next launch's preference
// stored from a remote activation, and the no-fill count with its event.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdsNetworkManager.h"
#include "ads/FirebaseMgr.h"
#include "core/DebugMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/AnalyticsService.h"
#include "platform/RemoteConfigService.h"
#include "tests/core/LogTestSupport.h"

namespace {

// Checks which ad provider a launch uses, when a remote choice takes effect, and how failed loads
// are counted. The manager, the preferences, the services and the debug switches are shared static
// state, so the fixture resets them around each test and puts the forced network back. Within a
// test, ResetForTest stands for a new launch, while serving a remote value and then bringing the
// services up stands for an activation.
class AdsNetworkManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pexla_test::ResetHubAndServices();
        AdsNetworkManager::ResetForTest();
        // Kept because the tests overwrite this global, which the resets here are not relied on to
        // restore.
        savedForce_ = DebugMgr::FORCE_AD_MEDIATION_NETWORK;
    }
    void TearDown() override {
        DebugMgr::FORCE_AD_MEDIATION_NETWORK = savedForce_;
        AdsNetworkManager::ResetForTest();
        pexla_test::ResetHubAndServices();
    }
    static void ServeRemoteNetwork(int value) {
        // Sets just what the service will serve; the tests call BringServicesUp afterwards to have
        // it activated.
        platform::RemoteConfigService::Instance().SetServedValuesForTest(
            {{"ads_preferred_network", std::int64_t{value}}});
    }
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : platform::AnalyticsService::Instance().Events())
            names.push_back(event.name);
        return names;
    }
    int savedForce_ = 0;
};

TEST_F(AdsNetworkManagerTest, TheLaunchsProviderFollowsForceThenStoreThenRemote) {
    struct Case {
        bool testMode;
        int force;
        std::optional<int> stored;
        AdsNetwork expected;
    };
    // Rows give test mode, forced network, stored preference and expected provider. In the third
    // row force 1 beats a stored 2, so AdMob wins; in the fourth, force 0 lets the stored 2 choose
    // AppLovin.
    const std::vector<Case> cases = {
        {false, 2, std::nullopt, AdsNetwork::AdMob},  // The force is read in the test build only.
        {true, 2, std::nullopt, AdsNetwork::AppLovin},
        {true, 1, 2, AdsNetwork::AdMob},
        {true, 0, 2, AdsNetwork::AppLovin},  // Any other value forces nothing.
        {false, 0, 2, AdsNetwork::AppLovin},
        {false, 0, 7, AdsNetwork::AdMob},  // Any number but 2 counts as AdMob.
        {false, 0, 1, AdsNetwork::AdMob},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.testMode) + " " + std::to_string(c.force) + " " +
                     std::to_string(c.stored.value_or(-1)));
        // The provider is kept for the whole launch, so without this reset a row would see the
        // answer of the row before.
        AdsNetworkManager::ResetForTest();
        Tavrin::TEST_MODE = c.testMode;
        DebugMgr::FORCE_AD_MEDIATION_NETWORK = c.force;
        // Removes the previous row's preference, so that a row without one really starts with
        // none.
        TavrinPrefs::DeleteKey(AdsNetworkManager::SP_PREFERRED_NETWORK);
        if (c.stored)
            TavrinPrefs::SetInt(AdsNetworkManager::SP_PREFERRED_NETWORK, *c.stored, true);
        EXPECT_EQ(AdsNetworkManager::CurrentNetwork(), c.expected);
    }
}

TEST_F(AdsNetworkManagerTest, ARemoteChoiceWaitsForTheNextLaunch) {
    Tavrin::TEST_MODE = true;  // Debug lines; nothing forced.
    DebugMgr::FORCE_AD_MEDIATION_NETWORK = 0;
    pexla_test::LogCapture log;
    // Asked before the remote value arrives, so this launch has already settled on AdMob.
    EXPECT_EQ(AdsNetworkManager::CurrentNetwork(), AdsNetwork::AdMob);
    ServeRemoteNetwork(2);
    pexla_test::BringServicesUp();                                      // The activation reaches the manager.
    EXPECT_EQ(AdsNetworkManager::CurrentNetwork(), AdsNetwork::AdMob);  // This launch keeps its provider.
    EXPECT_EQ(TavrinPrefs::GetInt(AdsNetworkManager::SP_PREFERRED_NETWORK, 0), 2);
    EXPECT_TRUE(log.Has(platform::LogLevel::Debug,
                        "Remote Config updated preferred network: AppLovin (next launch)."));

    // The next launch uses the stored choice; its own activation bringing 1 deletes the key again.
    pexla_test::ResetHubAndServices();
    // Forgets the launch's provider but not the stored 2, which the next line then reads.
    AdsNetworkManager::ResetForTest();
    EXPECT_EQ(AdsNetworkManager::CurrentNetwork(), AdsNetwork::AppLovin);
    ServeRemoteNetwork(1);
    pexla_test::BringServicesUp();
    // Reads with an empty default to tell a deleted key from a stored 1, which would also choose
    // AdMob.
    EXPECT_FALSE(TavrinPrefs::GetString(AdsNetworkManager::SP_PREFERRED_NETWORK, std::nullopt).has_value());
    AdsNetworkManager::ResetForTest();
    EXPECT_EQ(AdsNetworkManager::CurrentNetwork(), AdsNetwork::AdMob);
}

TEST_F(AdsNetworkManagerTest, AnActiveDebugForceIgnoresRemoteActivations) {
    Tavrin::TEST_MODE = true;
    DebugMgr::FORCE_AD_MEDIATION_NETWORK = 1;
    pexla_test::LogCapture log;
    // Settles the launch under the force before the activation arrives.
    AdsNetworkManager::InitializeStartupNetwork();
    ServeRemoteNetwork(2);
    pexla_test::BringServicesUp();
    // The remote 2 must not be stored either, or it would take effect in a later launch without
    // the force.
    EXPECT_FALSE(AdsNetworkManager::HasStoredPreferredNetwork());
    EXPECT_TRUE(log.Has(platform::LogLevel::Debug,
                        "Remote Config network update ignored because debug force is active: 1."));
}

TEST_F(AdsNetworkManagerTest, TwentyFiveNoFillsInARowWithInternetRaiseTheEvent) {
    // A served threshold of 0 must not raise the event at once; the count still has to reach 25.
    platform::RemoteConfigService::Instance().SetServedValuesForTest(
        {{"ads_nofill_event_threshold", std::int64_t{0}}});
    pexla_test::BringServicesUp();
    for (int i = 0; i < 24; ++i) {
        // The arguments are whether the load succeeded, whether it failed for lack of an ad, and
        // whether there was internet. Of the 72 calls in this loop, 24 count.
        AdsNetworkManager::RegisterInterstitialLoadResult(false, true, true);
        AdsNetworkManager::RegisterInterstitialLoadResult(false, true, false);  // Offline: not counted.
        AdsNetworkManager::RegisterInterstitialLoadResult(false, false, true);  // Another error: not counted.
    }
    EXPECT_EQ(AdsNetworkManager::GetNoFillCount(), 24);
    // At 24 the event is still one short.
    EXPECT_TRUE(EventNames().empty());
    AdsNetworkManager::RegisterInterstitialLoadResult(false, true, true);
    // The 25th no-fill raises exactly one event, whose name carries the provider and the count.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"tvr_nofill_admob_25"});
    EXPECT_EQ(AdsNetworkManager::GetNoFillCount(), 0);
    // Raising the event removes the stored count instead of leaving a 0 behind.
    EXPECT_FALSE(TavrinPrefs::GetString(AdsNetworkManager::SP_NOFILL_COUNT, std::nullopt).has_value());

    // Starts a new run at 1, so that the successful load after it has something to reset.
    AdsNetworkManager::RegisterInterstitialLoadResult(false, true, true);
    AdsNetworkManager::RegisterInterstitialLoadResult(true, false, true);  // A load resets the run.
    EXPECT_EQ(AdsNetworkManager::GetNoFillCount(), 0);
}

}  // namespace
