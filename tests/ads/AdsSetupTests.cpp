// The ads facade over a provider of the tests' own: the total-won gates and their log, the rewarded
// placement bookkeeping, the forwarded events, the banner holders, and the one live facade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsSetup.h"
#include "ads/AppLovinMaxSetup.h"
#include "ads/BannerMgr.h"
#include "ads/GoogleAdsSetup.h"
#include "ads/RewardedIntentStats.h"
#include "core/TavrinPrefs.h"
#include "engine/Object.h"
#include "platform/CrashReporter.h"
#include "platform/RemoteConfigService.h"
#include "progress/UserStatsMgr.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

using pexla_test::RecordingProvider;
using Placement = RewardedIntentStats::RewardedPlacement;
using Status = AdsSetup::AD_STATUS;

// Drives the ads facade with a recording provider in place of the real ones and checks what
// reaches that provider, the rewarded histories, the log and the breadcrumbs. A test sets the
// state first (served config, games won, the provider's status), then calls the facade, then reads
// the results. The facade, the preferences and the services live beyond a single test, so the same
// resets run before and after each one. The facade is handed the address of the fixture's
// provider, and TearDown resets the facade while that provider still exists.
class AdsSetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pexla_test::ResetHubAndServices();
        AdsSetup::ResetForTest();
    }
    void TearDown() override {
        pexla_test::ResetHubAndServices();
        AdsSetup::ResetForTest();
    }
    // The cached total is dropped after the write, in that order, so the next gate check works
    // from the new number and not from one read before it.
    static void SetWon(int won) {
        TavrinPrefs::SetInt(UserStatsMgr::SP_WON_CLASSIC, won, true);
        UserStatsMgr::InvalidateWonAllCache();
    }
    // Matches the prefix at position 0 only and keeps the log's order, so tests can take back() as
    // the newest breadcrumb and index the others by time.
    static std::vector<std::string> AdsBreadcrumbs() {
        std::vector<std::string> lines;
        for (const std::string& line : platform::CrashReporter::Instance().Logs())
            if (line.rfind("ads stage:", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    RecordingProvider provider;
};

TEST_F(AdsSetupTest, TheFacadeMakesBothProvidersAndASecondCopyEndsItself) {
    AdsSetup* ads = AdsSetup::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->GetObject()->Name(), "AdsSetup");
    ASSERT_NE(GoogleAdsSetup::Instance(), nullptr);
    ASSERT_NE(AppLovinMaxSetup::Instance(), nullptr);
    engine::Object* second = engine::Object::Create("Another");
    // AddComponent returns with the whole second object already destroyed, not just its component,
    // and no frame is needed for that. The first facade stays the instance and the providers are
    // not doubled.
    second->AddComponent<AdsSetup>();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(AdsSetup::Instance(), ads);
    EXPECT_EQ(engine::FindObjectsOfType<GoogleAdsSetup>().size(), 1u);
    // No ad is loaded yet and no house interstitial is in the scene: nothing is shown, the caller goes on,
    // and the rewarded call asks for a load.
    bool closed = false;
    EXPECT_FALSE(ads->ShowInterstitialAd([&] { closed = true; }));
    EXPECT_FALSE(ads->ShowRewardedAd([] {}, [&] { closed = true; }));
    EXPECT_EQ(ads->GetRewardedStatus(), Status::LOADING);
    // False means the callback was not run and will not be: the caller has to go on by itself, or
    // it would wait for a close that never comes.
    EXPECT_FALSE(closed);
}

TEST_F(AdsSetupTest, TheInterstitialGateBlocksBelowTheWonThresholdAndLogsOncePerChange) {
    Tavrin::TEST_MODE = true;
    // The threshold is served before the services come up and before the facade is made, so the
    // first gate check already sees 5.
    platform::RemoteConfigService::Instance().SetServedValuesForTest(
        {{"ads_allow_interstitial_after_total_won", std::int64_t{5}}});
    pexla_test::BringServicesUp();
    SetWon(4);
    AdsSetup* ads = pexla_test::FacadeWith(provider);
    pexla_test::LogCapture log;
    bool closed = false;
    // 4 won against 5 required: the facade answers by itself, so neither the provider nor the
    // callback hears of the two requests.
    EXPECT_FALSE(ads->ShowInterstitialAd([&] { closed = true; }));
    EXPECT_FALSE(ads->ShowInterstitialAd([&] { closed = true; }));
    EXPECT_FALSE(closed);
    EXPECT_EQ(provider.Count("ShowInterstitial"), 0);
    // Matches the full message with both numbers, so it counts only the lines for Won=4
    // Required=5. Two blocked calls must give one line, since the pair did not change between
    // them.
    const auto gatedLines = [&] {
        int n = 0;
        for (const std::string& line : log.Lines(platform::LogLevel::Debug))
            n += line.find("Interstitial gated by total won. Won=4 Required=5.") != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(gatedLines(), 1);
    const std::vector<std::string> crumbs = AdsBreadcrumbs();
    // Checked with ASSERT because back() on an empty vector is undefined.
    ASSERT_FALSE(crumbs.empty());
    EXPECT_NE(crumbs.back().find("stage:interstitial_show_skipped"), std::string::npos);
    EXPECT_NE(crumbs.back().find("reason:user_gate_blocked"), std::string::npos);

    SetWon(3);  // A changed number logs again.
    ads->ShowInterstitialAd(nullptr);
    EXPECT_TRUE(log.Has(platform::LogLevel::Debug, "Interstitial gated by total won. Won=3 Required=5."));
    // The threshold is inclusive: 5 won with 5 required opens the gate, and the request reaches
    // the provider.
    SetWon(5);
    EXPECT_TRUE(ads->ShowInterstitialAd([&] { closed = true; }));
    // The recording provider never closes an ad by itself; running the kept callback plays the
    // player's close.
    provider.lastClosed();
    EXPECT_TRUE(closed);
    EXPECT_NE(AdsBreadcrumbs().back().find("stage:interstitial_show_result"), std::string::npos);
    EXPECT_NE(AdsBreadcrumbs().back().find("shown:True"), std::string::npos);
}

TEST_F(AdsSetupTest, TheBannerGateKeepsTheBannerAwayAndLoadParametersRemovesIt) {
    platform::RemoteConfigService::Instance().SetServedValuesForTest(
        {{"ads_allow_banner_after_total_won", std::int64_t{2}}});
    pexla_test::BringServicesUp();
    SetWon(1);
    AdsSetup* ads = pexla_test::FacadeWith(provider);
    EXPECT_FALSE(ads->IsBannerEnabled());
    // 1 won is below 2, so the request ends in the facade and the provider's count stays 0.
    ads->LoadBannerAd();
    EXPECT_EQ(provider.Count("LoadBanner"), 0);
    // Loading the parameters applies the gates to ads that may already exist: a closed gate
    // destroys its ad, an open one leaves it alone.
    ads->LoadParameters();
    EXPECT_EQ(provider.Count("DestroyBanner"), 1);
    EXPECT_EQ(provider.Count("DestroyInterstitial"), 0);  // Its gate is open.
    SetWon(2);
    // Nothing reloads the parameters after SetWon, so the gate must be worked out when the banner
    // is asked for, not remembered from LoadParameters.
    ads->LoadBannerAd();
    EXPECT_EQ(provider.Count("LoadBanner"), 1);
}

TEST_F(AdsSetupTest, AnOpportunityIsCountedOncePerLoadedAdAndPlacement) {
    AdsSetup* ads = pexla_test::FacadeWith(provider);
    // Written straight to the field, so no status event is raised. The facade has to find the
    // loaded ad by asking for the status inside LoadRewardedAd.
    provider.rewardedStatus = Status::LOADED;
    ads->LoadRewardedAd(Placement::Hint);
    ads->LoadRewardedAd(Placement::Hint);
    // The history is a row of ten digits with the newest at the right. The second call finds the
    // same ad already credited to Hint; counting it again would give 0000000011.
    EXPECT_EQ(RewardedIntentStats::GetHistory(Placement::Hint), "0000000001");
    ads->LoadRewardedAd(Placement::FortuneEvent);  // The loaded ad moves to the other placement.
    EXPECT_EQ(RewardedIntentStats::GetHistory(Placement::FortuneEvent), "0000000001");
    EXPECT_EQ(RewardedIntentStats::GetHistory(Placement::Hint), "0000000001");
    EXPECT_EQ(provider.Count("LoadRewarded"), 0);  // A loaded ad is kept; nothing new is asked.
}

TEST_F(AdsSetupTest, AShownAdIsConsumedAndTheNextLoadIsCreditedToItsPlacement) {
    AdsSetup* ads = pexla_test::FacadeWith(provider);
    std::vector<Status> raised;
    // The event is static and the listener captures a local vector, so it is added under an owner
    // and removed by that owner before the test returns.
    AdsSetup::OnRewardedStatusChange.Add([&](Status s) { raised.push_back(s); }, this);
    ads->LoadRewardedAd(Placement::Hint);
    EXPECT_EQ(provider.Count("LoadRewarded"), 1);
    EXPECT_EQ(ads->LoadingPlacementForTest(), Placement::Hint);
    // The LOADED event turns the loading placement into the loaded one and writes the opportunity
    // as a 1 in its history.
    provider.SetRewardedStatus(Status::LOADED);
    EXPECT_EQ(ads->LoadedPlacementForTest(), Placement::Hint);
    EXPECT_EQ(RewardedIntentStats::GetHistory(Placement::Hint), "0000000001");

    bool earned = false;
    EXPECT_TRUE(ads->ShowRewardedAd([&] { earned = true; }, nullptr));
    // By now the provider's status is already NONE, as it drops to that during the show. The
    // reward still has to reach the caller's callback.
    provider.lastEarned();
    EXPECT_TRUE(earned);
    // The show rewrites the last digit from 1 to 2 and appends nothing: one ad keeps one digit.
    EXPECT_EQ(RewardedIntentStats::GetHistory(Placement::Hint), "0000000002");
    // The provider's NONE drops the loading placement the show had set; a new load with the placement
    // sets it again, and the next LOADED counts a new opportunity there.
    ads->LoadRewardedAd(Placement::Hint);
    provider.SetRewardedStatus(Status::LOADED);
    // The earlier 2 moves one place left and the new opportunity is appended as 1, which gives 21
    // at the end.
    EXPECT_EQ(RewardedIntentStats::GetHistory(Placement::Hint), "0000000021");
    // LOADING is missing because the recording provider enters it without raising the event.
    EXPECT_EQ(raised, (std::vector<Status>{Status::LOADED, Status::NONE, Status::LOADED}));
    AdsSetup::OnRewardedStatusChange.RemoveOwner(this);

    // Destroying the ad must clear both placements, or a later load without a placement could be
    // credited to Hint.
    ads->DestroyRewardedAd();
    EXPECT_FALSE(ads->LoadedPlacementForTest().has_value());
    EXPECT_FALSE(ads->LoadingPlacementForTest().has_value());
}

TEST_F(AdsSetupTest, AfterAShowTheNextLoadedStatusCountsForTheSamePlacementWithoutARequest) {
    AdsSetup* ads = pexla_test::FacadeWith(provider);
    provider.rewardedStatus = Status::LOADED;
    ads->LoadRewardedAd(Placement::Hint);
    ASSERT_TRUE(ads->ShowRewardedAd(nullptr, nullptr));  // The provider's NONE comes during the show.
    // Read after the show has returned: Hint is the loading placement although NONE was raised
    // within the call, and this is what the next LOADED is credited to.
    EXPECT_EQ(ads->LoadingPlacementForTest(), Placement::Hint);
    EXPECT_FALSE(ads->LoadedPlacementForTest().has_value());
    const int loads = provider.Count("LoadRewarded");
    provider.SetRewardedStatus(Status::LOADED);  // The provider's own reload after the show.
    EXPECT_EQ(provider.Count("LoadRewarded"), loads);
    // The 1 became 2 although the earned callback never ran in this test, so the 2 stands for a
    // shown ad and not for a granted reward. The reload then appends its own 1.
    EXPECT_EQ(RewardedIntentStats::GetHistory(Placement::Hint), "0000000021");
}

TEST_F(AdsSetupTest, AStarBackOfferThatNoLongerAppliesLoadsNothing) {
    AdsSetup* ads = pexla_test::FacadeWith(provider);
    ads->LoadRewardedAd(Placement::LivesGameOver);  // No board, so no lives: not eligible.
    ads->LoadRewardedAd(Placement::LivesPerfectRun);
    // Both calls end in the facade before the provider is asked, so an offer that cannot be made
    // costs no load.
    EXPECT_EQ(provider.Count("LoadRewarded"), 0);
    ads->LoadRewardedAd();  // Without a placement: loads.
    EXPECT_EQ(provider.Count("LoadRewarded"), 1);
}

TEST_F(AdsSetupTest, ProviderEventsAreForwardedOnceEach) {
    AdsSetup* ads = pexla_test::FacadeWith(provider);
    ads->UseProviderForTest(&provider,
                            &RecordingProvider::OnRewardedStatusChange);  // Hooked again: not twice.
    std::vector<std::string> seen;
    ads->OnBannerVisibilityChange.Add([&](bool hidden) { seen.push_back(hidden ? "hidden" : "shown"); });
    ads->OnInterstitialShown.Add([&] { seen.push_back("interstitial"); });
    ads->OnShowTVRInterstitial.Add([&] { seen.push_back("house"); });
    provider.OnBannerVisibilityChange.Raise(true);
    provider.OnInterstitialShown.Raise();
    provider.OnShowTVRInterstitial.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"hidden", "interstitial", "house"}));
    // The event is shared by the whole test program, so a count of 1 also requires that facades of
    // earlier tests have let go of it.
    EXPECT_EQ(RecordingProvider::OnRewardedStatusChange.ListenerCount(), 1u);
}

TEST_F(AdsSetupTest, TwoBannerScreensKeepTheBannerUntilBothAreDisabled) {
    AdsSetup* ads = pexla_test::FacadeWith(provider);
    (void)ads;
    engine::Object* first = engine::Object::Create("First");
    BannerMgr* a = first->AddComponent<BannerMgr>();
    engine::Object* second = engine::Object::Create("Second");
    BannerMgr* b = second->AddComponent<BannerMgr>();
    // The request is made as the component is added, without a frame in between, because the
    // provider already reports itself initialized.
    EXPECT_TRUE(a->IsBannerLoadRequested());
    EXPECT_TRUE(b->IsBannerLoadRequested());
    a->SetEnabled(false);
    // The other screen still holds the banner, so it is neither hidden nor destroyed.
    EXPECT_EQ(provider.Count("DestroyBanner"), 0);
    EXPECT_EQ(provider.Count("HideBanner"), 0);
    a->SetEnabled(true);  // Asks again.
    // One request from each screen when it was added, plus one from the first screen's second
    // enabling.
    EXPECT_EQ(provider.Count("LoadBanner"), 3);
    a->SetEnabled(false);
    b->SetEnabled(false);
    EXPECT_EQ(provider.Count("DestroyBanner"), 1);
    EXPECT_EQ(provider.Count("HideBanner"), 1);
}

TEST_F(AdsSetupTest, ABannerScreenAsksWithinFiveSecondsOfTheSdkBecomingReady) {
    provider.initialized = false;
    // The facade gets the uninitialized provider before the banner screen is made, so the screen's
    // first look already finds the SDK not ready.
    pexla_test::FacadeWith(provider);
    BannerMgr* banner = engine::Object::Create("Screen")->AddComponent<BannerMgr>();
    pexla_test::StepFrames(4);  // Two seconds.
    EXPECT_EQ(provider.Count("LoadBanner"), 0);
    // Only a field changes and no event is raised, so the screen can notice this by looking again
    // and in no other way.
    provider.initialized = true;
    pexla_test::StepFrames(6);  // Five seconds since the last look.
    EXPECT_EQ(provider.Count("LoadBanner"), 1);
    EXPECT_TRUE(banner->IsBannerLoadRequested());
    // Another six seconds, longer than one interval between looks, so a repeated request would
    // show up in the count.
    pexla_test::StepFrames(12);
    EXPECT_EQ(provider.Count("LoadBanner"), 1);  // Once per enabled period.
}

TEST_F(AdsSetupTest, BreadcrumbsNameTheStageProviderAndDetails) {
    pexla_test::BringServicesUp();
    // The launch's own providers stay in place here, because the second breadcrumb comes from the
    // provider and not from the facade. No frame is stepped, so both are written within the call.
    AdsSetup* ads = AdsSetup::Instance();
    ads->LoadInterstitialAd();  // The facade's request, then the ad-network provider's load.
    AdsSetup::LogCrashlyticsAdsBreadcrumb("winpanel_show_request", "  ");
    const std::vector<std::string> crumbs = AdsBreadcrumbs();
    // The count is asserted first because the checks below index the vector.
    ASSERT_EQ(crumbs.size(), 3u);
    EXPECT_EQ(crumbs[0].rfind("ads stage:interstitial_load_request provider:admob scene:", 0), 0u)
        << crumbs[0];
    EXPECT_EQ(crumbs[1].rfind("ads stage:admob_interstitial_load_start provider:admob scene:", 0), 0u)
        << crumbs[1];
    EXPECT_NE(crumbs[1].find(" cooldown_remaining:0.0"), std::string::npos);  // The first is never paced.
    // No space may follow the last level: field, so the line ends with its value. Blank details
    // appended as they are would leave spaces there.
    EXPECT_EQ(crumbs[2].find(' ', crumbs[2].rfind("level:")),
              std::string::npos);  // Blank details add nothing.
}

}  // namespace
