// The board screen drawn as a player sees it, headless: the 81 cells over the board's panel, a given in
// its read-only tint, the selected cell in the selection colour with its row highlighted, and a wrong
// digit's cell in white with its digit in red.
#include <gtest/gtest.h>

#include "board/Game_Events.h"
#include "board/GridThemeMgr.h"
#include "board/Grid_Layout.h"
#include "board/InputModeMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using pexla_test::Rgba;

constexpr const char* kGridPath = "Canvas/SafeArea/BoardArea/Square/Grid";

Rgba Expected(engine::Color c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f), 255};
}

// The reference-layout point at the centre of a cell, a little off the digit.
engine::Vector2 CellPoint(const Grid_Layout& grid, int index) {
    const engine::Rect r = grid.Cell(index)->GetComponent<engine::RectTransform>()->WorldRect();
    const float toReference = 1080.0f / static_cast<float>(engine::Screen::Width());
    return {(r.x + r.width * 0.12f) * toReference, (r.y + r.height * 0.12f) * toReference};
}

TEST(BoardScreen, CellsGivensSelectionAndAWrongDigitAreDrawn) {
    pexla_test::OnePuzzleStore store;
    engine::Headless app;
    pexla_test::Shot shot;
    InputModeMgr::ResetForTest();
    ASSERT_TRUE(LevelData::EnsureLevelData(Mode::MAP, Difficulty::NORMAL, 120));
    GameData::Instance().SetData(Mode::MAP, Difficulty::NORMAL, 120);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::GAMEPLAY));
    Grid_Layout* grid = nullptr;
    ASSERT_TRUE(app.StepUntil(
        [&] {
            grid = engine::UiDriver::Find<Grid_Layout>(kGridPath);
            return grid != nullptr && grid->IsGridInited();
        },
        60));
    app.Step(1);

    const auto& initial = *GameData::Instance().boardData.initial;
    const auto& solved = *GameData::Instance().boardData.solved;
    int given = -1;
    int empty = -1;
    for (int i = 80; i >= 0; --i) {  // The first given and the first empty cell.
        if (initial[static_cast<std::size_t>(i)] != 0)
            given = i;
        else
            empty = i;
    }
    ASSERT_GE(given, 0);
    ASSERT_GE(empty, 0);
    shot.Paint();
    const engine::Vector2 g = CellPoint(*grid, given);
    EXPECT_TRUE(shot.At(g.x, g.y).Near(Expected(GridThemeMgr::gridBackgroundColorReadOnly).r,
                                       Expected(GridThemeMgr::gridBackgroundColorReadOnly).g,
                                       Expected(GridThemeMgr::gridBackgroundColorReadOnly).b));

    ASSERT_TRUE(engine::UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(empty)));
    shot.Paint();
    const Rgba selected = Expected(GridThemeMgr::gridBackgroundColorSelected);
    const engine::Vector2 s = CellPoint(*grid, empty);
    EXPECT_TRUE(shot.At(s.x, s.y).Near(selected.r, selected.g, selected.b));
    const int neighbour = empty % 9 == 8 ? empty - 1 : empty + 1;
    if (initial[static_cast<std::size_t>(neighbour)] == 0) {
        const Rgba highlighted = Expected(GridThemeMgr::gridBackgroundColorHighlighted);
        const engine::Vector2 n = CellPoint(*grid, neighbour);
        EXPECT_TRUE(shot.At(n.x, n.y).Near(highlighted.r, highlighted.g, highlighted.b));
    }

    const int wrong = solved[static_cast<std::size_t>(empty)] % 9 + 1;
    Game_Events::Update_Cell_Number_Method(wrong);
    // The focus moves to a given showing another digit, so the wrong cell is neither selected nor
    // highlighted.
    int other = -1;
    for (int i = 0; i < 81 && other < 0; ++i) {
        if (initial[static_cast<std::size_t>(i)] != 0 && initial[static_cast<std::size_t>(i)] != wrong)
            other = i;
    }
    ASSERT_TRUE(engine::UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(other)));
    shot.Paint();
    EXPECT_TRUE(shot.At(s.x, s.y).Near(255, 255, 255));
    const engine::Rect r = grid->Cell(empty)->GetComponent<engine::RectTransform>()->WorldRect();
    const float k = 1080.0f / static_cast<float>(engine::Screen::Width());
    const int red = shot.Count(r.x * k, r.y * k, (r.x + r.width) * k, (r.y + r.height) * k,
                               [](const Rgba& p) { return p.Near(255, 0, 0, 60); });
    EXPECT_GT(red, 0);  // The digit, in red.
    shot.Save("board_screen");
}

}  // namespace
