// The tutorial screen drawn as a player sees it, headless: the first Basics step with its selected cell,
// the animation's marks over the centre block and the dimmed blocks around it; then the notes step of
// Techniques.
#include <gtest/gtest.h>

#include "core/MyScenes.h"
#include "core/SceneMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "shell/TutorialRuntime.h"
#include "shell/TutorialSceneMgr.h"
#include "tests/render/RenderSupport.h"

namespace {

using pexla_test::Rgba;

Rgba Expected(engine::Color c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f), 255};
}

// The reference-layout point near a cell's corner, off its digit.
engine::Vector2 CellPoint(const TutorialSceneMgr& mgr, int index) {
    // WorldRect is in screen pixels while Shot::At is given reference points, so the point is
    // scaled by 1080 / screen width. On a 540 wide screen the factor is 2: a cell at x 200, 100
    // wide, is sampled at (200 + 12) * 2 = 424. The same factor serves y, which holds while the
    // screen keeps the reference proportions.
    const engine::Rect r = mgr.BoardView()->Cell(index)->GetComponent<engine::RectTransform>()->WorldRect();
    const float toReference = 1080.0f / static_cast<float>(engine::Screen::Width());
    return {(r.x + r.width * 0.12f) * toReference, (r.y + r.height * 0.12f) * toReference};
}

bool Shows(const pexla_test::Shot& shot, const TutorialSceneMgr& mgr, int cell, engine::Color colour) {
    const Rgba want = Expected(colour);
    const engine::Vector2 p = CellPoint(mgr, cell);
    return shot.At(p.x, p.y).Near(want.r, want.g, want.b, 10);
}

// Waits at most 600 steps for a tutorial manager that is set up with no scene load in progress,
// and returns null on a timeout, so callers assert on the result before using it.
TutorialSceneMgr* Reach(engine::Headless& app) {
    const bool ok = app.StepUntil(
        [] {
            const auto* mgr = engine::FindObjectOfType<TutorialSceneMgr>();
            return mgr != nullptr && mgr->IsSetUp() && SceneMgr::Instance() != nullptr &&
                   !SceneMgr::Instance()->IsLoading();
        },
        600);
    return ok ? engine::FindObjectOfType<TutorialSceneMgr>() : nullptr;
}

TEST(TutorialScreen, StepsAreDrawnWithTheirSelectionMarksDimmedBlocksAndNotes) {
    engine::Headless app;
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::TUTORIAL));
    TutorialSceneMgr* mgr = Reach(app);
    ASSERT_NE(mgr, nullptr);
    app.StepSeconds(2.5);  // The first step's animation has played.
    shot.Paint();
    shot.Save("tutorial_basics_step1");
    using V = TutorialCellView;
    EXPECT_TRUE(Shows(shot, *mgr, 40, V::TutorialSelectedColor));
    EXPECT_TRUE(Shows(shot, *mgr, 30, V::TutorialAnimationColor));
    EXPECT_TRUE(Shows(shot, *mgr, 0, V::DimmedCellColor));

    TutorialRuntime::OpenTechniques();
    // The old address is kept for comparison and not dereferenced. Calling Reach straight away
    // could return the Basics manager, which is already set up. The wait also ends if no manager
    // exists for a moment between scenes, and Reach then waits for the new one.
    const TutorialSceneMgr* basics = mgr;
    ASSERT_TRUE(
        app.StepUntil([basics] { return engine::FindObjectOfType<TutorialSceneMgr>() != basics; }, 600));
    mgr = Reach(app);
    ASSERT_NE(mgr, nullptr);
    for (const char* digit : {"5", "5", "3"})
        ASSERT_TRUE(engine::UiDriver::Press(std::string("Canvas/SafeArea/Keypad/Key") + digit))
            << engine::UiDriver::LastFailure();
    app.Step(30);
    shot.Paint();
    shot.Save("tutorial_techniques_notes");
    EXPECT_TRUE(Shows(shot, *mgr, 9, V::TutorialSelectedColor));
    EXPECT_TRUE(Shows(shot, *mgr, 6, V::GivenCellColor));
}

}  // namespace
