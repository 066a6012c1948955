// A page's decorations, hosted in a scene of the tests' own: with the draws fixed by the seed, each
// layout starts what its table says; smoke under the cloud band hides and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/Headless.h"
#include "map/CloudLayerController.h"
#include "map/MapLayoutDatabase.h"
#include "map/MapSequenceMgr.h"
#include "map/ScrollLimiter.h"
#include "platform/Random.h"
#include "tests/map/MapTestScene.h"

namespace {

using AnimObject = MapAnimationsMgr::AnimObject;
using engine::Vector2;

// Checks what a map page starts when its Init runs, by predicting its random draws instead of
// faking them. A test replays the same platform::Random calls in the same order, searches for a
// seed whose replay gives the wanted outcome, then seeds again and lets Init draw for real. Start
// positions are compared at once and end positions after stepping the headless clock. The
// generator is global, so one draw more or less in a replay shifts the values after it. The cloud
// band's edge and the flag of the played master sequence are static state too, and tests change
// them between bindings.
constexpr AnimObject kMovers[] = {AnimObject::Ship, AnimObject::BlueBoat, AnimObject::GreenBoat,
                                  AnimObject::OrangeBoat};

// The draws Init makes before the layout's own: the boats' order, d1 to d3, r1 to r3.
struct SharedDraws {
    // Starts from the same array the page shuffles; another starting order would give another
    // result from equal draws.
    std::array<AnimObject, 3> order = MapAnimationsMgr::AllBoats;
    float d[3]{};
    float r[3]{};
    // Reseeds the global generator and leaves it just past the shared draws, so Sails and Shuffle
    // called next continue with the layout's own. Constructing a second object starts the sequence
    // over.
    explicit SharedDraws(std::uint64_t seed) {
        platform::Random::Seed(seed);
        // Swaps place i with one drawn from i to 2; the upper bound has to be exclusive, or the
        // index would leave the array. The last pass can only pick 2, but dropping its call could
        // shift the later draws.
        for (int i = 0; i < 3; ++i)
            std::swap(order[static_cast<std::size_t>(i)],
                      order[static_cast<std::size_t>(platform::Random::Range(i, 3))]);
        // The three delays come first and the three durations after them; interleaving the loops
        // would hand the values to the wrong fields.
        for (float& v : d)
            v = platform::Random::Range(0.0f, 2.0f);
        for (float& v : r)
            v = platform::Random::Range(40.0f, 60.0f);
    }
    // Uses up one draw per call, so a call skipped by && also skips its draw. A draw of exactly
    // 0.6 still sails.
    static bool Sails() { return platform::Random::Range(0.0f, 1.0f) <= 0.6f; }
    // Gives the numbers 0 to n - 1 in drawn order, taking its n draws from wherever the generator
    // stands. Callers read the front entries as indices into a list of candidate spots.
    static std::vector<int> Shuffle(int n) {
        std::vector<int> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            v[static_cast<std::size_t>(i)] = i;
        for (int i = 0; i < n; ++i)
            std::swap(v[static_cast<std::size_t>(i)],
                      v[static_cast<std::size_t>(platform::Random::Range(i, n))]);
        return v;
    }
};

// The engine is declared before the host, so it exists when the host is made and outlives it at
// the end of the test.
struct MapDecorations : ::testing::Test {
    engine::Headless app;
    map_test::MapHost host;

    // The first call builds the scene; later calls bind the same page again, which lets a test see
    // what is left over from the page before.
    void Bind(int mapID, std::uint64_t seed) {
        if (host.page == nullptr)
            host.Build(mapID);
        host.page->MapId = mapID;
        // The sequence counts layouts from 0 and the page from 1: map 16 has index 2 and so gets
        // layout 3.
        host.page->MapLayoutId = MapSequenceMgr::GetBaseMapIndex(mapID) + 1;
        // Seeded after the build and directly before Init, so draws made while building cannot
        // shift the ones a replay predicts.
        platform::Random::Seed(seed);
        host.page->Init();
    }
    bool Shown(AnimObject o) const { return host.Decoration(o)->ActiveSelf(); }
    Vector2 At(AnimObject o) const { return host.DecorationRect(o)->AnchoredPosition(); }
    // Follows one object from its start to its end and moves the shared clock on by delay +
    // duration + 0.2 s, which callers must count in for other objects. A failed ASSERT leaves only
    // this helper, not the test.
    void ExpectPath(AnimObject o, Vector2 from, Vector2 to, float delay, float duration, bool facingLeft) {
        SCOPED_TRACE(map_test::kDecorationNames[static_cast<int>(o)]);
        ASSERT_TRUE(Shown(o));
        EXPECT_EQ(At(o), from);
        EXPECT_EQ(host.DecorationRect(o)->LocalScale().x < 0, facingLeft);
        // A delay long enough to measure is checked 0.05 s before it ends. With delay 1 and
        // duration 25 the steps are 0.95 and 25.25 s, together the 26.2 s that the other branch
        // takes in one go.
        if (delay > 0.1f) {
            app.StepSeconds(delay - 0.05f);
            EXPECT_EQ(At(o), from);
            app.StepSeconds(duration + 0.25f);
        } else {
            app.StepSeconds(delay + duration + 0.2f);
        }
        EXPECT_NEAR(At(o).x, to.x, 0.01f);
        EXPECT_NEAR(At(o).y, to.y, 0.01f);
        // Arriving must not hide the object; it stays at its end.
        EXPECT_TRUE(Shown(o));
    }
    // A seed whose replay satisfies pred.
    template <class Pred>
    static std::uint64_t SeedWhere(Pred pred) {
        // Tries seeds in rising order and takes the first match, so the choice is the same on each
        // run. The predicate leaves the generator at an arbitrary place, and callers have to seed
        // again before they rely on it.
        for (std::uint64_t seed = 1; seed < 5000; ++seed) {
            if (pred(seed))
                return seed;
        }
        // Marks the test as failed without stopping it; the seed returned is then only a
        // placeholder that need not satisfy the predicate.
        ADD_FAILURE() << "no seed found";
        return 1;
    }
};

TEST_F(MapDecorations, PackagedLayoutsAreComplete) {
    const MapLayoutDatabase& database = MapLayoutDatabase::Packaged();
    ASSERT_EQ(database.layouts.size(), 15u);
    for (int id = 1; id <= 15; ++id) {
        const MapLayout* layout = database.GetLayout(id);
        ASSERT_NE(layout, nullptr) << id;
        EXPECT_EQ(layout->buttons.size(), 35u);
        for (std::size_t i = 1; i < layout->buttons.size(); ++i)  // Page order: lowest level first.
            EXPECT_GT(layout->buttons[i].position.y, layout->buttons[i - 1].position.y) << id;
    }
    // The ids on both sides of the range give null rather than the nearest layout.
    EXPECT_EQ(database.GetLayout(0), nullptr);
    EXPECT_EQ(database.GetLayout(16), nullptr);
}

TEST_F(MapDecorations, BrokenLayoutRecordsAreRefusedWithTheirField) {
    std::string error;
    // The mapID is valid here, so the refusal has to come from the number of buttons.
    EXPECT_FALSE(MapLayout::Parse("{\"mapID\": 3, \"buttons\": []}", &error));
    EXPECT_NE(error.find("buttons holds 0 entries, not 35"), std::string::npos) << error;
    // This record lacks buttons as well, yet the error has to name mapID.
    EXPECT_FALSE(MapLayout::Parse("{\"mapID\": 16}", &error));
    EXPECT_NE(error.find("mapID"), std::string::npos) << error;
    EXPECT_FALSE(MapLayout::Parse("not json", &error));
    std::string buttons = "[";
    // Makes a full list of 35 buttons with rising heights, so the only thing left to refuse is
    // theme 9 at index 7.
    for (int i = 0; i < 35; ++i)
        buttons += std::string(i ? "," : "") + "{\"position\": [0, " + std::to_string(i) +
                   "], \"themeID\": " + (i == 7 ? "9" : "1") + "}";
    buttons += "]";
    EXPECT_FALSE(MapLayout::Parse("{\"mapID\": 3, \"buttons\": " + buttons + "}", &error));
    EXPECT_NE(error.find("buttons[7].themeID"), std::string::npos) << error;
}

// Which objects each layout may move and which smokes it places, as the layouts' table gives them.
TEST_F(MapDecorations, EachLayoutStartsWhatItsTableSays) {
    // Entry 0 is empty so that a layout's number is its index.
    const struct {
        // An upper limit for a single page, and also the number that has to be reached on at least
        // one of the thirty seeds.
        int boats;  // Coloured boats that may sail.
        bool ship;
        // Compared as a set, so the order in which a row names its smokes has no meaning.
        std::set<AnimObject> smokes;
    } table[16] = {
        {},
        {2, false, {AnimObject::Smoke}},
        {0, false, {AnimObject::Smoke, AnimObject::Smoke2}},
        {2, true, {}},
        {2, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {3, true, {AnimObject::Smoke}},
        {2, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {1, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {2, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {3, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {1, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {3, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {0, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {3, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {3, true, {AnimObject::Smoke, AnimObject::Smoke2}},
        {3, true, {AnimObject::Smoke2, AnimObject::Smoke}},
    };
    host.Build(1);
    for (int layout = 1; layout <= 15; ++layout) {
        SCOPED_TRACE(layout);
        int mostBoats = 0;
        bool shipSailed = false;
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            // Map and layout are set directly, which keeps this test independent of the sequence
            // that Bind asks.
            host.page->MapId = layout;
            host.page->MapLayoutId = layout;
            platform::Random::Seed(seed);
            host.page->Init();
            int boats = 0;
            for (const AnimObject boat : MapAnimationsMgr::AllBoats)
                boats += Shown(boat) ? 1 : 0;
            EXPECT_LE(boats, table[layout].boats);
            // Single pages may fall short of the limit. With three boats drawing separately at
            // 0.6, a page shows all of them with chance 0.216, and thirty pages without one such
            // page have a chance below 0.1 percent. The seeds are fixed, so the outcome does not
            // vary between runs.
            mostBoats = std::max(mostBoats, boats);
            // Layouts without a ship must not show one on a single seed, while for the others one
            // sailing among the thirty is enough.
            if (!table[layout].ship) {
                EXPECT_FALSE(Shown(AnimObject::Ship));
            }
            shipSailed = shipSailed || Shown(AnimObject::Ship);
            // The crystal depends on the layout alone, not on a draw.
            EXPECT_EQ(Shown(AnimObject::IceCrystal), layout == 12);
            std::set<AnimObject> placed;
            for (const auto& [smoke, spot] : host.page->SmokeLocalPositions()) {
                placed.insert(smoke);
                EXPECT_TRUE(Shown(smoke));  // No cloud band yet.
                EXPECT_EQ(At(smoke), spot);
            }
            EXPECT_EQ(placed, table[layout].smokes);
            // Two smokes must never share a spot; with one or none there is nothing to compare.
            if (placed.size() == 2) {
                EXPECT_NE(At(AnimObject::Smoke), At(AnimObject::Smoke2));
            }
        }
        // Thirty pages of draws at 0.6: every object that may sail did at least once.
        EXPECT_EQ(mostBoats, table[layout].boats);
        EXPECT_EQ(shipSailed, table[layout].ship);
    }
}

TEST_F(MapDecorations, LayoutOneWithFixedDraws) {
    const std::uint64_t seed = SeedWhere([](std::uint64_t s) {
        SharedDraws draws(s);
        // The short circuit does no harm: when the first draw fails, the seed is rejected anyway.
        return SharedDraws::Sails() && SharedDraws::Sails();
    });
    // Replays the chosen seed to learn its values; Bind seeds again, so this replay does not
    // disturb the page's draws.
    const SharedDraws draws(seed);
    Bind(1, seed);
    EXPECT_EQ(host.page->RandomBoatOrder(), draws.order);
    EXPECT_EQ(At(AnimObject::Smoke), Vector2(453, -1071));
    EXPECT_FALSE(Shown(AnimObject::Smoke2));
    // Only the first two boats of the drawn order may sail in this layout; the third stays hidden
    // whatever is drawn.
    EXPECT_FALSE(Shown(draws.order[2]));
    EXPECT_FALSE(Shown(AnimObject::Ship));
    ExpectPath(draws.order[1], {-756, -940}, {-323, -1397}, draws.d[1], 25.0f, false);
    EXPECT_NEAR(At(draws.order[0]).x, -689.0f, 0.01f);  // 15 s: done long before B.
    EXPECT_LT(host.DecorationRect(draws.order[0])->LocalScale().x, 0.0f);

    // A draw above 0.6 leaves the boat in its place, hidden.
    const std::uint64_t skipB = SeedWhere([](std::uint64_t s) {
        SharedDraws draws(s);
        // Needs the first boat to sail and the second to stay, so both draws are made for an
        // accepted seed.
        return SharedDraws::Sails() && !SharedDraws::Sails();
    });
    const SharedDraws second(skipB);
    Bind(1, skipB);
    EXPECT_TRUE(Shown(second.order[0]));
    EXPECT_FALSE(Shown(second.order[1]));
}

TEST_F(MapDecorations, LayoutNineWithFixedDraws) {
    // Replays layout nine's own draws after the shared ones: the ship, three delays, three boats,
    // then the spots of Smoke2 before those of Smoke.
    struct Nine {
        SharedDraws shared;
        bool ship = false;
        float delays[3]{};
        bool boats[3]{};
        std::vector<int> smoke2, smoke;
        explicit Nine(std::uint64_t s) : shared(s) {
            ship = SharedDraws::Sails();
            for (float& d : delays)
                d = platform::Random::Range(0.0f, 6.0f);
            // A plain loop makes three draws whatever they give; joining them with && could stop
            // early and shift both shuffles.
            for (bool& b : boats)
                b = SharedDraws::Sails();
            smoke2 = SharedDraws::Shuffle(4);
            smoke = SharedDraws::Shuffle(2);
        }
    };
    const std::uint64_t seed = SeedWhere([](std::uint64_t s) {
        Nine n(s);
        // Four draws at 0.6 succeed together with chance 0.13, about one seed in eight, so the
        // search ends early.
        return n.ship && n.boats[0] && n.boats[1] && n.boats[2];
    });
    const Nine draws(seed);
    Bind(9, seed);
    const Vector2 smoke2Spots[] = {{435, -923}, {291, -141}, {465, 223}, {220, 324}};
    const Vector2 smokeSpots[] = {{-452, -825}, {-496, 288}};
    // The first shuffled index picks the spot: a shuffle of 2, 0, 3, 1 places the smoke at (465,
    // -...
    EXPECT_EQ(At(AnimObject::Smoke2), smoke2Spots[draws.smoke2[0]]);
    EXPECT_EQ(At(AnimObject::Smoke), smokeSpots[draws.smoke[0]]);
    EXPECT_EQ(At(AnimObject::BlueBoat), Vector2(-625, 301));
    EXPECT_EQ(At(AnimObject::GreenBoat), Vector2(-625, 270));
    EXPECT_EQ(At(AnimObject::OrangeBoat), Vector2(-625, 237));
    // Each boat waits out its own delay, then takes its drawn duration.
    const AnimObject boats[] = {AnimObject::BlueBoat, AnimObject::GreenBoat, AnimObject::OrangeBoat};
    const Vector2 ends[] = {{650, -433}, {650, -465}, {650, -497}};
    float elapsed = 0.0f;
    std::vector<std::pair<float, int>> arrivals;
    for (int i = 0; i < 3; ++i)
        arrivals.push_back({draws.delays[i] + draws.shared.r[i], i});
    // Sorted by arrival because the clock only runs forward.
    std::sort(arrivals.begin(), arrivals.end());
    for (const auto& [arrival, i] : arrivals) {
        // Skipped when the last boat's check has already passed that moment. Arrivals at 45, 47
        // and 58 s stop the clock at 40, 45.3, 47.3, 53 and 58.3 s.
        if (arrival - 5.0f > elapsed) {  // Eased out: still short of the end 5 s before.
            app.StepSeconds(arrival - 5.0f - elapsed);
            elapsed = arrival - 5.0f;
            EXPECT_GT(std::abs(At(boats[i]).x - ends[i].x), 0.01f) << i;
        }
        app.StepSeconds(arrival + 0.3f - elapsed);
        elapsed = arrival + 0.3f;
        EXPECT_NEAR(At(boats[i]).x, ends[i].x, 0.01f) << i;
        EXPECT_NEAR(At(boats[i]).y, ends[i].y, 0.01f) << i;
    }
    // The ship waits 11 s and sails 120 s.
    app.StepSeconds(131.2f - elapsed);
    // The boats are in by 66 s at the latest (6 s delay, 60 s duration), so the last step is still
    // a positive one.
    EXPECT_NEAR(At(AnimObject::Ship).x, 674.0f, 0.01f);
}

TEST_F(MapDecorations, LayoutTwelveWithFixedDraws) {
    const std::uint64_t seed = SeedWhere([](std::uint64_t s) {
        SharedDraws draws(s);
        return SharedDraws::Sails();
    });
    SharedDraws draws(seed);
    // The result is known; the call only moves the generator past the ship's draw, so the shuffle
    // gets the values Init gets.
    SharedDraws::Sails();
    const std::vector<int> spots = SharedDraws::Shuffle(3);
    const Vector2 candidates[] = {{570, 299}, {401, 431}, {-440, 1156}};
    Bind(12, seed);
    EXPECT_EQ(At(AnimObject::IceCrystal), Vector2(-135, 155));
    EXPECT_TRUE(Shown(AnimObject::IceCrystal));
    EXPECT_FALSE(host.page->MasterSequencePlayed());
    EXPECT_EQ(At(AnimObject::Smoke), candidates[spots[0]]);
    EXPECT_EQ(At(AnimObject::Smoke2), candidates[spots[1]]);
    for (const AnimObject boat : MapAnimationsMgr::AllBoats)
        EXPECT_FALSE(Shown(boat));
    ExpectPath(AnimObject::Ship, {-340, 808}, {-702, 569}, 0.0f, 30.0f, true);

    // With the flag stored the crystal rests aside from the first binding.
    MapAnimationsMgr::SetPlayedMasterSequence();
    Bind(12, seed);
    EXPECT_EQ(At(AnimObject::IceCrystal), Vector2(12, 122));
    EXPECT_TRUE(host.page->MasterSequencePlayed());
}

TEST_F(MapDecorations, RebindingStopsTheLastPagesMovements) {
    const std::uint64_t seed = SeedWhere([](std::uint64_t s) {
        SharedDraws draws(s);
        return SharedDraws::Sails();
    });
    Bind(12, seed);
    ASSERT_TRUE(Shown(AnimObject::Ship));
    // One second into a 30 s trip, so a movement left running would still shift the ship after the
    // next binding.
    app.StepSeconds(1.0);
    Bind(2, seed);  // Layout 2: no moving object.
    EXPECT_FALSE(Shown(AnimObject::Ship));
    EXPECT_FALSE(Shown(AnimObject::IceCrystal));
    const Vector2 frozen = At(AnimObject::Ship);
    app.StepSeconds(1.0);
    EXPECT_EQ(At(AnimObject::Ship), frozen);
    // A layout outside 1 to 15 gets nothing.
    host.page->MapLayoutId = 0;
    host.page->MapId = 0;
    host.page->Init();
    EXPECT_TRUE(host.page->SmokeLocalPositions().empty());
    EXPECT_FALSE(Shown(AnimObject::Smoke));
}

TEST_F(MapDecorations, SmokeUnderTheBandHidesAndComesBackWhenTheBandMovesUp) {
    // Map 1's page centred at 1268; its fixed smoke at -1071 with half its 200 height reaches 297. The
    // band (1500 tall, centred pivot) sits at (1920 - limit) - 1350 with limit -(y + 300), so its bottom
    // edge is y + 120.
    Bind(1, 1);
    ASSERT_TRUE(Shown(AnimObject::Smoke));
    EXPECT_NEAR(host.page->GetSmokeTopY(host.DecorationRect(AnimObject::Smoke)), 297.0f, 0.01f);
    // With y at 100 the edge is at 220, below the smoke's top of 297; with 400 it is at 520 and
    // the smoke is clear of it.
    ScrollLimiter::SetMaxUnlockedLevelData(1, 100.0f);
    app.Step();
    EXPECT_NEAR(CloudLayerController::CloudBottomEdgeY(), 220.0f, 0.01f);
    EXPECT_FALSE(Shown(AnimObject::Smoke));
    ScrollLimiter::SetMaxUnlockedLevelData(3, 400.0f);
    app.Step();
    EXPECT_TRUE(Shown(AnimObject::Smoke));
    EXPECT_EQ(At(AnimObject::Smoke), Vector2(453, -1071));

    // A top exactly at the bottom edge hides.
    engine::RectTransform* smoke = host.DecorationRect(AnimObject::Smoke);
    const float top = host.page->GetSmokeTopY(smoke);
    CloudLayerController::SetCloudBottomEdgeY(top);
    float reported = 0.0f;
    EXPECT_TRUE(host.page->ShouldHideSmoke(smoke, {453, -1071}, reported));
    EXPECT_EQ(reported, top);
    // The next float above the top is the smallest gap there is, which pins the rule to "top at or
    // above the edge hides".
    CloudLayerController::SetCloudBottomEdgeY(std::nextafter(top, 1e9f));
    EXPECT_FALSE(host.page->ShouldHideSmoke(smoke, {453, -1071}, reported));
    // Without a band nothing hides.
    CloudLayerController::ClearCloudBounds();
    EXPECT_FALSE(host.page->ShouldHideSmoke(smoke, {453, -1071}, reported));
    EXPECT_TRUE(Shown(AnimObject::Smoke));
}

}  // namespace
