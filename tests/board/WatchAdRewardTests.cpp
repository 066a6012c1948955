// A watch-ad button over the simulated ad network: the press loads a rewarded ad, shows it once loaded, and
// grants the reward in the frame after the earned callback.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ads/AdsSetup.h"
#include "ads/IAdsProvider.h"
#include "board/WatchAd_Button.h"
#include "core/MainThreadPump.h"
#include "engine/Event.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "platform/AdNetworkSdk.h"
#include "progress/UserMgr.h"
#include "tests/core/LogTestSupport.h"

namespace {

using platform::AdNetworkSdk;
using Status = IAdsProvider::AD_STATUS;

// A rewarded-only provider of the test's own that loads and shows through the simulated ad network.
class NetworkRewardedProvider : public IAdsProvider {
  public:
    // Static, so its address can be handed to UseProviderForTest beside the provider, and each
    // instance raises the same event.
    static inline engine::Event<Status> OnRewardedStatusChange{
        "NetworkRewardedProvider.OnRewardedStatusChange"};

    // Set before the button's own callback runs, so the test can tell the network's call from the
    // grant that follows a frame later.
    bool earnedCalled = false;

    bool IsInitialized() override { return true; }
    void LoadParameters() override {}
    bool IsBannerEnabled() override { return false; }
    void SetBannerDisplayAllowed(bool) override {}
    void LoadBannerAd() override {}
    void DestroyBannerAd() override {}
    bool IsInterstitialEnabled() override { return false; }
    void LoadInterstitialAd() override {}
    bool ShowInterstitialAd(std::function<void()>) override { return false; }
    void DestroyInterstitialAd() override {}
    bool IsRewardedEnabled() override { return true; }
    void LoadRewardedAd() override {
        if (status_ != Status::NONE)
            return;
        // Written directly and not through SetStatus, so loading raises no event. It also turns
        // further load requests away until the answer comes.
        status_ = Status::LOADING;
        AdNetworkSdk::LoadRewarded("rewarded", {}, [this](AdNetworkSdk::AdId ad, auto error) {
            ad_ = ad;
            // A failed load goes back to NONE, which opens LoadRewardedAd to another try.
            SetStatus(error ? Status::NONE : Status::LOADED);
        });
    }
    bool ShowRewardedAd(std::function<void()> earned, std::function<void()> closed) override {
        if (status_ != Status::LOADED || !AdNetworkSdk::CanShowAd(ad_))
            return false;
        AdNetworkSdk::Events events;
        events.onClosed = closed;
        // The close handler is in place before Show, so the ad can't close without one.
        AdNetworkSdk::SetEvents(ad_, events);
        AdNetworkSdk::Show(ad_, [this, earned](const AdNetworkSdk::Reward&) {
            earnedCalled = true;
            if (earned)
                earned();
        });
        // The ad counts as used once it is shown, not when it closes: the status leaves LOADED at
        // once, so another ShowRewardedAd returns false and a new load may start.
        SetStatus(Status::NONE);
        return true;
    }
    void DestroyRewardedAd() override { SetStatus(Status::NONE); }
    Status GetRewardedStatus() override { return status_; }

  private:
    void SetStatus(Status status) {
        if (status == status_)
            return;
        // Stored before the event is raised, so a listener that asks GetRewardedStatus gets the
        // new value.
        status_ = status;
        OnRewardedStatusChange.Raise(status);
    }
    Status status_ = Status::NONE;
    AdNetworkSdk::AdId ad_ = 0;
};

TEST(WatchAdReward, GemsArriveInTheFrameAfterTheEarnedCallback) {
    pexla_test::ResetHubAndServices();
    engine::Headless app;
    MainThreadPump::EnsureRegistered();
    NetworkRewardedProvider provider;
    AdsSetup::Instance()->UseProviderForTest(&provider, &NetworkRewardedProvider::OnRewardedStatusChange);
    WatchAd_Button* button = engine::Object::Create("WatchAd")->AddComponent<WatchAd_Button>();
    button->rewardType = AdsSetup::REWARD_TYPE::GEM;
    button->rewardQuantity = 1;
    app.Step(1);
    // The later checks are relative to this balance, so the test doesn't depend on how many gems a
    // user starts with.
    const int gems = UserMgr::GetGems();

    button->OnClick();  // Nothing loaded: the ad is asked for and shown once it arrives.
    EXPECT_TRUE(button->IsPending());
    app.Step(3);
    ASSERT_TRUE(AdNetworkSdk::IsFullScreenAdShowing());
    EXPECT_EQ(AdNetworkSdk::ShowingFormat(), AdNetworkSdk::Format::Rewarded);
    AdNetworkSdk::CloseFullScreenAd();
    app.Step(1);  // The earned callback comes through the queue, after this frame's Update.
    EXPECT_TRUE(provider.earnedCalled);
    // The network has reported the reward, yet the balance must still be the old one: the grant
    // belongs to the next frame.
    EXPECT_EQ(UserMgr::GetGems(), gems);
    app.Step(1);
    EXPECT_EQ(UserMgr::GetGems(), gems + 1);
    app.Step(3);
    EXPECT_EQ(UserMgr::GetGems(), gems + 1);  // Once.
    // The provider is a local of this test, so its address is taken back before it goes out of
    // scope.
    AdsSetup::Instance()->UseProviderForTest(nullptr, nullptr);
    pexla_test::ResetHubAndServices();
}

}  // namespace
