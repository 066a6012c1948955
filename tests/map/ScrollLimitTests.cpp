// The scroll limit and the cloud band, hosted in a scene of the tests' own: the floor below the master
// levels, a short content, the visual end set and cleared, one computation a frame, the band's cap and
// edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/PageMgr.h"
#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "map/CloudLayerController.h"
#include "map/ParallaxLoopScroll.h"
#include "map/ScrollLimiter.h"
#include "platform/Log.h"
#include "progress/UserMgr.h"
#include "tests/map/MapTestScene.h"

namespace {

using map_test::kCloudHeight;
using map_test::kPageHeight;
using map_test::kViewportHeight;

// Tests report a level's height or a visual end through ScrollLimiter's static functions, which
// store the values and mark a computation as pending. The limiter of the built scene answers on
// the next step, holds the content at the new limit and raises the limit event; the cloud layer
// then places itself from that limit and raises an event of its own. The two counters here show
// how often that happens. The stored values are static, so they pass from one scene to the next.
struct ScrollLimit : ::testing::Test {
    engine::Headless app;
    map_test::MapHost host;
    int limitEvents = 0;
    int boundsEvents = 0;
    engine::EventToken limitToken, boundsToken;

    // Both events are static, so the handlers must be taken off in TearDown before this fixture,
    // which they write to, is gone.
    void SetUp() override {
        limitToken = ScrollLimiter::OnNewLimitY.Add([this] { ++limitEvents; });
        boundsToken = CloudLayerController::OnCloudBoundsChanged.Add([this] { ++boundsEvents; });
    }
    void TearDown() override {
        ScrollLimiter::OnNewLimitY.Remove(limitToken);
        CloudLayerController::OnCloudBoundsChanged.Remove(boundsToken);
    }
    // The limit of the formula for a button at y on the page of level, with no floor.
    static float Expected(int level, float y) {
        // Whole-number division gives the pages below: level 400 has (400 - 1) / 35 = 11, so at y
        // 1200 the sum is 1200 + 27896 + 300 = 29396. It is negative because the content moves
        // down as the player goes up the map.
        return -(y + kPageHeight * static_cast<float>((level - 1) / 35) + 300.0f);
    }
};

TEST_F(ScrollLimit, FloorHoldsUpToLevelFourHundredUnlocked) {
    host.Build(1);
    const struct {
        int unlocked;
        float y;
        float limit;
    } cases[] = {
        {1, 500.0f, Expected(1, 500.0f)},
        {400, 1200.0f, -27500.0f},  // The formula gives -29396: held at the floor.
        {401, 1200.0f, Expected(401, 1200.0f)},
        {500, 100.0f, Expected(500, 100.0f)},
    };
    // Levels 400 and 401 share a page and a height here; the unlocked level alone decides whether
    // the limit stops at -27500.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        UserMgr::SetMaxLevelUnlocked(c.unlocked);
        ScrollLimiter::SetMaxUnlockedLevelData(c.unlocked, c.y);
        app.Step();
        EXPECT_FLOAT_EQ(host.limiter->ScrollLimitY(), c.limit);
        EXPECT_FLOAT_EQ(host.limiter->MapHeight(), kPageHeight);
    }
    // Held at the limit late in the frame, whatever the drag did, and the motion stops.
    host.content->SetAnchoredPosition({0.0f, -80000.0f});
    host.scroll->SetVelocity({0.0f, -500.0f});
    app.Step();
    EXPECT_FLOAT_EQ(host.content->AnchoredPosition().y, host.limiter->ScrollLimitY());
    EXPECT_EQ(host.scroll->Velocity().y, 0.0f);
    EXPECT_TRUE(ScrollLimiter::limitIsOn);
    // Above the limit, so the content stays where it is and the flag drops.
    host.content->SetAnchoredPosition({0.0f, -100.0f});
    app.Step();
    EXPECT_EQ(host.content->AnchoredPosition().y, -100.0f);
    EXPECT_FALSE(ScrollLimiter::limitIsOn);
}

TEST_F(ScrollLimit, ContentShorterThanTheViewportNeverScrolls) {
    // 1520 against a viewport of 1920 leaves nothing to scroll to.
    host.Build(1, kViewportHeight - 400.0f);
    ScrollLimiter::SetMaxUnlockedLevelData(1, 900.0f);
    app.Step();
    EXPECT_EQ(host.limiter->ScrollLimitY(), 0.0f);
    host.content->SetAnchoredPosition({0.0f, -250.0f});
    app.Step();
    EXPECT_EQ(host.content->AnchoredPosition().y, -250.0f);  // A limit of 0 never moves the content.
}

TEST_F(ScrollLimit, VisualEndIsFollowedAndClearedOnlyByTheMapThatSetIt) {
    host.Build(1);
    UserMgr::SetMaxLevelUnlocked(500);  // Past the floor of the first 400 levels.
    ScrollLimiter::SetMaxUnlockedLevelData(500, 300.0f);
    app.Step();
    EXPECT_FLOAT_EQ(host.limiter->ScrollLimitY(), Expected(500, 300.0f));

    const int lastLevel = PageMgr::GetTotalLevels();
    const int lastMap = PageMgr::GetTotalMaps();
    ScrollLimiter::SetVisualEndLimitData(lastMap, lastLevel, 1000.0f);
    app.Step();
    // The content's top may not come below the viewport's top. With 8000 levels on 229 maps the
    // formula gives -579508 and this bound -578824, so the bound holds.
    const float lowest = -(host.content->Height() - kViewportHeight);
    EXPECT_FLOAT_EQ(host.limiter->ScrollLimitY(), std::max(lowest, Expected(lastLevel, 1000.0f)));
    EXPECT_EQ(host.limiter->VisibleMaps(), (lastLevel - 1) / 35);

    ScrollLimiter::ClearVisualEndLimitData(lastMap - 1);  // Another page: nothing changes.
    EXPECT_TRUE(ScrollLimiter::hasVisualEndLimit);
    // A clear from another map must not even ask for a computation, since other pages may leave
    // while the end is still in force.
    EXPECT_FALSE(ScrollLimiter::pendingLimit);
    ScrollLimiter::ClearVisualEndLimitData(lastMap);
    EXPECT_FALSE(ScrollLimiter::hasVisualEndLimit);
    EXPECT_EQ(ScrollLimiter::visualEndSourceMapID, -1);
    EXPECT_EQ(ScrollLimiter::visualEndLevelID, -1);
    EXPECT_EQ(ScrollLimiter::visualEndLevelY, -1.0f);
    app.Step();
    EXPECT_FLOAT_EQ(host.limiter->ScrollLimitY(), Expected(500, 300.0f));
}

TEST_F(ScrollLimit, SeveralReportsInOneFrameMakeOneComputation) {
    host.Build(1);
    // The first step takes up what building the scene asked for, so the count below starts from 0.
    app.Step();
    limitEvents = 0;
    ScrollLimiter::SetMaxUnlockedLevelData(1, 100.0f);
    ScrollLimiter::SetMaxUnlockedLevelData(1, 200.0f);
    ScrollLimiter::SetVisualEndLimitData(3, 90, 50.0f);
    ScrollLimiter::ClearVisualEndLimitData(3);
    // Four calls, one computation with the latest values: the end is cleared again and y is 200,
    // so the limit is -500.
    app.Step(3);
    EXPECT_EQ(limitEvents, 1);
    EXPECT_FLOAT_EQ(host.limiter->ScrollLimitY(), Expected(1, 200.0f));
    // Forced, it computes at once without waiting for a step.
    host.limiter->ForceRecalculateLimit();
    EXPECT_EQ(limitEvents, 2);
    EXPECT_FALSE(ScrollLimiter::pendingLimit);
}

TEST_F(ScrollLimit, SharedValuesOutliveTheScene) {
    {
        map_test::MapHost first;
        first.Build(1);
        ScrollLimiter::SetMaxUnlockedLevelData(7, 640.0f);
        ScrollLimiter::SetVisualEndLimitData(4, 140, 10.0f);
        // Destroyed before any step, so no limiter has answered the two reports and the request
        // stays pending in the static flag.
        engine::Destroy(first.root);
        app.Step();
    }
    EXPECT_EQ(ScrollLimiter::maxUnlockedLevelY, 640.0f);
    EXPECT_TRUE(ScrollLimiter::hasVisualEndLimit);
    EXPECT_EQ(ScrollLimiter::visualEndSourceMapID, 4);
    host.Build(1);
    limitEvents = 0;
    app.Step();
    EXPECT_EQ(limitEvents, 1);  // The request left pending is answered by the new scene's limiter.
}

TEST_F(ScrollLimit, UnconfiguredLimiterDoesNothing) {
    engine::Object* bare = engine::Object::Create("Bare");
    auto* limiter = bare->AddComponent<ScrollLimiter>();
    ScrollLimiter::SetMaxUnlockedLevelData(1, 10.0f);
    // With no scroll view to work on, it leaves the request pending for a limiter that can answer
    // it.
    limiter->ForceRecalculateLimit();
    app.Step();
    EXPECT_EQ(limitEvents, 0);
    EXPECT_TRUE(ScrollLimiter::pendingLimit);
}

TEST_F(ScrollLimit, CloudBandSitsAtTheTopOfTheAllowedAreaWithItsCap) {
    constexpr float kTallViewport = 3500.0f;  // Only a tall screen reaches past the cap below the floor.
    // For level 400 the floor gives 3500 + 27500 - 1350 = 29650, above the cap of 29500; with the
    // usual viewport of 1920 it would be 28070 and stay under it.
    host.Build(1, 0.0f, kTallViewport);
    app.Step();
    EXPECT_FALSE(host.cloudGroup->ActiveSelf());  // Hidden until the first limit.
    EXPECT_FALSE(CloudLayerController::HasActiveCloudBounds());
    const struct {
        int unlocked;
        float y;
        bool capped;
    } cases[] = {{10, 800.0f, false}, {400, 1500.0f, true}, {401, 1500.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        UserMgr::SetMaxLevelUnlocked(c.unlocked);
        ScrollLimiter::SetMaxUnlockedLevelData(c.unlocked, c.y);
        boundsEvents = 0;
        app.Step();
        // The band's centre lies nine tenths of its height below the top edge of what can be seen
        // at the limit. Level 10 at y 800 has the limit -1100, so 3500 + 1100 - 1350 = 3250.
        const float uncapped = (kTallViewport - host.limiter->ScrollLimitY()) - 0.9f * kCloudHeight;
        const float expected = c.capped ? 29500.0f : uncapped;
        auto* layer = host.clouds->GetObject()->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(layer->AnchoredPosition().y, expected);
        EXPECT_EQ(layer->AnchoredPosition().x, 0.0f);
        EXPECT_TRUE(host.cloudGroup->ActiveSelf());
        EXPECT_TRUE(CloudLayerController::HasActiveCloudBounds());
        EXPECT_FLOAT_EQ(CloudLayerController::CloudBottomEdgeY(), expected - 0.5f * kCloudHeight);
        EXPECT_FLOAT_EQ(CloudLayerController::CloudTopEdgeY(), expected + 0.5f * kCloudHeight);
        EXPECT_LT(CloudLayerController::CloudBottomEdgeWorldY(), CloudLayerController::CloudTopEdgeWorldY());
        EXPECT_EQ(boundsEvents, 1);
        // Last child of the content, so the pages are drawn beneath it.
        EXPECT_EQ(host.clouds->GetObject()->SiblingIndex() + 1, host.content->GetObject()->Children().size());
    }
}

TEST_F(ScrollLimit, BoundsClearedTwiceRaiseOneEvent) {
    CloudLayerController::SetHasActiveCloudBounds(true);
    CloudLayerController::SetCloudBottomEdgeY(10.0f);
    boundsEvents = 0;
    // The first call finds bounds to clear; the second finds none and stays silent.
    CloudLayerController::ClearCloudBounds();
    CloudLayerController::ClearCloudBounds();
    EXPECT_EQ(boundsEvents, 1);
    EXPECT_FALSE(CloudLayerController::HasActiveCloudBounds());
    EXPECT_EQ(CloudLayerController::CloudBottomEdgeY(), CloudLayerController::CLEARED_EDGE);
    EXPECT_EQ(CloudLayerController::CloudTopEdgeWorldY(), 3.4028235e38f);
}

TEST_F(ScrollLimit, CloudLayerWithoutImagesDisablesItself) {
    host.Build(1);
    engine::Object* bare = engine::Object::Create("BareClouds", host.content->GetObject());
    bare->AddComponent<engine::RectTransform>();
    auto* clouds = bare->AddComponent<CloudLayerController>();
    // Checked with no step: the layer decides while it is being added to an active object.
    EXPECT_FALSE(clouds->IsEnabled());
}

TEST_F(ScrollLimit, ParallaxLoopsBothPictures) {
    engine::UiNode strip(nullptr, "Strip");
    engine::RectTransform* a = strip.Child("A").Size(1000, 300).Rect();
    engine::RectTransform* b = strip.Child("B").Size(1000, 300).Rect();
    auto* loop = strip.Add<ParallaxLoopScroll>();
    loop->imageA = a;
    loop->imageB = b;
    loop->scrollSpeed = -600.0f;
    app.Step();
    EXPECT_EQ(loop->ImageWidth(), 1000.0f);
    // 1.7 s at 600 a second is 1020, just past one picture's width.
    app.StepSeconds(1.7);  // A passes -1000 and goes behind B.
    EXPECT_GT(a->AnchoredPosition().x, b->AnchoredPosition().x);
    EXPECT_NEAR(a->AnchoredPosition().x - b->AnchoredPosition().x, 1000.0f, 0.01f);
    loop->scrollSpeed = 600.0f;
    app.StepSeconds(2.0);
    // Which picture leads now depends on the jumps, so the distance is taken without its sign.
    EXPECT_NEAR(std::abs(a->AnchoredPosition().x - b->AnchoredPosition().x), 1000.0f, 0.01f);
    // The leading picture is sent back before it stands a full width to the right.
    EXPECT_LT(std::max(a->AnchoredPosition().x, b->AnchoredPosition().x), 1000.0f);

    engine::UiNode lonely(nullptr, "Lonely");
    auto* broken = lonely.Add<ParallaxLoopScroll>();
    app.Step();
    EXPECT_FALSE(broken->IsEnabled());
}

}  // namespace

namespace {

TEST_F(ScrollLimit, LogLinesReadAsTheTeamKnowsThem) {
    Tavrin::TEST_MODE = true;  // Debug lines are written in the test build.
    std::vector<std::string> lines;
    // The sink writes into lines by reference, so it is taken off again before lines goes out of
    // scope.
    platform::Log::SetSinkForTest(
        [&](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
    host.Build(1);
    ScrollLimiter::SetMaxUnlockedLevelData(1, 100.0f);
    app.Step();
    ScrollLimiter::SetVisualEndLimitData(5, 170, 20.0f);
    ScrollLimiter::ClearVisualEndLimitData(5);
    host.limiter->ForceRecalculateLimit();
    // The formula would give -100299, far below the floor, which brings out the line about the
    // cap.
    ScrollLimiter::SetMaxUnlockedLevelData(1, 99999.0f);
    app.Step();
    platform::Log::SetSinkForTest({});
    const auto logged = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
    };
    EXPECT_TRUE(logged("TVR_ScrollLimiter: maxUnlockedLevel: 1 is now at Y: 100"));
    // 100 + 0 + 300 = 400, with level 1 on the first page and so no maps below it. The content's
    // height depends on the number of maps and is read from the scene.
    EXPECT_TRUE(logged("TVR_ScrollLimiter: Limit is at -400, mapHeight=2536, content=" +
                       fmt::format("{}", host.content->Height()) +
                       ", lastVisibleButtonY=100, visibleMaps=0, margin=300, visualEndLimit=False"));
    EXPECT_TRUE(logged("TVR_ScrollLimiter: VisualEndLimit set by map 5: level=170, y=20"));
    EXPECT_TRUE(logged("TVR_ScrollLimiter: VisualEndLimit cleared by map 5"));
    EXPECT_TRUE(logged("TVR_ScrollLimiter: ForceRecalculateLimit() ejecutado manualmente"));
    EXPECT_TRUE(logged("TVR_ScrollLimiter: Nivel <401 → tope aplicado en Y=-27500"));
    // From the first limit of -400: 1920 + 400 - 1350 = 970.
    EXPECT_TRUE(logged("TVR_CloudLayer: Cloud position at 970"));
}

}  // namespace
