// The level map as a newcomer first sees it, drawn headless: the menu's play button (the map is a
// newcomer's way of play) opens the map at the bottom page, where level 1 is the level to play, the levels
// after it are locked, and numbers, stars and locks can be read.
#include <gtest/gtest.h>

#include <string>

#include "core/GameModeMgr.h"
#include "core/MyScenes.h"
#include "core/SceneMgr.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "map/PooledViewMap.h"
#include "online/WebImageHelper.h"
#include "platform/LinkOpener.h"
#include "progress/UserMgr.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::SceneManager;
using engine::UiDriver;
using pexla_test::Rgba;

constexpr int kMaxFrames = 1200;

std::string ActiveScene() {
    return SceneManager::GetActiveScene().Name();
}

struct MapScreen : ::testing::Test {
    // Through the terms gate and the menu's play button to the settled map.
    void OpenMap() {
        app.Start();
        ASSERT_TRUE(app.StepUntil([] { return UiDriver::IsShown("Canvas/TermsGatePanel"); }, kMaxFrames));
        ASSERT_TRUE(UiDriver::Press("Canvas/TermsGatePanel/Panel/AcceptButton")) << UiDriver::LastFailure();
        ASSERT_TRUE(app.StepUntil(
            [] {
                const MainScene* menu = engine::FindObjectOfType<MainScene>();
                return ActiveScene() == "MAIN_MENU" && menu != nullptr && menu->HasStarted() &&
                       !SceneMgr::Instance()->IsLoading();
            },
            kMaxFrames));
        ASSERT_EQ(GameModeMgr::GetPlayButtonMode(), GameModeMgr::Mode::MAP);
        ASSERT_TRUE(UiDriver::Press("Canvas/PlayButton")) << UiDriver::LastFailure();
        ASSERT_TRUE(app.StepUntil(
            [] { return ActiveScene() == "MAP_LEVELS" && !SceneMgr::Instance()->IsLoading(); }, kMaxFrames));
        app.Step(30);
        shot.Paint();
    }

    pexla_test::OnePuzzleStore store;
    engine::Headless app;
    pexla_test::Shot shot;

    void SetUp() override {
        platform::LinkOpener::ResetForTest();
        engine::ArtCatalog::Load(PEXLA_ART_DIR);
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    }

    // The page view of the map, found among the list's views.
    engine::Object* Page(int mapIndex) {
        for (PooledViewMap* page : engine::FindObjectsOfType<PooledViewMap>()) {
            if (page->Data().mapIndex == mapIndex && page->GetObject()->ActiveInHierarchy())
                return page->GetObject();
        }
        return nullptr;
    }
    engine::Rect WorldOf(engine::Object* o) { return o->GetComponent<engine::RectTransform>()->WorldRect(); }
    // Pixels of the colour inside the rectangle (screen pixels of the 540 x 960 shot).
    int CountNear(engine::Rect r, engine::Color c, int tolerance) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (shot.AtPixel(x, 959 - y).Near(c, tolerance))
                    ++n;
            }
        }
        return n;
    }
};

TEST_F(MapScreen, ANewcomerLandsOnTheFirstPageWithLevelOneToPlay) {
    OpenMap();
    shot.Save("map_newcomer");

    engine::Object* page = Page(1);
    ASSERT_NE(page, nullptr);
    engine::Object* first = page->FindChild("Biome/Level1");
    engine::Object* second = page->FindChild("Biome/Level2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const engine::Rect one = WorldOf(first);
    const engine::Rect screen{0, 0, 540, 960};
    ASSERT_TRUE(screen.Contains(one.Center())) << one.x << "," << one.y;
    // The number is drawn in its ink on the button, and the next level carries a lock.
    auto* number = first->FindChild("Button/Number")->GetComponent<engine::Text>();
    EXPECT_EQ(number->GetText(), "1");
    EXPECT_GT(CountNear(one, number->EffectiveColor(), 40), 20);
    EXPECT_TRUE(second->FindChild("Lock")->ActiveInHierarchy());
    EXPECT_FALSE(first->FindChild("Lock")->ActiveInHierarchy());
}

TEST_F(MapScreen, APlayerWithProgressSeesStarsUnderThePassedLevels) {
    UserData::SaveData("3" + std::string(20, '3') + "2121", UserData::RowData::GAME_PROGRESS, true);
    UserMgr::SetMaxLevelUnlocked(25);
    OpenMap();
    // The rank reached opens its dialog over the map first.
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/RankPanel"));
    ASSERT_TRUE(UiDriver::Press("Dialogs/RankPanel/Dialog/CloseButton")) << UiDriver::LastFailure();
    app.Step(60);
    ASSERT_FALSE(UiDriver::IsShown("Dialogs/RankPanel"));
    shot.Paint();
    shot.Save("map_progress");
    engine::Object* page = Page(1);
    ASSERT_NE(page, nullptr);
    // The page's packaged picture is shown under the buttons.
    auto* picture = page->FindChild("Background")->GetComponent<WebImageHelper>();
    EXPECT_EQ(picture->GetStatus(), WebImageHelper::Status::LOADED);
    engine::Object* stars = page->FindChild("Biome/Level22/Stars");
    ASSERT_TRUE(stars->ActiveInHierarchy());
    // The filled stars' gold shows under the button.
    EXPECT_GT(CountNear(WorldOf(stars), engine::Color{0.99f, 0.77f, 0.10f}, 40), 30);
    EXPECT_TRUE(page->FindChild("Biome/Level25/Halo")->ActiveInHierarchy());
}

}  // namespace
