// The menu background's little scenes and the movement they use: which picture moves where, the log lines,
// and what happens with no boat set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "map/BoatAnimator.h"
#include "platform/Log.h"
#include "shell/MainSceneAnimationMgr.h"

namespace {

struct MenuBackground : ::testing::Test {
    engine::Headless app;
    std::vector<std::string> lines;
    MainSceneAnimationMgr* animation = nullptr;

    void SetUp() override {
        Tavrin::TEST_MODE = true;  // Debug lines are written in the test build.
        // The sink captures this fixture, so TearDown has to put an empty one back before the
        // fixture is destroyed.
        platform::Log::SetSinkForTest(
            [this](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
        engine::Object* root = engine::Object::Create("MenuAnimation");
        root->SetActive(false);  // Set up before it starts.
        animation = root->AddComponent<MainSceneAnimationMgr>();
        // Waypoint i lies at (100 * i, 10 * i), so a position in a test names its waypoint: x 400
        // is waypoint 4, and (500, 50) is waypoint 5.
        for (int i = 0; i < 6; ++i)
            animation->waypoints[i] = {100.0f * i, 10.0f * i};
        // Both ends of each range are equal, so the delay is 0 s and the base duration 1 s
        // whatever is picked between them; the step times below rely on this.
        animation->delayRange = {0.0f, 0.0f};
        animation->durationRange = {1.0f, 1.0f};
    }
    void TearDown() override { platform::Log::SetSinkForTest({}); }

    // The picture starts hidden, so a later ActiveSelf() of true can only come from the scene that
    // was played.
    engine::RectTransform* Picture(const std::string& name) {
        engine::Object* o = engine::Object::Create(name);
        auto* rect = o->AddComponent<engine::RectTransform>();
        o->SetActive(false);
        return rect;
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l.find(line) != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_F(MenuBackground, WithoutBoatsOnlyTheShipMoves) {
    engine::RectTransform* ship = Picture("Ship");
    animation->ship = ship;
    for (const int c : {0, 1, 2, 4, 5}) {
        SCOPED_TRACE(c);
        // Logged() searches everything collected so far, so a line of the previous scene would
        // otherwise count for this one.
        lines.clear();
        animation->PlayCase(c);
        EXPECT_TRUE(Logged("Animación de menú seleccionada: " + std::to_string(c)));
        // Scene 5 is the one case in this list that must not report missing boats.
        EXPECT_EQ(Logged("No hay botes asignados para animar."), c != 5);
        EXPECT_FALSE(ship->GetObject()->ActiveSelf());
    }
    animation->PlayCase(3);
    EXPECT_TRUE(ship->GetObject()->ActiveSelf());
    EXPECT_EQ(ship->AnchoredPosition().x, 400.0f);
    app.StepSeconds(1.5);  // 1 s × 1.4 for the ship.
    // 1.5 s runs past the 1.4 s of the movement, so the ship rests exactly on waypoint 5 and can
    // be compared without a tolerance.
    EXPECT_EQ(ship->AnchoredPosition().x, 500.0f);
    EXPECT_EQ(ship->AnchoredPosition().y, 50.0f);
}

TEST_F(MenuBackground, BoatCasesMoveBetweenTheirWaypointsOrMoor) {
    engine::RectTransform* boat = Picture("GreenBoat");
    animation->greenBoat = boat;
    const struct {
        int animationCase;
        float from, to;
    } cases[] = {{0, 100.0f, 300.0f}, {1, 0.0f, 200.0f}, {2, 200.0f, 300.0f}, {4, 200.0f, 200.0f}};
    // The scenes share one boat. Each is stepped for 0.5 + 0.6 = 1.1 s, longer than its 1 s
    // movement, so none is still running when the next begins. Scene 4 starts and ends at waypoint
    // 2, where no midpoint can be passed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animationCase);
        animation->PlayCase(c.animationCase);
        EXPECT_TRUE(boat->GetObject()->ActiveSelf());
        EXPECT_EQ(boat->AnchoredPosition().x, c.from);
        app.StepSeconds(0.5);
        if (c.from != c.to) {  // Eased out: past the middle at half the time.
            EXPECT_GT(boat->AnchoredPosition().x, (c.from + c.to) / 2);
        }
        app.StepSeconds(0.6);
        EXPECT_EQ(boat->AnchoredPosition().x, c.to);
        EXPECT_GT(boat->LocalScale().x, 0.0f);  // Facing right.
    }
}

TEST_F(MenuBackground, MovementMirrorsForANegativeDirectionAndRefusesNoPicture) {
    engine::RectTransform* boat = Picture("Boat");
    BoatAnimator::PlayMovement(boat, {0, 0}, {50, 0}, 0.5f, 0.25f, -1.0f);
    EXPECT_LT(boat->LocalScale().x, 0.0f);
    app.StepSeconds(0.2);
    EXPECT_EQ(boat->AnchoredPosition().x, 0.0f);  // Still waiting out its delay.
    // The two times passed in add up to 0.75 s; 0.2 + 0.7 = 0.9 s is beyond that, so the boat has
    // arrived.
    app.StepSeconds(0.7);
    EXPECT_EQ(boat->AnchoredPosition().x, 50.0f);

    lines.clear();
    BoatAnimator::PlayMovement(nullptr, {0, 0}, {1, 1}, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Logged("kvx.boatanim El RectTransform es null, no puedo animar!"));
}

}  // namespace
