// The first picture of a scene shows the scene as built: the window draws only frames the engine calls
// drawable, and the first such frame after the splash hands over to the menu, and after the menu hands
// over to the board (fresh, and again once the board's size is known), looks as the scene settles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "engine/Application.h"
#include "engine/Headless.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/UiDriver.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using pexla_test::Rgba;

struct FirstPicture : ::testing::Test {
    pexla_test::OnePuzzleStore store;
    engine::Headless app;
    pexla_test::Shot shot;

    std::vector<Rgba> Grab() const {
        std::vector<Rgba> pixels;
        for (int y = 0; y < 960; y += 4)
            for (int x = 0; x < 540; x += 4)
                pixels.push_back(shot.AtPixel(x, y));
        return pixels;
    }
    static double Changed(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            n += a[i].Near(b[i].r, b[i].g, b[i].b, 16) ? 0 : 1;
        return static_cast<double>(n) / static_cast<double>(a.size());
    }
    // Steps until `scene` is active, then paints the frames the window would draw: the first one and the
    // fourth one after it, which must look alike.
    void ExpectFirstPictureSettled(const std::string& scene, const std::string& name) {
        std::vector<Rgba> first;
        int drawn = 0;
        for (int f = 0; f < 1200 && drawn < 4; ++f) {
            app.Step(1);
            if (engine::SceneManager::GetActiveScene().Name() != scene ||
                !engine::Application::IsFrameDrawable())
                continue;
            shot.Paint();
            if (drawn++ == 0) {
                first = Grab();
                shot.Save("first_picture_" + name);
            }
        }
        ASSERT_EQ(drawn, 4) << name;
        EXPECT_LT(Changed(first, Grab()), 0.01) << name;
    }
};

TEST_F(FirstPicture, EachSceneIsFirstDrawnAsBuilt) {
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
    app.Start();
    ASSERT_TRUE(app.StepUntil([] { return engine::UiDriver::IsShown("Canvas/TermsGatePanel"); }, 1200));
    app.Step(30);
    ASSERT_TRUE(engine::UiDriver::Press("Canvas/TermsGatePanel/Panel/AcceptButton"));
    ASSERT_NO_FATAL_FAILURE(ExpectFirstPictureSettled("MAIN_MENU", "menu"));
    app.Step(60);

    for (const char* pass : {"board", "board_again"}) {
        ASSERT_TRUE(
            LevelData::EnsureLevelData(GameModeMgr::Mode::MAP, DifficultyMgr::Difficulty::NORMAL, 120));
        GameData::Instance().SetData(GameModeMgr::Mode::MAP, DifficultyMgr::Difficulty::NORMAL, 120);
        engine::SceneManager::LoadSceneAsync(static_cast<int>(MyScenes::GAMEPLAY));
        ASSERT_NO_FATAL_FAILURE(ExpectFirstPictureSettled("GAMEPLAY", pass));
        engine::SceneManager::LoadSceneAsync(static_cast<int>(MyScenes::MAIN_MENU));
        ASSERT_NO_FATAL_FAILURE(ExpectFirstPictureSettled("MAIN_MENU", std::string("menu_after_") + pass));
    }
}

TEST_F(FirstPicture, AHoldNeverFreezesTheWindow) {
    int held = 0;
    engine::Application::HoldPicture(this);
    for (int f = 0; f < engine::Application::kMaxHeldFrames + 5; ++f) {
        app.Step(1);
        held += engine::Application::IsFrameDrawable() ? 0 : 1;
    }
    EXPECT_EQ(held, engine::Application::kMaxHeldFrames);
    engine::Application::ReleasePicture(this);
    app.Step(1);
    EXPECT_TRUE(engine::Application::IsFrameDrawable());
}

}  // namespace
