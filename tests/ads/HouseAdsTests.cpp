// The house ads, headless over the ads facade with a provider of the tests' own: the interstitial's
// countdown and close event, a catalogue that fails, the banner's slides along its sine curve, its game
// changes and its one cycle through repeated showings, and the install pages by the device's maker.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ads/BannerController.h"
#include "ads/GamesTavrin.h"
#include "ads/InterstitialController.h"
#include "engine/Object.h"
#include "engine/ui/UiDriver.h"
#include "platform/LinkOpener.h"
#include "platform/Settings.h"
#include "scenes/common/HouseAdsTemplates.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestEnvironment.h"

using engine::UiDriver;
using pexla_test::RecordingProvider;

namespace {

// Every Step frame lasts this many seconds, so a 0.4 second slide spans four frames. The frame
// counts and sampled positions in the tests below depend on it.
constexpr double kFrame = 0.1;

// Each test drives a real house panel or banner through `provider`'s events, which the facade
// passes on, and reads the result from the scene. The provider is a member, so it outlives the
// facade that TearDown resets.
class HouseAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pexla_test::ResetHubAndServices();
        AdsSetup::ResetForTest();
        // Built after both resets, so each test's facade starts with no provider or listener left
        // by the test before.
        ads = pexla_test::FacadeWith(provider);
        // The event is static and outlives the fixture. Tagging the handler with `this` lets
        // TearDown remove it before `closed` is gone.
        InterstitialController::OnTVRInterstitialClosed.Add([this] { ++closed; }, this);
    }
    void TearDown() override {
        InterstitialController::OnTVRInterstitialClosed.RemoveOwner(this);
        pexla_test::ResetHubAndServices();
        AdsSetup::ResetForTest();
    }
    static void Step(int frames = 1) { pexla_test::StepFrames(frames, kFrame); }
    // Rounded, not truncated: 0.3 / 0.1 is slightly under 3 in doubles, and a plain cast would
    // step two frames instead of three.
    static void StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    RecordingProvider provider;
    AdsSetup* ads = nullptr;
    // Counts close events, including the one a house interstitial raises when it starts, so tests
    // that build one go on from 1 after the first Step.
    int closed = 0;
};

constexpr const char* kClose = "HouseInterstitial/InterstitialPanel/CloseButton";
constexpr const char* kCloseText = "HouseInterstitial/InterstitialPanel/CloseButton/CloseText";
constexpr const char* kPanel = "HouseInterstitial/InterstitialPanel";

}  // namespace

TEST_F(HouseAdsTest, TheInterstitialCountsDownFromFiveToXAndRaisesItsCloseEvent) {
    InterstitialController* house = scenes::BuildHouseInterstitial();
    Step();  // Starting hides the panel and tells the providers once.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UiDriver::IsShown(kPanel));

    provider.OnShowTVRInterstitial.Raise();  // The facade forwards the provider's request.
    EXPECT_TRUE(UiDriver::IsShown(kPanel));
    const std::string title = *UiDriver::ReadText("HouseInterstitial/InterstitialPanel/Title");
    // Either game may come first, so the image path and the second showing are checked against the
    // title read here.
    EXPECT_TRUE(title == "Kakuro Sums" || title == "Nonogram Studio") << title;
    ASSERT_TRUE(house->gameImageWebImageHelper);
    EXPECT_EQ(house->gameImageWebImageHelper->selectedFolder, WebImageHelper::Folders::ROOT);
    EXPECT_EQ(house->gameImageWebImageHelper->fileName,
              title == "Kakuro Sums" ? "G01/ads/en_ads.png" : "G02/ads/en_ads.png");
    // Collects each different text once, starting with the one shown before any frame has passed,
    // so a skipped or repeated number shows up in the final comparison.
    std::vector<std::string> seen{*UiDriver::ReadText(kCloseText)};
    EXPECT_FALSE(UiDriver::IsInteractable(kClose));
    // Sixty frames are six seconds, enough for a five-second countdown. The limit makes a stuck
    // countdown fail at the comparison below instead of looping forever.
    for (int i = 0; i < 60 && seen.back() != "X"; ++i) {
        EXPECT_FALSE(UiDriver::Press(kClose) && !UiDriver::IsShown(kPanel));  // Presses do nothing yet.
        Step();
        if (*UiDriver::ReadText(kCloseText) != seen.back())
            seen.push_back(*UiDriver::ReadText(kCloseText));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1", "X"}));
    // Reaching X only unlocks the button. The count moves from 1 to 2 with the press below, not
    // with the end of the countdown.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(UiDriver::IsShown(kPanel));
    EXPECT_TRUE(UiDriver::IsInteractable(kClose));

    ASSERT_TRUE(UiDriver::Press(kClose));
    EXPECT_FALSE(UiDriver::IsShown(kPanel));
    EXPECT_EQ(closed, 2);

    // The next showing picks the other game and counts down from the start.
    provider.OnShowTVRInterstitial.Raise();
    EXPECT_NE(*UiDriver::ReadText("HouseInterstitial/InterstitialPanel/Title"), title);
    EXPECT_EQ(*UiDriver::ReadText(kCloseText), "5");
    EXPECT_FALSE(house->canClose);
}

TEST_F(HouseAdsTest, AFailingCatalogueHidesTheInterstitialAndStillRaisesItsCloseEvent) {
    scenes::BuildHouseInterstitial();
    Step();
    ASSERT_EQ(closed, 1);
    // Swapped after the panel has been built and started, so the failure falls on the showing
    // itself.
    GamesTavrin::SetCatalogueFileForTest(pexla_test::DataDir() / "missing.json");
    pexla_test::ReportLog log;
    provider.OnShowTVRInterstitial.Raise();
    EXPECT_FALSE(UiDriver::IsShown(kPanel));
    // Whoever asked for the interstitial waits for this event to go on, so a showing that fails
    // must raise it as well.
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(log.Contains("InterstitialController.Show"));
    // Eighty frames are eight seconds, longer than a whole countdown, so a leftover one would have
    // ended by now.
    Step(80);  // No countdown was left running.
    EXPECT_EQ(closed, 2);
}

TEST_F(HouseAdsTest, TheInstallButtonsOpenTheGalleryPageOnAHuaweiDevice) {
    InterstitialController* house = scenes::BuildHouseInterstitial();
    BannerController* banner = scenes::BuildHouseBanner();
    Step();
    // Both ads are shown first, because their store links belong to the game picked for the
    // showing.
    provider.OnShowTVRInterstitial.Raise();
    provider.OnBannerVisibilityChange.Raise(true);
    const std::string package = house->androidPlayStoreUrl;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The loop below compares opened links with the fields, and this check and the last one tie
    // the fields to the actual stores.
    EXPECT_EQ(package.rfind("https://play.google.com/store/apps/details?id=com.tavrinlabs.", 0), 0u)
        << package;
    struct Case {
        const char* maker;
        bool gallery;
    };
    // The first two makers differ in case and in what follows the name, and both must count as
    // Huawei. Ending on samsung also shows that the maker is read at each press and not remembered
    // from an earlier one.
    for (const Case c : {Case{"HUAWEI", true}, Case{"Huawei Device Co.", true}, Case{"samsung", false}}) {
        platform::Settings::SetForTest("device.manufacturer", c.maker);
        // Clears the links of the previous maker, so each pass compares exactly two: the
        // interstitial's, then the banner's.
        platform::LinkOpener::ResetForTest();
        ASSERT_TRUE(UiDriver::Press("HouseInterstitial/InterstitialPanel/InstallButton"));
        banner->InstallAction();  // Its button lies under the interstitial.
        EXPECT_EQ(platform::LinkOpener::OpenedForTest(),
                  (std::vector<std::string>{
                      c.gallery ? house->androidAppGalleryUrl : house->androidPlayStoreUrl,
                      c.gallery ? banner->androidAppGalleryUrl : banner->androidPlayStoreUrl}))
            << c.maker;
        EXPECT_TRUE(UiDriver::IsShown(kPanel));  // Installing leaves the panel open.
    }
    EXPECT_EQ(house->androidAppGalleryUrl.rfind("https://appgallery.huawei.com/app/C1047112", 0), 0u);
}

TEST_F(HouseAdsTest, TheBannerShowsOfflineAfterFiveSecondsAndSlidesAlongItsSineCurve) {
    BannerController* banner = scenes::BuildHouseBanner();
    engine::Object* base = engine::Object::Find("HouseBanner/BasePanel", true);
    ASSERT_NE(base, nullptr);
    StepSeconds(4.9);
    EXPECT_FALSE(base->ActiveInHierarchy());
    StepSeconds(0.3);  // No connection: the house banner shows by itself.
    ASSERT_TRUE(base->ActiveInHierarchy());

    auto* stars = engine::Object::Find("HouseBanner/BasePanel/Wrapper/StarsRow", true)
                      ->GetComponent<engine::RectTransform>();
    auto* text = engine::Object::Find("HouseBanner/BasePanel/Wrapper/Description", true)
                     ->GetComponent<engine::RectTransform>();
    // A row waits one full width to the right before it slides in and leaves one full width to the
    // left.
    const float width = banner->offRight.x;
    ASSERT_GT(width, 0.0f);
    EXPECT_EQ(banner->offLeft.x, -width);
    EXPECT_TRUE(stars->GetObject()->ActiveSelf());
    EXPECT_FALSE(text->GetObject()->ActiveSelf());
    EXPECT_EQ(text->AnchoredPosition().x, width);

    // Frame by frame through five ticks: each slide's positions lie on the sine curve, and the game changes
    // at the fifth tick, before its slide.
    std::vector<std::vector<float>> slides;  // The incoming row's progress at each frame of a slide.
    std::vector<int> gameChangesAfterSlides;
    bool sliding = false;
    std::string title = *UiDriver::ReadText("HouseBanner/BasePanel/Wrapper/StarsRow/Title");
    // About 780 frames, or 78 seconds: room for five ticks and their slides, but not for a sixth.
    for (int frame = 0; frame < static_cast<int>(5 * 15.6 / kFrame); ++frame) {
        Step();
        // Read before this frame's slide is counted: a change and a slide can start in one frame.
        const std::string now = *UiDriver::ReadText("HouseBanner/BasePanel/Wrapper/StarsRow/Title");
        if (now != title) {
            // Holds how many slides had begun before the change. A change at the fifth tick, ahead
            // of its slide, records 4.
            gameChangesAfterSlides.push_back(static_cast<int>(slides.size()));
            title = now;
        }
        // Both rows are active only during a slide, so this marks its frames, and the first of
        // them opens a new list.
        const bool both = stars->GetObject()->ActiveSelf() && text->GetObject()->ActiveSelf();
        if (both) {
            if (!sliding)
                slides.emplace_back();
            sliding = true;
            // The incoming row comes from the right and stays above zero until it arrives, while
            // the outgoing one starts at zero and goes negative.
            const bool starsIncoming = stars->AnchoredPosition().x > 0.0f;
            engine::RectTransform* in = starsIncoming ? stars : text;
            engine::RectTransform* out = starsIncoming ? text : stars;
            // Turns the position into a fraction: x equal to the width gives 0, and x at zero
            // gives 1. The outgoing row must be at minus that fraction of the width, so the two
            // move as one strip.
            const float progress = 1.0f - in->AnchoredPosition().x / width;
            EXPECT_NEAR(out->AnchoredPosition().x, -width * progress, 0.01f);
            slides.back().push_back(progress);
        } else {
            sliding = false;
        }
    }
    ASSERT_EQ(slides.size(), 5u);
    // A frame covers 0.1 / 0.4 = 0.25 of a slide. The four samples are therefore the sine at 0,
    // 0.25, 0.5 and 0.75 of a quarter turn: about 0, 0.383, 0.707 and 0.924. The end position is
    // not sampled, as the outgoing row is already inactive by then.
    const float step = static_cast<float>(kFrame / 0.4);
    for (const auto& slide : slides) {
        ASSERT_EQ(slide.size(), 4u);
        for (std::size_t k = 0; k < slide.size(); ++k)
            EXPECT_NEAR(slide[k], std::sin(k * step * std::numbers::pi_v<float> / 2), 1e-4f) << k;
    }
    EXPECT_EQ(gameChangesAfterSlides, (std::vector<int>{4}));
    EXPECT_FALSE(text->GetObject()->ActiveSelf() && stars->GetObject()->ActiveSelf());
}

TEST_F(HouseAdsTest, RepeatedShowingsKeepOneCycle) {
    BannerController* banner = scenes::BuildHouseBanner();
    Step();
    // Showings two seconds apart, each well inside one tick, so every one of them arrives while an
    // earlier cycle is still waiting.
    for (int i = 0; i < 4; ++i) {
        provider.OnBannerVisibilityChange.Raise(true);
        StepSeconds(2.0);
    }
    StepSeconds(2.0);  // Past the offline showing too.
    const int before = banner->switchesCount;
    provider.OnBannerVisibilityChange.Raise(true);
    Step();
    // Just under 32 seconds: two ticks of 15.4 seconds with a second to spare, and too short for a
    // third. Cycles left from the earlier showings would add switches of their own.
    StepSeconds(2 * 15.4 + 1.0);
    EXPECT_EQ(banner->switchesCount - before, 2);  // One slide a tick: no second cycle runs.
    EXPECT_TRUE(banner->IsCycleRunningForTest());

    provider.OnBannerVisibilityChange.Raise(false);  // The network banner is up: hidden, no cycle left.
    EXPECT_FALSE(engine::Object::Find("HouseBanner/BasePanel", true)->ActiveInHierarchy());
    EXPECT_FALSE(banner->IsCycleRunningForTest());
    const int hidden = banner->switchesCount;
    // Long enough for more than two ticks, so a cycle that outlived the hiding would have raised
    // the count.
    StepSeconds(40);
    EXPECT_EQ(banner->switchesCount, hidden);
}

TEST_F(HouseAdsTest, TheBannerStaysHiddenWhileTheFacadesBannerIsDisabled) {
    provider.bannerEnabled = false;
    scenes::BuildHouseBanner();
    Step();
    provider.OnBannerVisibilityChange.Raise(true);
    // Runs past the five-second offline showing, so neither the provider's request nor the
    // banner's own timer may open the panel.
    StepSeconds(6);
    EXPECT_FALSE(engine::Object::Find("HouseBanner/BasePanel", true)->ActiveInHierarchy());
}

TEST_F(HouseAdsTest, ABannerWhoseGameCannotBeLoadedStaysHidden) {
    BannerController* banner = scenes::BuildHouseBanner();
    Step();
    // Set after the banner has started, so that loading the game for this showing is what fails.
    // Neither the panel nor the cycle may start without a game.
    GamesTavrin::SetCatalogueFileForTest(pexla_test::DataDir() / "missing.json");
    pexla_test::ReportLog log;
    provider.OnBannerVisibilityChange.Raise(true);
    EXPECT_FALSE(engine::Object::Find("HouseBanner/BasePanel", true)->ActiveInHierarchy());
    EXPECT_FALSE(banner->IsCycleRunningForTest());
    EXPECT_TRUE(log.Contains("BannerController.LoadGame"));
}

TEST_F(HouseAdsTest, ABannerWithoutItsPanelIsReportedAtWakingAndLoggedAtShowing) {
    // Must exist before the component is added: the missing panel is reported during AddComponent,
    // with no frame stepped.
    pexla_test::ReportLog log;
    engine::Object* object = engine::Object::Create("BareBanner");
    BannerController* banner = object->AddComponent<BannerController>();
    EXPECT_TRUE(log.Contains("TVR Banner basePanel is NULL"));
    banner->ChangeBannerVisibility(true);
    EXPECT_TRUE(log.Contains("Unable to change banner visibility, banner is NULL"));
}

TEST_F(HouseAdsTest, ACatalogueMissingWhenThePanelWakesIsReportedAtTheShowingOnly) {
    // Here the catalogue is missing before the panel is even built. Waking and starting must pass
    // without a Show report, since no game is needed until a showing is asked for.
    GamesTavrin::SetCatalogueFileForTest(pexla_test::DataDir() / "missing.json");
    pexla_test::ReportLog log;
    scenes::BuildHouseInterstitial();
    Step();
    EXPECT_FALSE(log.Contains("InterstitialController.Show"));
    provider.OnShowTVRInterstitial.Raise();
    EXPECT_FALSE(UiDriver::IsShown(kPanel));
    EXPECT_TRUE(log.Contains("InterstitialController.Show"));
}

TEST_F(HouseAdsTest, TheHousePanelFoundIsTheOneTheTreeSearchFinds) {
    // A lambda, so each comparison searches the tree as it stands at that moment and not as it was
    // at the start.
    const auto searched = [] { return engine::FindObjectOfType<InterstitialController>(); };
    EXPECT_EQ(InterstitialController::FindActive(), nullptr);
    InterstitialController* first = scenes::BuildHouseInterstitial();
    Step();
    EXPECT_EQ(InterstitialController::FindActive(), first);

    first->GetObject()->SetActive(false);
    EXPECT_EQ(InterstitialController::FindActive(), nullptr);
    first->GetObject()->SetActive(true);
    EXPECT_EQ(InterstitialController::FindActive(), first);

    // Two at once: the first in tree order, whichever was made first.
    InterstitialController* second = scenes::BuildHouseInterstitial();
    Step();
    EXPECT_EQ(InterstitialController::FindActive(), searched());
    // Puts the later-made panel first in the tree, which tells tree order apart from the order of
    // creation.
    second->GetObject()->SetAsFirstSibling();
    EXPECT_EQ(InterstitialController::FindActive(), searched());
    EXPECT_EQ(InterstitialController::FindActive(), second);

    // Under an inactive parent, and gone.
    engine::Object* parent = engine::Object::Create("Hidden");
    parent->SetActive(false);
    // The panel's own active flag stays on. It drops out because an ancestor is inactive, which
    // leaves only the first one to find.
    second->GetObject()->SetParent(parent);
    EXPECT_EQ(InterstitialController::FindActive(), first);
    engine::Destroy(first->GetObject());
    // Checked before any frame has passed: a destroyed panel must not be returned even while its
    // object waits to be freed.
    EXPECT_EQ(InterstitialController::FindActive(), nullptr);
    Step();
    EXPECT_EQ(InterstitialController::FindActive(), searched());
    // Activating the parent alone brings the panel back, with no call on the panel itself.
    parent->SetActive(true);
    EXPECT_EQ(InterstitialController::FindActive(), second);
}
