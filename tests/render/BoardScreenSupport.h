// Render test support for the board screen: the GAMEPLAY scene opened on one level of a one-puzzle store,
// drawn with the game's art, its grid found once the board stands.
#pragma once

#include <gtest/gtest.h>

#include "board/Grid_Layout.h"
#include "board/InputModeMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/UiDriver.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/render/RenderSupport.h"

namespace pexla_test {

inline constexpr const char* kGridPath = "Canvas/SafeArea/BoardArea/Square/Grid";

struct BoardScreenFixture : ::testing::Test {
    OnePuzzleStore store;
    engine::Headless app;
    Shot shot;
    Grid_Layout* grid = nullptr;

    // Call through ASSERT_NO_FATAL_FAILURE: a board that does not stand ends the test.
    void OpenBoard(GameModeMgr::Mode mode, DifficultyMgr::Difficulty difficulty, int levelId) {
        engine::ArtCatalog::Load(PEXLA_ART_DIR);  // Drawn as a player sees it, icons and all.
        InputModeMgr::ResetForTest();
        ASSERT_TRUE(LevelData::EnsureLevelData(mode, difficulty, levelId));
        GameData::Instance().SetData(mode, difficulty, levelId);
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::GAMEPLAY));
        ASSERT_TRUE(app.StepUntil(
            [&] {
                grid = engine::UiDriver::Find<Grid_Layout>(kGridPath);
                return grid != nullptr && grid->IsGridInited();
            },
            60));
        app.Step(1);
    }
};

}  // namespace pexla_test
