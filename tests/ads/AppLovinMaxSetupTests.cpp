// The mediation provider over the simulated mediation SDK, as the launch's provider: its start before the
// terms, the first banner and interstitial, retries, pacing on the local clock, the house interstitial
// fallback, the revenue in US dollars from the SDK's thread, the no-fill code and the country.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/AdsNetworkManager.h"
#include "ads/AdsSetup.h"
#include "ads/AppLovinMaxSetup.h"
#include "ads/InterstitialController.h"
#include "core/MainThreadPump.h"
#include "core/TermsGate.h"
#include "engine/Application.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/UiDriver.h"
#include "platform/AdNetworkSdk.h"
#include "platform/Clock.h"
#include "platform/MediationSdk.h"
#include "platform/Settings.h"
#include "scenes/common/HouseAdsTemplates.h"
#include "tests/ads/AdsProviderTestSupport.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using platform::MediationSdk;
using platform::Settings;
using Status = IAdsProvider::AD_STATUS;

// Launches the app with mediation as its ad network and follows loads, shows, closes and paid
// values through the provider, with the simulated SDK's answers chosen by settings. Most results
// arrive on later frames, so tests step the app between an action and its check. Two times matter:
// retries wait on stepped app time, while the pacing between interstitials reads the device clock.
// SetUp stores the preferred network and then resets the network manager, before Launch makes the
// facade. Paid values go to a shared list that outlives a test and is therefore cleared first.
class MaxProviderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pexla_test::ResetHubAndServices();
        AdsSetup::ResetForTest();
        MainThreadPump::EnsureRegistered();
        pexla_test::PaidRecords().clear();
        AppLovinMaxSetup::SetRevenueSinkForTest(&pexla_test::RecordPaidUsd);
        AdsNetworkManager::SetPreferredNetwork(AdsNetwork::AppLovin);
        AdsNetworkManager::ResetForTest();
    }
    void TearDown() override {
        AppLovinMaxSetup::SetRevenueSinkForTest(nullptr);
        pexla_test::ResetHubAndServices();
        AdsSetup::ResetForTest();
    }
    // The launch: the facade with its providers and frames until the mediation SDK has started.
    AppLovinMaxSetup* Launch() {
        // Checked before the facade is made, since the providers start for the network chosen at
        // that point.
        EXPECT_EQ(AdsNetworkManager::CurrentNetwork(), AdsNetwork::AppLovin);
        AdsSetup::Instance();
        AppLovinMaxSetup* provider = AppLovinMaxSetup::Instance();
        EXPECT_NE(provider, nullptr);
        EXPECT_TRUE(app.StepUntil([provider] { return provider->IsInitialized(); }, 10));
        // Tests read the interstitial's status straight after Launch, so the answer to the first
        // load has to be in by then.
        app.Step(1);
        return provider;
    }
    // Counts the loads asked of the SDK, whether they were filled or failed.
    static int Loads(MediationSdk::Format format) {
        int n = 0;
        for (const auto& load : MediationSdk::LoadsForTest())
            n += load.format == format ? 1 : 0;
        return n;
    }
    void CloseAd() {
        // The close reaches the provider on a frame, so callback counts are valid only after the
        // steps below.
        MediationSdk::CloseFullScreenAd();
        app.Step(2);
    }

    // Frames of half a second, so Step(2) is one second. As a member, the app exists before SetUp
    // runs and until after TearDown.
    engine::Headless app{0.5};
};

TEST_F(MaxProviderTest, TheLaunchsFirstFrameStartsTheSdkBeforeTheTermsAndLoadsABannerAndAnInterstitial) {
    pexla_test::LogCapture log;
    // Without this the test would prove nothing about a start before the terms.
    ASSERT_FALSE(TermsGate::IsAccepted());
    AppLovinMaxSetup* provider = Launch();
    EXPECT_EQ(MediationSdk::InitializeCallsForTest(), 1);
    EXPECT_EQ(MediationSdk::SdkKeyForTest(), "PLACEHOLDER-MEDIATION-SDK-KEY");
    EXPECT_TRUE(provider->IsBannerCreated());
    EXPECT_EQ(provider->GetInterstitialStatus(), Status::LOADED);
    EXPECT_EQ(Loads(MediationSdk::Format::Interstitial), 1);
    EXPECT_EQ(Loads(MediationSdk::Format::Rewarded), 0);              // Screens ask for rewarded ads.
    // Creating the banner and showing it are separate: it is created at launch and stays hidden
    // until its display is allowed.
    EXPECT_FALSE(MediationSdk::IsBannerVisible("0000000000000b01"));  // Not allowed yet.
    provider->SetBannerDisplayAllowed(true);
    EXPECT_TRUE(MediationSdk::IsBannerVisible("0000000000000b01"));
    // With mediation chosen, the other network's SDK must stay unstarted.
    EXPECT_EQ(platform::AdNetworkSdk::InitializeCallsForTest(), 0);
    // The capture was opened before Launch, so the lines of the start-up itself are searched too.
    for (const auto level :
         {platform::LogLevel::Debug, platform::LogLevel::Warning, platform::LogLevel::Error}) {
        EXPECT_FALSE(log.Has(level, "PLACEHOLDER-MEDIATION-SDK-KEY"));
        EXPECT_FALSE(log.Has(level, "0000000000000a02"));
    }
}

TEST_F(MaxProviderTest, FailedLoadsRetryAfter4And8And16SecondsAndASuccessBringsTheWaitBackTo4) {
    Settings::SetForTest("mediation.fillRate", "0");
    AppLovinMaxSetup* provider = Launch();                       // The first interstitial finds no ad.
    EXPECT_EQ(provider->GetInterstitialStatus(), Status::NONE);  // At once: a load asked now starts.
    for (const double wait : {4.0, 8.0, 16.0}) {
        SCOPED_TRACE(wait);
        const int loads = Loads(MediationSdk::Format::Interstitial);
        // For the 4 second wait: nothing after 2.5 seconds, one load after 1.5 more. The rounds
        // follow each other without a gap, so each wait runs from the failure that ended the round
        // before.
        app.StepSeconds(wait - 1.5);
        EXPECT_EQ(Loads(MediationSdk::Format::Interstitial), loads);
        app.StepSeconds(1.5);
        EXPECT_EQ(Loads(MediationSdk::Format::Interstitial), loads + 1);
    }
    Settings::SetForTest("mediation.fillRate", "100");
    // Doubling goes on to 32 seconds after 16, and 33 covers that wait and the load's answer.
    app.StepSeconds(33.0);
    ASSERT_EQ(provider->GetInterstitialStatus(), Status::LOADED);
    Settings::SetForTest("mediation.fillRate", "0");
    ASSERT_TRUE(provider->ShowInterstitialAd({}));
    app.Step(1);
    CloseAd();  // The next load fails: 4 seconds again.
    // Taken after CloseAd, whose frames already hold the failed load that follows the close, so
    // only the retry can raise the count.
    const int loads = Loads(MediationSdk::Format::Interstitial);
    app.StepSeconds(2.5);
    EXPECT_EQ(Loads(MediationSdk::Format::Interstitial), loads);
    app.StepSeconds(1.5);
    EXPECT_EQ(Loads(MediationSdk::Format::Interstitial), loads + 1);
    // A load asked while a retry waits starts at once; the retry then starts no second load.
    Settings::SetForTest("mediation.fillRate", "100");
    app.Step(1);
    // The retry just counted was started at a fill rate of 0 and failed, so another one is waiting
    // when the load below is asked for.
    const int before = Loads(MediationSdk::Format::Interstitial);
    provider->LoadInterstitialAd();
    app.Step(1);
    ASSERT_EQ(provider->GetInterstitialStatus(), Status::LOADED);
    // Goes past the 8 second wait of the pending retry. It must find the ad loaded and ask for
    // nothing, which leaves one load more than before.
    app.StepSeconds(10.0);
    EXPECT_EQ(Loads(MediationSdk::Format::Interstitial), before + 1);
    EXPECT_EQ(provider->GetInterstitialStatus(), Status::LOADED);
}

TEST_F(MaxProviderTest, AnInterstitialClosedAt12BlocksTheNextUntil1203) {
    AppLovinMaxSetup* provider = Launch();
    int closed = 0;
    ASSERT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));
    app.Step(1);
    // The clock is set after the show and before the close, because the pacing runs from the
    // close.
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs);
    MediationSdk::CloseFullScreenAd();
    // A frame of zero length delivers the close without letting time pass, so it is recorded at
    // the fixed instant.
    engine::Application::Frame(0.0);
    app.Step(1);
    EXPECT_EQ(closed, 1);
    // With the next ad ready, the refusal below can come only from the pacing and not from a
    // missing ad.
    ASSERT_TRUE(MediationSdk::IsInterstitialReady("0000000000000a02"));  // The next one.
    // One second short of the 180000 ms gap is still refused; exactly 180000 is allowed.
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs + 179000);
    EXPECT_FALSE(provider->ShowInterstitialAd([&] { ++closed; }));
    EXPECT_FALSE(pexla_test::AdsBreadcrumbsWith("max_interstitial_show_skipped", "reason:cooldown").empty());
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs + 180000);
    EXPECT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));
    app.Step(1);
    CloseAd();
    // One for each ad that was shown: the refused request in between never ran its callback.
    EXPECT_EQ(closed, 2);
}

TEST_F(MaxProviderTest, TheHouseInterstitialAnswersTrueAndOneCloseAlsoWhenARetryFiresWhileItShows) {
    Settings::SetForTest("mediation.fillRate", "0");
    AppLovinMaxSetup* provider = Launch();
    InterstitialController* house = scenes::BuildHouseInterstitial();
    // The house interstitial may start listening to the facade only on its next frame, so it gets
    // one before the first request.
    app.Step(1);
    int closed = 0;
    int second = 0;
    ASSERT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));
    EXPECT_TRUE(engine::UiDriver::IsShown(pexla_test::kHousePanel));
    // While the panel is up a second request is turned away, and its callback must not replace the
    // first one's.
    EXPECT_FALSE(provider->ShowInterstitialAd([&] { ++second; }));
    const int loads = Loads(MediationSdk::Format::Interstitial);
    app.StepSeconds(5.0);  // The retry fires while the house interstitial shows.
    EXPECT_EQ(Loads(MediationSdk::Format::Interstitial), loads + 1);
    // The retry and its failed load must not be taken for a close of the house interstitial.
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(pexla_test::CloseHouseInterstitial(app));
    house->Hide();  // A second close delivers nothing more.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(second, 0);
    // The object is destroyed and a frame is stepped, so the next request has neither a network ad
    // nor a house interstitial to show.
    engine::Destroy(house->GetObject());
    app.Step(1);
    int lost = 0;
    EXPECT_FALSE(provider->ShowInterstitialAd([&] { ++lost; }));  // No house interstitial left.
    app.Step(2);
    EXPECT_EQ(lost, 0);
}

// A request the house panel did not hear (it listens to the facade from its next frame when it woke
// first) answers false, so the caller goes on instead of waiting for a close that never comes.
TEST_F(MaxProviderTest, AnUnheardHouseRequestAnswersFalseAndKeepsNoCallback) {
    Settings::SetForTest("mediation.fillRate", "0");
    AppLovinMaxSetup* provider = Launch();
    InterstitialController* house = scenes::BuildHouseInterstitial();
    app.Step(1);
    // The panel stays in the scene but no longer hears the request, so an answer based on its mere
    // presence would be wrong.
    AdsSetup::Instance()->OnShowTVRInterstitial.RemoveOwner(house);
    int lost = 0;
    EXPECT_FALSE(provider->ShowInterstitialAd([&] { ++lost; }));
    // If the refused request had left its callback behind, this close would run it.
    house->Hide();
    EXPECT_EQ(lost, 0);
    // Switching the object off and on makes the panel listen again. The request follows without a
    // frame, so the subscription has to happen as it is enabled.
    house->GetObject()->SetActive(false);
    house->GetObject()->SetActive(true);
    int closed = 0;
    ASSERT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));
    ASSERT_TRUE(pexla_test::CloseHouseInterstitial(app));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(lost, 0);
}

TEST_F(MaxProviderTest, RevenueInDollarsReachesTrackPaidUsdOnceWithTheImpressionOnScreenAndZeroIsDropped) {
    Settings::SetForTest("mediation.countryCode", "");
    Settings::SetForTest("mediation.revenueUsd", "0");
    AppLovinMaxSetup* provider = Launch();
    EXPECT_EQ(provider->ResolveMaxCountryCode(), "ROW");
    ASSERT_TRUE(provider->ShowInterstitialAd({}));
    app.Step(1);
    // The paid value comes on the SDK's own thread. Waiting for that thread and then stepping a
    // frame makes the empty list mean dropped and not merely late.
    MediationSdk::WaitForCallbackThreadForTest();
    app.Step(1);
    EXPECT_TRUE(pexla_test::PaidRecords().empty());  // A revenue of 0 is dropped.
    CloseAd();
    // 200 seconds, past the 180 second pacing, so the second interstitial may show.
    platform::DeviceClock::AdvanceMs(200000);
    Settings::SetForTest("mediation.revenueUsd", "0.0123");
    ASSERT_TRUE(provider->ShowInterstitialAd({}));
    app.Step(1);
    MediationSdk::WaitForCallbackThreadForTest();
    app.Step(1);
    ASSERT_EQ(pexla_test::PaidRecords().size(), 1u);
    const pexla_test::PaidRecord paid = pexla_test::PaidRecords().front();
    EXPECT_EQ(paid.adNetwork, "max");
    EXPECT_EQ(paid.format, RevenueTracker::AdFormat::Interstitial);
    EXPECT_DOUBLE_EQ(paid.usd, 0.0123);
    EXPECT_GT(paid.impressionId, 0);  // The impression of the ad on screen.
    // The recorder could take the queue's lock while it ran, so the drain had released it before
    // calling out. Holding it there would block an SDK thread that wants to queue a value.
    EXPECT_TRUE(paid.lockFree);
    CloseAd();
    app.Step(2);
    // The close and the frames after it must not hand over the same value again.
    EXPECT_EQ(pexla_test::PaidRecords().size(), 1u);
}

TEST_F(MaxProviderTest, PaidValuesFromAnotherThreadReachTrackPaidUsdOnceEachInOrder) {
    Launch();
    // Drops whatever the launch itself may have reported, so the list holds the thread's values
    // alone.
    pexla_test::PaidRecords().clear();
    constexpr int kCount = 400;
    // The values run from 0.001 to 0.400, each different, so a lost, repeated or swapped one
    // shows. They start at 1 because a revenue of 0 is dropped.
    std::thread sdk([] {
        for (int i = 1; i <= kCount; ++i)
            AppLovinMaxSetup::EnqueueRevenuePaidEvent(RevenueTracker::AdFormat::Banner, i / 1000.0, 0);
    });
    // Frames run while the thread is still queueing, so drains and additions overlap. The list
    // itself is read and written on this thread only.
    while (pexla_test::PaidRecords().size() < static_cast<std::size_t>(kCount / 2))
        app.Step(1);
    // Joined before the last frame, so nothing can be queued after that frame's drain.
    sdk.join();
    app.Step(1);  // Everything queued before a frame is handed over in that frame.
    ASSERT_EQ(pexla_test::PaidRecords().size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        EXPECT_DOUBLE_EQ(pexla_test::PaidRecords()[i].usd, (i + 1) / 1000.0) << i;
    app.Step(2);
    EXPECT_EQ(pexla_test::PaidRecords().size(), static_cast<std::size_t>(kCount));
}

TEST_F(MaxProviderTest, Code204CountsANoFillAndOtherCodesCountNothing) {
    Settings::SetForTest("mediation.fillRate", "0");
    Launch();
    // The launch's first interstitial load is the one that was counted.
    EXPECT_EQ(AdsNetworkManager::GetNoFillCount(), 1);
    Settings::SetForTest("mediation.loadError", "Network timeout");
    // Long enough for the 4 second retry, which now fails with the other error and must leave the
    // count at 1.
    app.StepSeconds(4.5);
    EXPECT_EQ(AdsNetworkManager::GetNoFillCount(), 1);
}

TEST_F(MaxProviderTest, ARewardedAdGrantsItsRewardOnTheSdksEventAndLoadsTheNextOnClose) {
    AppLovinMaxSetup* provider = Launch();
    EXPECT_FALSE(provider->ShowRewardedAd([] {}, [] {}));  // None loaded: a toast and a load.
    // The refused show above started the load; these frames bring its answer.
    app.Step(2);
    ASSERT_EQ(provider->GetRewardedStatus(), Status::LOADED);
    int earned = 0;
    int closed = 0;
    // Asked through the facade, so both callbacks pass through the facade and the provider before
    // they are counted.
    ASSERT_TRUE(AdsSetup::Instance()->ShowRewardedAd([&] { ++earned; }, [&] { ++closed; }));
    app.Step(1);
    AdsSetup::Instance()->LoadRewardedAd();  // Asked during the display.
    app.Step(2);
    CloseAd();
    // Exactly one reward and one close, even though another load was asked for while the ad was on
    // screen.
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 1);
    app.Step(2);
    EXPECT_EQ(provider->GetRewardedStatus(), Status::LOADED);
}

}  // namespace
