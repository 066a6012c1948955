// The board in windows of three shapes, drawn as the window draws it: the phone's portrait frame fitted
// whole inside the window and centred, the bars beside it continuing the screen's background, every cell
// and key inside the window, and a click at a window point reaching the cell drawn there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/Grid_Layout.h"
#include "board/ThemeMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "engine/Headless.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/WindowFrame.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/render/BoardScreenSupport.h"
#include "tests/render/RenderSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
using engine::WindowFrame;
using pexla_test::kGridPath;
using pexla_test::Rgba;

TEST(WindowFrame, TheReferenceShapeFitsWholeCentredInAnyWindow) {
    struct Case {
        int w, h;
        WindowFrame::Rect frame;
    };
    for (const Case& c : {Case{540, 960, {0, 0, 540, 960}}, Case{720, 1000, {78, 0, 563, 1000}},
                          Case{1000, 800, {275, 0, 450, 800}}, Case{540, 1200, {0, 120, 540, 960}},
                          Case{0, 0, {0, 0, 1, 1}}}) {
        EXPECT_EQ(WindowFrame::Fit(c.w, c.h), c.frame) << c.w << "x" << c.h;
    }
    float x = 0, y = 0;
    WindowFrame::ToScreen({275, 0, 450, 800}, 275.0f, 0.0f, &x, &y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 800.0f);  // The frame's top left is the screen's top left.
    WindowFrame::ToScreen({0, 120, 540, 960}, 10.0f, 1079.0f, &x, &y);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
}

struct WindowShapes : ::testing::Test {
    pexla_test::OnePuzzleStore store;
    engine::Headless app;
    std::unique_ptr<pexla_test::Shot> shot;
    Grid_Layout* grid = nullptr;

    void Window(int w, int h) {
        shot.reset();
        shot = std::make_unique<pexla_test::Shot>(w, h);
    }
    void OpenBoard() {
        engine::ArtCatalog::Load(PEXLA_ART_DIR);
        ASSERT_TRUE(LevelData::EnsureLevelData(Mode::MAP, Difficulty::NORMAL, 120));
        GameData::Instance().SetData(Mode::MAP, Difficulty::NORMAL, 120);
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::GAMEPLAY));
        ASSERT_TRUE(app.StepUntil(
            [&] {
                grid = engine::UiDriver::Find<Grid_Layout>(kGridPath);
                return grid != nullptr && grid->IsGridInited();
            },
            60));
        app.Step(1);
    }
    static bool Inside(const engine::Rect& r, const WindowFrame::Rect& f) {
        return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= static_cast<float>(f.width) + 0.5f &&
               r.y + r.height <= static_cast<float>(f.height) + 0.5f;
    }
};

TEST_F(WindowShapes, TheBoardKeepsThePortraitFrameAndClicksReachWhatIsDrawnThere) {
    struct Shape {
        int w, h;
        const char* name;
    };
    bool opened = false;
    int cell = 0;
    for (const Shape& s : {Shape{540, 960, "window_540x960"}, Shape{720, 1000, "window_720x1000"},
                           Shape{1000, 800, "window_1000x800"}}) {
        Window(s.w, s.h);
        if (!opened) {
            ASSERT_NO_FATAL_FAILURE(OpenBoard());
            opened = true;
        }
        app.Step(2);  // A resize is laid out on the next frame.
        shot->Paint();
        shot->Save(s.name);
        const WindowFrame::Rect f = shot->Frame();
        EXPECT_EQ(f, WindowFrame::Fit(s.w, s.h)) << s.name;
        EXPECT_EQ(engine::Screen::Width(), f.width) << s.name;

        // Every cell and every key lies inside the frame, so inside the window.
        for (int i = 0; i < 81; ++i) {
            ASSERT_TRUE(Inside(grid->Cell(i)->GetComponent<engine::RectTransform>()->WorldRect(), f))
                << s.name << " cell " << i;
        }
        for (int k = 1; k <= 9; ++k) {
            const std::string key = "Canvas/SafeArea/Keypad_CLASSIC/Key" + std::to_string(k);
            EXPECT_TRUE(Inside(engine::UiDriver::Find<engine::RectTransform>(key)->WorldRect(), f))
                << s.name << " " << key;
        }

        // The bars continue the screen's edge: the window's outermost pixels match the frame's, and are not
        // the clear colour.
        if (f.x > 0) {
            for (int y : {f.height / 10, f.height / 2, f.height * 9 / 10}) {
                const Rgba edge = shot->AtPixel(f.x, y);
                const Rgba bar = shot->AtPixel(0, y);
                EXPECT_TRUE(bar.Near(edge.r, edge.g, edge.b, 2)) << s.name << " y " << y;
                EXPECT_TRUE(shot->AtPixel(s.w - 1, y)
                                .Near(shot->AtPixel(f.x + f.width - 1, y).r,
                                      shot->AtPixel(f.x + f.width - 1, y).g,
                                      shot->AtPixel(f.x + f.width - 1, y).b, 2))
                    << s.name << " y " << y;
                EXPECT_FALSE(bar.IsBlack()) << s.name << " y " << y;
            }
        }

        // A click at the window point where an empty cell is drawn selects that cell, and it is drawn
        // selected there.
        while (grid->Cell(cell)->Get_Cell_Number() != 0)
            ++cell;
        const engine::Rect r = grid->Cell(cell)->GetComponent<engine::RectTransform>()->WorldRect();
        const int wx = f.x + static_cast<int>(r.x + r.width * 0.15f);
        const int wy = f.y + f.height - 1 - static_cast<int>(r.y + r.height * 0.15f);
        float sx = 0, sy = 0;
        WindowFrame::ToScreen(f, static_cast<float>(wx) + 0.5f, static_cast<float>(wy) + 0.5f, &sx, &sy);
        engine::Input::PressPointer(sx, sy);
        app.Step(2);
        EXPECT_TRUE(grid->Cell(cell)->IsSelected()) << s.name;
        shot->Paint();
        const engine::Color selected = ThemeMgr::activeTheme.gridBackgroundColorSelected;
        EXPECT_TRUE(shot->AtPixel(wx, wy).Near(selected, 30)) << s.name;
        ++cell;
    }
    shot.reset();
}

}  // namespace
