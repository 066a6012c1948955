// The sectioned build of the level map drawn headless: opened from the menu's play button with some
// progress, the level to play is on screen with its halo, the passed levels carry their stars, and after
// a swap at the top the new section's buttons are drawn with their numbers.
#include <gtest/gtest.h>

#include <string>

#include "core/GameModeMgr.h"
#include "core/SceneMgr.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "map/MapController.h"
#include "map/MapMgr.h"
#include "platform/LinkOpener.h"
#include "platform/Settings.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/map/MapPagesHost.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::SceneManager;
using engine::UiDriver;

// The limit for each wait, in frames, so a state that never comes fails the test instead of
// hanging it.
constexpr int kMaxFrames = 1200;
// Sections hang below this node under their numbers, as in "/2/Biome/Level5".
constexpr const char* kContent = "Canvas/ScrollView/Viewport/Content";

std::string ActiveScene() {
    return SceneManager::GetActiveScene().Name();
}

// The members are built in the order written and destroyed in reverse, so the puzzle store is
// there before the app and outlives it.
struct SectionedMapScreen : ::testing::Test {
    pexla_test::OnePuzzleStore store;
    engine::Headless app;
    pexla_test::Shot shot;

    void SetUp() override {
        platform::LinkOpener::ResetForTest();
        engine::ArtCatalog::Load(PEXLA_ART_DIR);
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
        // Set here because OpenMap starts the app: the choice of build is in place before any
        // scene runs.
        platform::Settings::SetForTest("levelMapBuild", "sectioned");
        platform::Settings::SetForTest("probeUrl",
                                       "http://127.0.0.1:9/");  // Offline: packaged pictures only.
    }

    // Goes the player's way from the terms gate through the menu to the map. Progress has to be
    // stored before the call. It ends with a fresh paint, so a test can save the shot at once.
    void OpenMap() {
        app.Start();
        ASSERT_TRUE(app.StepUntil([] { return UiDriver::IsShown("Canvas/TermsGatePanel"); }, kMaxFrames));
        ASSERT_TRUE(UiDriver::Press("Canvas/TermsGatePanel/Panel/AcceptButton")) << UiDriver::LastFailure();
        // The scene's name alone is not enough: the menu's script must have started and the scene
        // loader be idle before the play button is pressed.
        ASSERT_TRUE(app.StepUntil(
            [] {
                const MainScene* menu = engine::FindObjectOfType<MainScene>();
                return ActiveScene() == "MAIN_MENU" && menu != nullptr && menu->HasStarted() &&
                       !SceneMgr::Instance()->IsLoading();
            },
            kMaxFrames));
        ASSERT_TRUE(UiDriver::Press("Canvas/PlayButton")) << UiDriver::LastFailure();
        ASSERT_TRUE(app.StepUntil(
            [] { return ActiveScene() == "MAP_LEVELS" && !SceneMgr::Instance()->IsLoading(); }, kMaxFrames));
        app.StepSeconds(1.0);
        // The rank panel may or may not open over the map. It is closed if present, with 60 frames
        // to go away, so that it does not cover the shot.
        if (UiDriver::IsShown("Dialogs/RankPanel")) {
            ASSERT_TRUE(UiDriver::Press("Dialogs/RankPanel/Dialog/CloseButton")) << UiDriver::LastFailure();
            app.Step(60);
        }
        shot.Paint();
    }
    static engine::Rect WorldOf(const engine::Object* o) {
        return o->GetComponent<engine::RectTransform>()->WorldRect();
    }
};

TEST_F(SectionedMapScreen, TheLevelToPlayIsOnScreenWithItsHaloAndThePassedOnesWithStars) {
    // One character per passed level: 40 of them make the next level 41.
    map_test::StoreProgress(std::string(40, '3'));  // Level 41 to play, in section 2.
    OpenMap();
    shot.Save("sectioned_map");
    LevelButton* active = MapController::Instance()->ActiveButton();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->numberText->GetText(), "41");
    // The whole screen in pixels. Only the button's centre has to lie in it, so a button cut by an
    // edge still passes.
    const engine::Rect screen{0, 0, 540, 960};
    EXPECT_TRUE(screen.Contains(WorldOf(active->GetObject()).Center()));
    EXPECT_TRUE(active->GetObject()->FindChild("Halo")->ActiveInHierarchy());
    // Level names count within their section, not over the whole map: "/5/Biome/Level1" in the
    // next test carries the number 141.
    const engine::Object* passed = engine::Object::Find(std::string(kContent) + "/2/Biome/Level5", true);
    ASSERT_NE(passed, nullptr);
    EXPECT_TRUE(passed->FindChild("Stars")->ActiveInHierarchy());
}

TEST_F(SectionedMapScreen, ASectionSwappedInAtTheTopIsDrawnWithItsNumbers) {
    map_test::StoreProgress(std::string(40, '3'));
    OpenMap();
    auto* scroll = UiDriver::Find<engine::ScrollRect>("Canvas/ScrollView");
    ASSERT_NE(scroll, nullptr);
    // A position of 1 is the top of the content, so 0.99 is close enough to bring in the next
    // section.
    scroll->SetVerticalNormalizedPosition(0.99f);
    // The swap must be over before the lookup below, as it is what brings section 5 in.
    ASSERT_TRUE(
        app.StepUntil([] { return !UiDriver::Find<MapMgr>("Canvas/ScrollView")->IsChangingMaps(); }, 20));
    // Up to the new section's first level.
    const engine::Object* first = engine::Object::Find(std::string(kContent) + "/5/Biome/Level1", true);
    ASSERT_NE(first, nullptr);
    // The position is a share of the content's height, so it is set anew once the swap has changed
    // what the content holds.
    scroll->SetVerticalNormalizedPosition(0.9f);
    app.Step(2);
    shot.Paint();
    shot.Save("sectioned_map_swapped");
    EXPECT_EQ(first->FindChild("Button/Number")->GetComponent<engine::Text>()->GetText(), "141");
}

}  // namespace
