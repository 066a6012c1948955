// The house ads on the board's screen, drawn headless: the banner strip at the bottom with its icon, texts
// and install button, and the interstitial over the whole screen counting down, then closable.
#include <gtest/gtest.h>

#include "ads/AdsSetup.h"
#include "ads/BannerController.h"
#include "ads/InterstitialController.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "scenes/common/Theme.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/render/BoardScreenSupport.h"

namespace {

using engine::UiDriver;

struct HouseAdsScreen : pexla_test::BoardScreenFixture {
    pexla_test::RecordingProvider provider;

    void SetUp() override {
        AdsSetup::ResetForTest();
        pexla_test::FacadeWith(provider);
        ASSERT_NO_FATAL_FAILURE(OpenBoard(GameModeMgr::Mode::MAP, DifficultyMgr::Difficulty::NORMAL, 120));
    }
    void TearDown() override {
        // The facade lets go of the provider while it still exists.
        engine::Application::Reset();
        AdsSetup::ResetForTest();
    }
};

TEST_F(HouseAdsScreen, TheBannerStripLiesAtTheBottomWithItsGame) {
    provider.OnBannerVisibilityChange.Raise(true);
    app.Step(2);
    shot.Paint();
    shot.Save("house_banner");
    ASSERT_TRUE(UiDriver::IsShown("HouseBanner/BasePanel"));
    const engine::Rect strip = UiDriver::Find<engine::RectTransform>("HouseBanner/BasePanel")->WorldRect();
    EXPECT_NEAR(strip.y, 0.0f, 0.5f);
    EXPECT_NEAR(strip.width, shot.Frame().width, 0.5f);
    EXPECT_FALSE(UiDriver::ReadText("HouseBanner/BasePanel/Wrapper/StarsRow/Title")->empty());
    // The install button in its colour at the right end, the strip's own white at its left edge.
    EXPECT_TRUE(shot.At(1080 - 40, 85).Near(theme::kHighlight, 40));
    EXPECT_TRUE(shot.At(6, 85).Near(theme::kPanel, 10));
    EXPECT_TRUE(UiDriver::IsShown("HouseBanner/BasePanel/Icon"));
}

TEST_F(HouseAdsScreen, TheInterstitialCoversTheScreenAndCountsDown) {
    provider.OnShowTVRInterstitial.Raise();
    app.Step(2);
    shot.Paint();
    shot.Save("house_interstitial_counting");
    EXPECT_EQ(UiDriver::ReadText("HouseInterstitial/InterstitialPanel/CloseButton/CloseText"), "5");
    EXPECT_FALSE(UiDriver::ReadText("HouseInterstitial/InterstitialPanel/Title")->empty());
    EXPECT_FALSE(UiDriver::IsInteractable("HouseInterstitial/InterstitialPanel/CloseButton"));
    // Nothing of the board shows through: the backdrop at the middle left and the install button below.
    EXPECT_TRUE(shot.At(20, 700).Near(30, 34, 50, 30));
    EXPECT_TRUE(shot.At(200, 200).Near(theme::kHighlight, 40));

    app.StepSeconds(5.5);
    shot.Paint();
    shot.Save("house_interstitial_closable");
    EXPECT_EQ(UiDriver::ReadText("HouseInterstitial/InterstitialPanel/CloseButton/CloseText"), "X");
    ASSERT_TRUE(UiDriver::Press("HouseInterstitial/InterstitialPanel/CloseButton"));
    EXPECT_FALSE(UiDriver::IsShown("HouseInterstitial/InterstitialPanel"));
}

}  // namespace
