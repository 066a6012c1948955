// The master unlock sequence on a page of the tests' own scene, the smoke effects under overlay panels
// and the month map's status bar, and the played flag across a player reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SFX_Manager.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/anim/AudioSource.h"
#include "map/CloudLayerController.h"
#include "map/HideMapFxWhileOpen.h"
#include "map/MapDCController.h"
#include "map/MapSmokeFx.h"
#include "map/ScrollLimiter.h"
#include "platform/AndroidBridge.h"
#include "platform/PreferenceBackend.h"
#include "progress/RankPanel.h"
#include "progress/UserMgr.h"
#include "tests/map/MapTestScene.h"
#include "widgets/UiOverlayEvents.h"

namespace {

using AnimObject = MapAnimationsMgr::AnimObject;

// Drives the sequence through its trigger, the rank panel's close event, and steps a headless app
// through time to watch what follows: the flag stored at once, one vibration and one rumble as the
// crystal starts, and the finished event when it arrives. This fixture counts them through a
// static event, the sound source's play log and the bridge's vibration list. A second fixture
// builds bare smoke effects and opens and closes panels over them, which share one static count of
// blockers.
struct MasterSequence : ::testing::Test {
    engine::Headless app;
    map_test::MapHost host;
    int finished = 0;
    engine::EventToken token;

    // The event is subscribed before the assertion, so TearDown has a token to remove even when
    // the assertion ends SetUp early.
    void SetUp() override {
        token = MapAnimationsMgr::OnMasterSequenceFinished.Add([this] { ++finished; });
        SFX_Manager* sfx = SFX_Manager::Instance();
        ASSERT_NE(sfx, nullptr);
        // Empty clips fill the table so that indexing it is valid; the one that gets a name is the
        // one Rumbles looks for.
        sfx->audioClips.assign(15, engine::AudioClip{});
        sfx->audioClips[static_cast<std::size_t>(SFX_Manager::AudioClip::MOVING_ROCK)] = {"moving_rock",
                                                                                          1.0f};
        sfx->GetAudioSource()->ClearPlayLog();
    }
    // The event is static and outlives the fixture; a handler left behind would write to a counter
    // that no longer exists.
    void TearDown() override { MapAnimationsMgr::OnMasterSequenceFinished.Remove(token); }

    // Build neither sets MapLayoutId nor calls Init. Both are done here, and the crystal then
    // stands at its starting place, (-135, 155) on map 12.
    void Bind(int mapID) {
        host.Build(mapID);
        host.page->MapId = mapID;
        host.page->MapLayoutId = mapID == 12 ? 12 : 13;
        host.page->Init();
    }
    engine::Vector2 Crystal() const {
        return host.DecorationRect(AnimObject::IceCrystal)->AnchoredPosition();
    }
    static const std::vector<std::int64_t>& Vibrations() {
        return platform::AndroidBridge::VibrationsForTest();
    }
    std::size_t Rumbles() const {
        std::size_t n = 0;
        for (const auto& play : SFX_Manager::Instance()->GetAudioSource()->PlayLog())
            n += play.clip == "moving_rock" ? 1 : 0;
        return n;
    }
};

TEST_F(MasterSequence, ClosingTheRankPanelAtTheMasterRankOnMapTwelvePlaysItOnce) {
    UserMgr::SetMaxLevelUnlocked(401);  // 400 completed: the master rank.
    Bind(12);
    ASSERT_EQ(Crystal(), engine::Vector2(-135, 155));
    RankPanel::OnPanelClosed.Raise();
    EXPECT_TRUE(MapAnimationsMgr::HasPlayedMasterSequence());
    platform::PreferenceBackend::ResetForTest();  // Stored at once, not only in memory.
    EXPECT_TRUE(MapAnimationsMgr::HasPlayedMasterSequence());

    // The checks stand on both sides of two moments, the start at 1.5 s and the arrival at 3.5 s:
    // the steps add up to 1.4, 1.6, 3.3 and 3.6 s.
    app.StepSeconds(1.4);
    EXPECT_TRUE(Vibrations().empty());
    EXPECT_EQ(Rumbles(), 0u);
    EXPECT_EQ(Crystal(), engine::Vector2(-135, 155));
    app.StepSeconds(0.2);  // The crystal starts moving after 1.5 s.
    EXPECT_EQ(Vibrations(), std::vector<std::int64_t>{2000});
    EXPECT_EQ(Rumbles(), 1u);
    app.StepSeconds(1.7);
    EXPECT_EQ(finished, 0);
    app.StepSeconds(0.3);  // Arrived 2 s after it started.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Crystal(), engine::Vector2(12, 122));

    RankPanel::OnPanelClosed.Raise();  // Once only.
    // Longer than the 3.5 s of a whole run, so a second one would have been counted by now.
    app.StepSeconds(4.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Vibrations().size(), 1u);
}

TEST_F(MasterSequence, NothingOnAnotherMapAtAnotherRankOrWithTheFlagStored) {
    const struct {
        const char* name;
        int mapID;
        int unlocked;
        bool flagStored;
    } cases[] = {
        {"map 13", 13, 401, false},
        {"expert rank", 12, 300, false},
        {"grandmaster rank", 12, 701, false},
        {"flag stored", 12, 401, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Headless caseApp;
        map_test::MapHost caseHost;
        // Clears whatever flag may be stored so far, so that the case starts from its own
        // flagStored.
        TavrinPrefs::DeleteKey(MapAnimationsMgr::SP_MASTER_SEQUENCE_PLAYED);
        if (c.flagStored)
            MapAnimationsMgr::SetPlayedMasterSequence();
        TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, c.unlocked, true);
        caseHost.Build(c.mapID);
        caseHost.page->MapId = c.mapID;
        caseHost.page->MapLayoutId = c.mapID == 12 ? 12 : 13;
        caseHost.page->Init();
        // Read after Init, so the comparison needs no fixed position per map or flag.
        const engine::Vector2 before = caseHost.DecorationRect(AnimObject::IceCrystal)->AnchoredPosition();
        RankPanel::OnPanelClosed.Raise();
        caseApp.StepSeconds(4.0);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(MapAnimationsMgr::HasPlayedMasterSequence(), c.flagStored);
        EXPECT_EQ(caseHost.DecorationRect(AnimObject::IceCrystal)->AnchoredPosition(), before);
        EXPECT_TRUE(Vibrations().empty());
    }
}

TEST_F(MasterSequence, DisabledPageDoesNotListen) {
    UserMgr::SetMaxLevelUnlocked(401);
    Bind(12);
    host.page->SetEnabled(false);
    RankPanel::OnPanelClosed.Raise();
    // The flag is stored during the event itself, so it tells without any time being stepped.
    EXPECT_FALSE(MapAnimationsMgr::HasPlayedMasterSequence());
}

TEST_F(MasterSequence, PlayerResetClearsTheFlag) {
    MapAnimationsMgr::SetPlayedMasterSequence();
    UserMgr::ResetPlayer();
    EXPECT_FALSE(MapAnimationsMgr::HasPlayedMasterSequence());
    platform::PreferenceBackend::ResetForTest();  // The reset's save took it off the disk too.
    EXPECT_FALSE(MapAnimationsMgr::HasPlayedMasterSequence());
}

struct SmokeFx : ::testing::Test {
    engine::Headless app;

    // Built inactive so that fxRoots is filled before the component is enabled. What is shown and
    // hidden is a child object, so the component's own object stays active and goes on reacting
    // while the effect is hidden.
    MapSmokeFx* Effect(const std::string& name, engine::Object* parent = nullptr) {
        engine::UiNode node(parent, name);
        node.Active(false);
        engine::Object* fx = node.Child("Fx").Size(100, 100).Get();
        auto* smoke = node.Add<MapSmokeFx>();
        smoke->fxRoots = {fx};
        node.Active(true);
        return smoke;
    }
    static bool Showing(MapSmokeFx* fx) { return fx->fxRoots[0]->ActiveSelf(); }
};

TEST_F(SmokeFx, PanelOpenedAndClosedWithTwoEffectsLeavesThemShowing) {
    MapSmokeFx* a = Effect("SmokeA");
    MapSmokeFx* b = Effect("SmokeB");
    engine::Object* panel = engine::Object::Create("Panel");
    panel->SetActive(false);
    panel->AddComponent<HideMapFxWhileOpen>();
    panel->SetActive(true);
    EXPECT_EQ(MapSmokeFx::blockers, 1);
    EXPECT_FALSE(Showing(a));
    EXPECT_FALSE(Showing(b));
    // A page bound while the panel is open stays hidden, and leaving it does not move the count.
    MapSmokeFx* c = Effect("SmokeC");
    EXPECT_FALSE(Showing(c));
    c->SetEnabled(false);
    panel->SetActive(false);
    EXPECT_EQ(MapSmokeFx::blockers, 0);
    EXPECT_TRUE(Showing(a));
    EXPECT_TRUE(Showing(b));
    // More closings than openings never go below 0.
    UiOverlayEvents::NotifyPanelClosed();
    EXPECT_EQ(MapSmokeFx::blockers, 0);
    UiOverlayEvents::NotifyPanelOpened();
    // Had the extra closing taken the count to -1, the opening would have brought it just to 0 and
    // the smoke would still show.
    EXPECT_FALSE(Showing(a));
    UiOverlayEvents::NotifyPanelClosed();
    EXPECT_TRUE(Showing(a));
}

TEST_F(SmokeFx, MonthMapSmokeHidesLevelWithOrAboveTheStatusBar) {
    engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Canvas");
    engine::UiNode bar = canvas.Child("StatusBar");
    bar.Anchor({0.5f, 1.0f}).Pivot({0.5f, 1.0f}).Size(1080, 120);
    engine::UiNode month = canvas.Child("MonthMap");
    month.Stretch().Add<MapDCController>();
    MapSmokeFx* smoke = Effect("Smoke", month.Get());
    EXPECT_TRUE(smoke->IsDailyChallengeSmoke());
    engine::RectTransform* fx = smoke->fxRoots[0]->GetComponent<engine::RectTransform>();
    // Corner 0 is the lower left one. Smoke placed 10 below this edge shows, and smoke exactly on
    // it is hidden: the comparison includes equality.
    const float barBottom = bar.Rect()->GetWorldCorners()[0].y;
    fx->SetPosition({500.0f, barBottom - 10.0f});
    // The bar is compared during the frame, so a moved effect needs a step before it changes.
    app.Step();
    EXPECT_TRUE(Showing(smoke));
    fx->SetPosition({500.0f, barBottom});
    app.Step();
    EXPECT_FALSE(Showing(smoke));
    // An inactive bar covers nothing, so the effect comes back at the same position.
    bar.Get()->SetActive(false);
    app.Step();
    EXPECT_TRUE(Showing(smoke));
    // Smoke outside a month map never asks the bar.
    MapSmokeFx* plain = Effect("Plain");
    EXPECT_FALSE(plain->IsDailyChallengeSmoke());
    EXPECT_FALSE(plain->ShouldHideByStatusBar(plain->fxRoots[0]->GetComponent<engine::RectTransform>()));
}

}  // namespace
