// The ad-network provider over the simulated ad network SDK, as the launch's provider: retries, pacing on
// the local clock, the house interstitial fallback and its close, rewarded ads shown while loads are asked,
// the paid values from the SDK's thread, non-personalised requests, and the two screen components.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/AdsNetworkManager.h"
#include "ads/AdsSetup.h"
#include "ads/BannerSpace.h"
#include "ads/GoogleAdsManager.h"
#include "ads/GoogleAdsSetup.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
#include "ads/InterstitialController.h"
#include "core/MainThreadPump.h"
#include "core/TavrinPrefs.h"
#include "core/TermsGate.h"
#include "engine/Application.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "platform/AdNetworkSdk.h"
#include "platform/Clock.h"
#include "platform/MediationSdk.h"
#include "platform/Settings.h"
#include "scenes/common/HouseAdsTemplates.h"
#include "tests/ads/AdsProviderTestSupport.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/TestEnvironment.h"
#include "widgets/Safe_Area.h"

namespace {

using platform::AdNetworkSdk;
using platform::Settings;
using Status = IAdsProvider::AD_STATUS;
using Consent = GoogleMobileAdsConsentController;

class AdmobProviderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pexla_test::ResetHubAndServices();
        AdsSetup::ResetForTest();
        MainThreadPump::EnsureRegistered();
        pexla_test::PaidRecords().clear();
        GoogleAdsSetup::SetRevenueSinkForTest(&pexla_test::RecordPaidMicros);
    }
    void TearDown() override {
        GoogleAdsSetup::SetRevenueSinkForTest(nullptr);
        pexla_test::ResetHubAndServices();
        AdsSetup::ResetForTest();
    }
    // The launch: the consent controllers of the splash, the terms accepted, the facade with its providers,
    // frames until the consent flow has started the ad network SDK.
    GoogleAdsSetup* Launch() {
        engine::Object::Create("GoogleMobileAdsConsentController")->AddComponent<Consent>();
        engine::Object::Create("GoogleMobileAdsController")->AddComponent<GoogleMobileAdsController>();
        TermsGate::Accept();
        AdsSetup::Instance();
        EXPECT_TRUE(app.StepUntil([] { return GoogleMobileAdsController::IsInitialized(); }, 20));
        GoogleAdsSetup* provider = GoogleAdsSetup::Instance();
        EXPECT_NE(provider, nullptr);
        EXPECT_TRUE(provider->IsInitialized());
        return provider;
    }
    static int Loads(AdNetworkSdk::Format format) {
        int n = 0;
        for (const auto& load : AdNetworkSdk::LoadsForTest())
            n += load.format == format ? 1 : 0;
        return n;
    }
    // A loaded interstitial: asked for and answered.
    void LoadInterstitial(GoogleAdsSetup* provider) {
        provider->LoadInterstitialAd();
        app.Step(2);
        ASSERT_EQ(provider->GetInterstitialStatus(), Status::LOADED);
    }
    void CloseAd() {
        AdNetworkSdk::CloseFullScreenAd();
        app.Step(2);
    }

    engine::Headless app{0.5};
};

TEST_F(AdmobProviderTest, FailedLoadsRetryAfter4And8And16SecondsAndASuccessBringsTheWaitBackTo4) {
    Settings::SetForTest("adNetwork.fillRate", "0");
    GoogleAdsSetup* provider = Launch();  // The consent flow's first interstitial load fails.
    app.Step(1);
    EXPECT_EQ(provider->GetInterstitialStatus(), Status::LOADING);  // Until the retry.
    const int first = Loads(AdNetworkSdk::Format::Interstitial);
    EXPECT_EQ(first, 1);
    provider->LoadInterstitialAd();  // Skipped meanwhile.
    EXPECT_EQ(Loads(AdNetworkSdk::Format::Interstitial), first);
    for (const double wait : {4.0, 8.0, 16.0}) {
        SCOPED_TRACE(wait);
        const int loads = Loads(AdNetworkSdk::Format::Interstitial);
        EXPECT_DOUBLE_EQ(provider->InterstitialRetryDelayForTest(), wait);
        app.StepSeconds(wait - 1.5);
        EXPECT_EQ(Loads(AdNetworkSdk::Format::Interstitial), loads);
        app.StepSeconds(1.5);
        EXPECT_EQ(Loads(AdNetworkSdk::Format::Interstitial), loads + 1);
    }
    // The fourth attempt finds an ad: the delay is back at its start.
    Settings::SetForTest("adNetwork.fillRate", "100");
    app.StepSeconds(33.0);
    ASSERT_EQ(provider->GetInterstitialStatus(), Status::LOADED);
    EXPECT_DOUBLE_EQ(provider->InterstitialRetryDelayForTest(), 2.0);
    // Shown and closed, the next load fails again and waits 4 seconds.
    Settings::SetForTest("adNetwork.fillRate", "0");
    ASSERT_TRUE(provider->ShowInterstitialAd({}));
    app.Step(1);
    CloseAd();
    const int loads = Loads(AdNetworkSdk::Format::Interstitial);
    EXPECT_DOUBLE_EQ(provider->InterstitialRetryDelayForTest(), 4.0);
    app.StepSeconds(2.5);
    EXPECT_EQ(Loads(AdNetworkSdk::Format::Interstitial), loads);
    app.StepSeconds(1.5);
    EXPECT_EQ(Loads(AdNetworkSdk::Format::Interstitial), loads + 1);
}

TEST_F(AdmobProviderTest, ARetryFiresOnlyWhileTheFailedStatusHolds) {
    GoogleAdsSetup* provider = Launch();
    LoadInterstitial(provider);
    // The ad fails to open: the status is NONE and a retry waits 4 seconds.
    Settings::SetForTest("adNetwork.showError", "Broken surface.");
    int closed = 0;
    EXPECT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));
    app.Step(2);
    EXPECT_EQ(closed, 1);  // The caller goes on at once.
    EXPECT_EQ(provider->GetInterstitialStatus(), Status::NONE);
    Settings::SetForTest("adNetwork.showError", "");
    // A load asked meanwhile finds a fresh ad, which the retry leaves alone.
    provider->LoadInterstitialAd();
    app.Step(2);
    ASSERT_EQ(provider->GetInterstitialStatus(), Status::LOADED);
    const int loads = Loads(AdNetworkSdk::Format::Interstitial);
    app.StepSeconds(10.0);
    EXPECT_EQ(Loads(AdNetworkSdk::Format::Interstitial), loads);
    EXPECT_EQ(provider->GetInterstitialStatus(), Status::LOADED);
    platform::DeviceClock::AdvanceMs(200000);  // Past the pause the failed attempt did not start anyway.
    EXPECT_TRUE(provider->ShowInterstitialAd({}));
}

TEST_F(AdmobProviderTest, AnInterstitialClosedAt12BlocksTheNextUntil1203OnTheLocalClock) {
    GoogleAdsSetup* provider = Launch();
    LoadInterstitial(provider);
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs - 30000);  // 11:59:30.
    int closed = 0;
    ASSERT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));  // The first of a launch is never paced.
    app.Step(1);
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs);  // Closed at 12:00:00.
    AdNetworkSdk::CloseFullScreenAd();
    engine::Application::Frame(0.0);  // The close arrives before the clock moves on.
    app.Step(1);
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(provider->GetInterstitialStatus(), Status::LOADED);  // The next one, loaded at once.
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs + 179000);  // 12:02:59.
    EXPECT_FALSE(provider->ShowInterstitialAd([&] { ++closed; }));
    EXPECT_FALSE(
        pexla_test::AdsBreadcrumbsWith("admob_interstitial_show_skipped", "reason:cooldown").empty());
    // A clock set back moves the pause: a local zone one hour west is an hour further from its end.
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs + 180000);  // 12:03:00.
    platform::DeviceClock::SetFixedLocalOffsetMinutes(-60);
    EXPECT_FALSE(provider->ShowInterstitialAd([&] { ++closed; }));
    platform::DeviceClock::SetFixedLocalOffsetMinutes(0);
    EXPECT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));
    app.Step(1);
    CloseAd();
    EXPECT_EQ(closed, 2);  // The refused calls' callbacks never run.
}

TEST_F(AdmobProviderTest, TheHouseInterstitialAnswersTrueAndOneCloseAlsoWhenARetryFiresWhileItShows) {
    Settings::SetForTest("adNetwork.fillRate", "0");
    GoogleAdsSetup* provider = Launch();
    // No house interstitial in the scene: false, and the callback is never run.
    int lost = 0;
    EXPECT_FALSE(provider->ShowInterstitialAd([&] { ++lost; }));
    // The scene's house interstitial, closed as the player closes it.
    ASSERT_NE(scenes::BuildHouseInterstitial(), nullptr);
    app.Step(1);  // Its start hides the panel once, which delivers nothing.
    EXPECT_EQ(lost, 0);
    provider->LoadInterstitialAd();
    app.Step(1);  // Failed: a retry fires in 4 seconds.
    int shown = 0;
    provider->OnInterstitialShown.Add([&] { ++shown; }, this);
    int closed = 0;
    int second = 0;
    ASSERT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(engine::UiDriver::IsShown(pexla_test::kHousePanel));
    EXPECT_FALSE(provider->ShowInterstitialAd([&] { ++second; }));  // One is on screen: its callback stays.
    const int loads = Loads(AdNetworkSdk::Format::Interstitial);
    app.StepSeconds(5.0);  // The retry loads again while the house interstitial shows.
    EXPECT_EQ(Loads(AdNetworkSdk::Format::Interstitial), loads + 1);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(pexla_test::CloseHouseInterstitial(app));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(engine::UiDriver::Press(pexla_test::kHouseClose));  // Gone: nothing more to close.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(lost, 0);
    // The house interstitial starts no pause: the next call shows it again.
    EXPECT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));
    ASSERT_TRUE(pexla_test::CloseHouseInterstitial(app));
    EXPECT_EQ(closed, 2);
    provider->OnInterstitialShown.RemoveOwner(this);
}

// A house panel that woke before the facade listens to it from its next frame. A request it did not hear
// opened nothing, yet used to answer true and keep the callback for a close that never came, and every
// later call answered false as if an ad were on screen.
TEST_F(AdmobProviderTest, AnUnheardHouseRequestAnswersFalseAndKeepsNoCallback) {
    Settings::SetForTest("adNetwork.fillRate", "0");
    GoogleAdsSetup* provider = Launch();
    InterstitialController* house = scenes::BuildHouseInterstitial();
    app.Step(1);
    AdsSetup::Instance()->OnShowTVRInterstitial.RemoveOwner(house);  // Not listening yet.
    int lost = 0;
    EXPECT_FALSE(provider->ShowInterstitialAd([&] { ++lost; }));
    EXPECT_FALSE(engine::UiDriver::IsShown(pexla_test::kHousePanel));
    house->Hide();  // A later close of the panel is no close of that request.
    EXPECT_EQ(lost, 0);

    house->GetObject()->SetActive(false);
    house->GetObject()->SetActive(true);  // Listening again.
    int closed = 0;
    ASSERT_TRUE(provider->ShowInterstitialAd([&] { ++closed; }));
    ASSERT_TRUE(pexla_test::CloseHouseInterstitial(app));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(lost, 0);
}

TEST_F(AdmobProviderTest, ARewardIsStillGrantedWhenLoadsAreAskedDuringTheDisplay) {
    GoogleAdsSetup* provider = Launch();
    provider->LoadRewardedAd();
    app.Step(2);
    ASSERT_EQ(provider->GetRewardedStatus(), Status::LOADED);
    int earned = 0;
    int closed = 0;
    ASSERT_TRUE(AdsSetup::Instance()->ShowRewardedAd([&] { ++earned; }, [&] { ++closed; }));
    app.Step(1);
    const int loads = Loads(AdNetworkSdk::Format::Rewarded);
    // Connectivity back, a screen's load, the facade's parameters: all while the ad is on screen.
    provider->HandleInternetStatusChanged(true);
    AdsSetup::Instance()->LoadRewardedAd();
    provider->LoadParameters();
    app.Step(2);
    EXPECT_EQ(Loads(AdNetworkSdk::Format::Rewarded), loads);
    ASSERT_TRUE(AdNetworkSdk::IsFullScreenAdShowing());
    CloseAd();
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Loads(AdNetworkSdk::Format::Rewarded), loads + 1);  // The close loads the next one.
    EXPECT_EQ(provider->GetRewardedStatus(), Status::LOADED);
}

TEST_F(AdmobProviderTest, AnInterstitialOnScreenKeepsItsCloseWhenItIsDestroyedOrALoadIsAsked) {
    GoogleAdsSetup* provider = Launch();
    LoadInterstitial(provider);
    int closed = 0;
    ASSERT_TRUE(AdsSetup::Instance()->ShowInterstitialAd([&] { ++closed; }));
    app.Step(1);
    AdsSetup::Instance()->DestroyInterstitialAd();  // As the facade's total-won gate does.
    provider->LoadInterstitialAd();
    app.Step(2);
    ASSERT_TRUE(AdNetworkSdk::IsFullScreenAdShowing());
    CloseAd();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(provider->GetInterstitialStatus(), Status::LOADED);  // The close loaded the next one.
}

TEST_F(AdmobProviderTest, PaidValuesFromTheSdkThreadReachTrackPaidMicrosOnceEachInOrder) {
    GoogleAdsSetup* provider = Launch();
    // One interstitial through the SDK: its paid value comes on the SDK's thread with its impression id.
    LoadInterstitial(provider);
    ASSERT_TRUE(provider->ShowInterstitialAd({}));
    app.Step(1);
    AdNetworkSdk::WaitForCallbackThreadForTest();
    app.Step(1);
    std::vector<pexla_test::PaidRecord> interstitials;
    for (const pexla_test::PaidRecord& record : pexla_test::PaidRecords())
        if (record.format == RevenueTracker::AdFormat::Interstitial)
            interstitials.push_back(record);
    ASSERT_EQ(interstitials.size(), 1u);  // Beside the launch's banner.
    const pexla_test::PaidRecord first = interstitials.front();
    EXPECT_EQ(first.adNetwork, "admob");
    EXPECT_EQ(first.format, RevenueTracker::AdFormat::Interstitial);
    EXPECT_EQ(first.micros, 1500);
    EXPECT_EQ(first.currency, "USD");
    EXPECT_GT(first.impressionId, 0);
    EXPECT_TRUE(first.lockFree);  // The tracker runs outside the queue's lock.
    CloseAd();
    // Many values from another thread while the main thread drains every frame.
    pexla_test::PaidRecords().clear();
    constexpr int kCount = 400;
    std::thread sdk([] {
        for (int i = 1; i <= kCount; ++i)
            GoogleAdsSetup::EnqueueRevenuePaidEvent(RevenueTracker::AdFormat::Banner, i, "EUR", 0);
    });
    while (pexla_test::PaidRecords().size() < static_cast<std::size_t>(kCount / 2))
        app.Step(1);
    sdk.join();
    app.Step(1);  // Everything queued before a frame is handed over in that frame.
    ASSERT_EQ(pexla_test::PaidRecords().size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(pexla_test::PaidRecords()[i].micros, i + 1);
    app.Step(2);
    EXPECT_EQ(pexla_test::PaidRecords().size(), static_cast<std::size_t>(kCount));
}

TEST_F(AdmobProviderTest, EveryRequestCarriesNpaWhenPersonalisedAdsAreRefused) {
    struct Case {
        bool consentComponent;
        bool personalised;
        bool npa;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.consentComponent) + std::to_string(c.personalised));
        if (GoogleAdsSetup* earlier = GoogleAdsSetup::Instance())
            earlier->DestroyBannerAd();  // The SDK's reset below forgets its ads.
        AdNetworkSdk::ResetForTest();
        Consent::ResetForTest();
        for (auto* consent : engine::FindObjectsOfType<Consent>(true))
            engine::Destroy(consent->GetObject());
        app.Step(1);  // Freed at the end of the frame.
        TavrinPrefs::SetBool(Consent::SP_PERSONALIZED_ADS, c.personalised, true);
        if (c.consentComponent)
            engine::Object::Create("GoogleMobileAdsConsentController")->AddComponent<Consent>();
        AdsSetup::Instance();
        GoogleAdsSetup* provider = GoogleAdsSetup::Instance();
        ASSERT_NE(provider, nullptr);
        provider->DestroyInterstitialAd();
        provider->DestroyRewardedAd();
        provider->SetBannerDisplayAllowed(true);
        provider->LoadBannerAd();
        provider->LoadInterstitialAd();
        provider->LoadRewardedAd();
        app.Step(2);
        provider->DestroyBannerAd();
        provider->LoadBannerAd();  // A second banner load: a fresh request too.
        const auto loads = AdNetworkSdk::LoadsForTest();
        std::string kinds;
        for (const auto& load : loads)
            kinds += std::to_string(static_cast<int>(load.format));
        ASSERT_EQ(kinds, "0120");  // Banner, interstitial, rewarded, banner.
        for (const auto& load : loads) {
            if (c.npa)
                EXPECT_EQ(load.extras, (std::map<std::string, std::string>{{"npa", "1"}}));
            else
                EXPECT_TRUE(load.extras.empty());
        }
    }
}

TEST_F(AdmobProviderTest, NoFillCountsOnlyForCode3AndTheAdUnitIdsAreNeverLogged) {
    pexla_test::LogCapture log;
    Settings::SetForTest("adNetwork.fillRate", "0");
    GoogleAdsSetup* provider = Launch();  // The launch's first load finds no ad.
    Tavrin::TEST_MODE = true;             // With the debug log from here on.
    app.Step(1);
    EXPECT_EQ(AdsNetworkManager::GetNoFillCount(), 1);
    Settings::SetForTest("adNetwork.loadError", "Network error.");
    app.StepSeconds(5.0);  // The retry fails with code 0.
    EXPECT_EQ(AdsNetworkManager::GetNoFillCount(), 1);
    Settings::SetForTest("adNetwork.loadError", "");
    Settings::SetForTest("adNetwork.fillRate", "100");
    provider->SetBannerDisplayAllowed(true);
    provider->LoadBannerAd();
    app.StepSeconds(10.0);
    EXPECT_EQ(AdsNetworkManager::GetNoFillCount(), 0);  // A success starts the count again.
    EXPECT_TRUE(log.Has(platform::LogLevel::Debug, "Interstitial loaded: "));
    for (const auto level :
         {platform::LogLevel::Debug, platform::LogLevel::Warning, platform::LogLevel::Error})
        EXPECT_FALSE(log.Has(level, "0000000000000000/000000000"));
}

TEST_F(AdmobProviderTest, AnAdmobLaunchNeverStartsTheMediationSdk) {
    ASSERT_EQ(AdsNetworkManager::CurrentNetwork(), AdsNetwork::AdMob);
    Launch();
    app.Step(10);
    ASSERT_NE(AppLovinMaxSetup::Instance(), nullptr);
    EXPECT_EQ(platform::MediationSdk::InitializeCallsForTest(), 0);
    EXPECT_FALSE(AppLovinMaxSetup::Instance()->IsInitialized());
    EXPECT_TRUE(platform::MediationSdk::LoadsForTest().empty());
}

TEST_F(AdmobProviderTest, GoogleAdsManagerAsksForOneInterstitialOnceAdsAreReady) {
    auto* manager = engine::Object::Create("GoogleAdsManager")->AddComponent<GoogleAdsManager>();
    AdsSetup::Instance();
    app.Step(3);
    EXPECT_FALSE(manager->IsAdsLoadCalled());  // The terms are not accepted: the SDK has not started.
    GoogleAdsSetup* provider = Launch();
    app.Step(2);
    EXPECT_TRUE(manager->IsAdsLoadCalled());
    EXPECT_EQ(provider->GetInterstitialStatus(), Status::LOADED);
    const int loads = Loads(AdNetworkSdk::Format::Interstitial);
    app.Step(5);
    EXPECT_EQ(Loads(AdNetworkSdk::Format::Interstitial), loads);
}

TEST_F(AdmobProviderTest, BannerSpaceShrinksByTheUnsafeStripOrHidesWhenItIsTaller) {
    engine::Screen::SetSize(1080, 1920);
    struct Case {
        float unsafe;
        bool active;
        float height;
    };
    for (const Case c : {Case{40.0f, true, 110.0f}, Case{150.0f, false, 150.0f}, Case{0.0f, true, 150.0f}}) {
        SCOPED_TRACE(c.unsafe);
        engine::Screen::SetSafeArea({0.0f, 0.0f, 1080.0f, 1920.0f - c.unsafe});
        engine::Object* root = engine::Object::Create("Canvas");
        root->AddComponent<engine::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
        engine::Object* safe = engine::Object::Create("SafeArea", root);
        safe->AddComponent<engine::RectTransform>();
        auto* area = safe->AddComponent<Safe_Area>();
        engine::Object* strip = engine::Object::Create("BannerSpace", root);
        auto* rect = strip->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({1080.0f, 150.0f});
        strip->AddComponent<BannerSpace>()->safeArea = area;
        app.Step(1);
        EXPECT_EQ(strip->ActiveSelf(), c.active);
        EXPECT_FLOAT_EQ(rect->Size().y, c.height);
        EXPECT_FLOAT_EQ(rect->Size().x, 1080.0f);
        engine::Destroy(root);
        app.Step(1);
    }
}

}  // namespace
