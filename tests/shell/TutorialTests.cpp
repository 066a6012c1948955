// The tutorial's parts on their own: the step catalogue (copies, language, solutions), the board's layout
// and painting, the step animation's marks over time, and a scene set up with a reference missing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/GridCell_Layout.h"
#include "core/MyScenes.h"
#include "engine/Component.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"
#include "platform/Localization.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "shell/TutorialBoardView.h"
#include "shell/TutorialSceneMgr.h"
#include "shell/TutorialStepAnimator.h"
#include "shell/TutorialStepCatalog.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using Entry = TutorialEntryPoint;
using State = TutorialCellView::TransientState;

// The two flows use overlapping ids: Basics has steps 1 to 4 and Techniques 4 to 7. An id is
// therefore only meaningful together with its entry point, and an id from the other flow must give
// an empty result.
TEST(TutorialStepCatalog, FlowsStartWhereTheyShouldAndUnknownIdsGiveNone) {
    EXPECT_EQ(TutorialStepCatalog::GetFirstStep(Entry::Basics), 1);
    EXPECT_EQ(TutorialStepCatalog::GetFirstStep(Entry::Techniques), 4);
    EXPECT_EQ(TutorialStepCatalog::GetFirstStep(static_cast<Entry>(9)), 1);  // Any other value is Basics.
    EXPECT_FALSE(TutorialStepCatalog::GetStep(Entry::Basics, 5));
    EXPECT_FALSE(TutorialStepCatalog::GetStep(Entry::Techniques, 1));
    ASSERT_TRUE(TutorialStepCatalog::GetStep(static_cast<Entry>(9), 1));
    EXPECT_EQ(TutorialStepCatalog::GetStep(static_cast<Entry>(9), 1)->Message, "Fill the missing number.");
    // Techniques 4 shows the text of step 5, not Basics' step 4.
    EXPECT_EQ(TutorialStepCatalog::GetStep(Entry::Techniques, 4)->Message,
              "Use numbers outside the block to eliminate candidates");
    EXPECT_EQ(TutorialStepCatalog::GetStep(Entry::Techniques, 5)->Message,
              TutorialStepCatalog::GetStep(Entry::Techniques, 4)->Message);
}

// Maps an entry point and step id to the cells the player may fill, with their digits. Cells are
// numbered row * 9 + column from zero, so 40 is row 4, column 4, and 79 is row 8, column 7.
TEST(TutorialStepCatalog, EveryAllowedCellsSolutionAndEveryGivenDigitMatchesTheSolvedBoard) {
    const std::map<std::pair<Entry, int>, std::map<int, int>> solutions = {
        {{Entry::Basics, 1}, {{40, 5}}},     {{Entry::Basics, 2}, {{37, 2}}},
        {{Entry::Basics, 3}, {{10, 3}}},     {{Entry::Basics, 4}, {{12, 8}, {26, 2}, {58, 6}, {79, 5}}},
        {{Entry::Techniques, 4}, {{40, 5}}}, {{Entry::Techniques, 5}, {{79, 5}}},
        {{Entry::Techniques, 6}, {{10, 3}}}, {{Entry::Techniques, 7}, {{9, 7}}},
    };
    for (const auto& [key, cells] : solutions) {
        SCOPED_TRACE(std::to_string(static_cast<int>(key.first)) + "/" + std::to_string(key.second));
        const auto step = TutorialStepCatalog::GetStep(key.first, key.second);
        ASSERT_TRUE(step);
        std::set<int> allowed;
        for (const auto& [cell, digit] : cells) {
            allowed.insert(cell);
            EXPECT_EQ(step->SolvedBoard[static_cast<std::size_t>(cell)], digit);
            // A zero stands for an empty cell; an allowed cell that already held a digit would
            // leave the player nothing to enter.
            EXPECT_EQ(step->InitialBoard[static_cast<std::size_t>(cell)], 0);
        }
        // The sets must be equal, so an additional allowed cell fails as well as a lacking one.
        EXPECT_EQ(step->GetAllowedCells(), allowed);
        for (std::size_t i = 0; i < 81; ++i) {
            if (step->InitialBoard[i] != 0) {
                EXPECT_EQ(step->InitialBoard[i], step->SolvedBoard[i]) << "cell " << i;
            }
        }
    }
}

// GetNotes gives an empty optional in two cases: the step has notes but not for that cell, as with
// cell 10 here, or it has no notes at all. The notes of cell 9 include 7, its digit in the
// solutions table above.
TEST(TutorialStepCatalog, NotesAnimationsAndAbsentLists) {
    const auto s7 = TutorialStepCatalog::GetStep(Entry::Techniques, 7);
    ASSERT_TRUE(s7);
    EXPECT_EQ(s7->GetNotes(9), (std::vector<int>{5, 7}));
    EXPECT_EQ(s7->GetNotes(15), (std::vector<int>{4, 5}));
    EXPECT_FALSE(s7->GetNotes(10));
    EXPECT_FALSE(s7->Animation);
    const auto b1 = TutorialStepCatalog::GetStep(Entry::Basics, 1);
    EXPECT_FALSE(b1->GetNotes(40));  // No notes at all in this step.
    ASSERT_TRUE(b1->Animation);
    EXPECT_FALSE(b1->Animation->Loop);
    EXPECT_TRUE(b1->Animation->HighlightPathAsSource);
    const auto t5 = TutorialStepCatalog::GetStep(Entry::Techniques, 5);
    ASSERT_TRUE(t5->Animation);
    EXPECT_TRUE(t5->Animation->Loop);
    EXPECT_EQ(t5->Animation->TargetCellIndex, 79);
    EXPECT_FLOAT_EQ(t5->Animation->EndHoldSeconds, 1.2f);
    // A default-built definition has no lists, and both accessors must cope with that.
    TutorialStepDefinition bare;
    EXPECT_TRUE(bare.GetAllowedCells().empty());
    EXPECT_FALSE(bare.GetNotes(0));
}

// The English copy is held while the language changes and further steps are fetched. Were the
// look-ups to share one buffer, its message or lists would change under the holder.
TEST(TutorialStepCatalog, EachLookUpIsACopyOfItsOwnInTheLanguageOfTheMoment) {
    platform::Localization::SetLanguage("EN");
    const auto english = TutorialStepCatalog::GetStep(Entry::Basics, 1);
    ASSERT_TRUE(platform::Localization::SetLanguage("ES"));
    const auto spanish = TutorialStepCatalog::GetStep(Entry::Basics, 1);
    // Later look-ups leave the earlier copies whole.
    for (int id = 1; id <= 4; ++id)
        TutorialStepCatalog::GetStep(Entry::Basics, id);
    EXPECT_EQ(english->Message, "Fill the missing number.");
    EXPECT_EQ(spanish->Message, "Completa el número que falta.");
    EXPECT_EQ(english->AllowedCellIndexes, (std::vector<int>{40}));
    // The first path ends on 40, the very cell this step asks the player to fill.
    EXPECT_EQ(english->Animation->PathCellIndexes.front()->back(), 40);
    // The language is shared by the whole process, so English is put back for the tests that
    // follow.
    platform::Localization::SetLanguage("EN");
}

TEST(TutorialBoardLayout, ScaleAndPositionsOfACellInARectangularRoot) {
    // The shorter side, 900, decides. Eight gaps of 2 and two block gaps of 3 more take 22 units,
    // which leaves 878 for nine cells of 100 units, hence 878 / 900.
    const float s = TutorialBoardView::CellScale(900, 1000, 2, 3);
    EXPECT_NEAR(s, 878.0f / 900.0f, 1e-5f);
    // Row 4, column 5: x is 5 * 97.556 + 5 * 2 + 3 = 500.8 and y is -(4 * 97.556 + 4 * 2 + 3) =
    // -401.2. One block border lies before each, and y falls as rows go down.
    const engine::Vector2 p = TutorialBoardView::CellPosition(4, 5, s, 2, 3);
    EXPECT_NEAR(p.x, 500.8f, 0.05f);
    EXPECT_NEAR(p.y, -401.2f, 0.05f);
    const engine::Vector2 first = TutorialBoardView::CellPosition(0, 0, s, 2, 3);
    EXPECT_FLOAT_EQ(first.x, 0.0f);
    EXPECT_FLOAT_EQ(first.y, 0.0f);
}

// A grid root of 900 x 1000 with the game's cell template laid out by the board view.
struct BoardFixture : ::testing::Test {
    // Declared first and so destroyed last: the view goes before the engine its cells live in.
    engine::Headless app;
    engine::Object* root = nullptr;
    // Receives the index the view passes to its callback, in the order of the presses.
    std::vector<int> clicks;
    std::unique_ptr<TutorialBoardView> view;

    void SetUp() override {
        engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Canvas");
        engine::UiNode grid = canvas.Child("Grid");
        // The size has to be set before the view is built, as the cells' scale and positions
        // derive from it.
        grid.Size(900, 1000);
        root = grid.Get();
        view = std::make_unique<TutorialBoardView>(
            grid.Rect(), engine::Resources::LoadTemplate(gameplay_templates::kGridCellPath), 2.0f, 3.0f);
        view->Build([this](int i) { clicks.push_back(i); });
        app.Step(1);
    }
    // Takes the player's board apart from the step, so a test can enter digits while the step's
    // own initial board still tells which cells are given. A selected or focus of -1 means none.
    void Paint(const TutorialStepDefinition& step, const TutorialBoard& board, int selected, int focus) {
        view->ApplyBoard(&step, board, step.SolvedBoard, step.GetAllowedCells(), selected, focus,
                         step.HighlightRow, step.HighlightColumn, step.HighlightRegion);
    }
};

TEST_F(BoardFixture, BuildsEightyOneNamedScaledCellsWithTheGamesOwnCellSwitchedOff) {
    ASSERT_EQ(view->CellCount(), 81u);
    // Names carry the index padded to two digits. Cell 41 is row 4, column 5, so the numbers
    // worked out in the layout test apply to it too.
    engine::Object* cell = root->FindChild("TutorialCell_41");
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(root->FindChild("TutorialCell_00"), nullptr);
    EXPECT_NE(root->FindChild("TutorialCell_80"), nullptr);
    auto* rect = cell->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->LocalScale().x, 0.9756f, 1e-4f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 500.8f, 0.05f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -401.2f, 0.05f);
    EXPECT_FALSE(cell->GetComponent<GridCell_Layout>()->IsEnabled());
    EXPECT_EQ(view->Cell(41)->noteTexts.size(), 9u);
}

TEST_F(BoardFixture, PaintsFocusRelatedDimmedGivenAndEnteredCells) {
    const auto step = TutorialStepCatalog::GetStep(Entry::Basics, 1);
    // A copy, so the digit entered further down does not turn into a given one in the step.
    TutorialBoard board = step->InitialBoard;
    // No focus: nothing related or highlighted, whatever the flags say.
    Paint(*step, board, -1, -1);
    for (int i = 0; i < 81; ++i) {
        EXPECT_FALSE(view->Cell(i)->related);
        EXPECT_FALSE(view->Cell(i)->highlighted);
    }
    // Only the centre block holds digits and the allowed cell: the eight others are dimmed.
    for (int i = 0; i < 81; ++i) {
        // Integer division turns a row or column into its block: rows 3 to 5 and columns 3 to 5
        // give 1. Cell 30, row 3 and column 3, is inside; cell 0 is not.
        const bool centre = (i / 9) / 3 == 1 && (i % 9) / 3 == 1;
        EXPECT_EQ(view->Cell(i)->dimmed, !centre) << i;
    }
    EXPECT_EQ(view->Cell(0)->BackgroundColor(), TutorialCellView::DimmedCellColor);
    EXPECT_EQ(view->Cell(30)->BackgroundColor(), TutorialCellView::GivenCellColor);
    EXPECT_TRUE(view->Cell(40)->interactable);
    EXPECT_FALSE(view->Cell(30)->interactable);

    Paint(*step, board, -1, 40);
    EXPECT_TRUE(view->Cell(40)->highlighted);
    EXPECT_TRUE(view->Cell(30)->related);  // Its region.
    // Cell 36 shares row 4 with the focus but not its block. It stays unrelated, so this step
    // marks the region and not the row.
    EXPECT_FALSE(view->Cell(36)->related);
    EXPECT_EQ(view->Cell(40)->BackgroundColor(), TutorialCellView::TutorialHighlightColor.WithAlpha(0.95f));

    // The player's digit in the allowed cell is an entered one, never a given one.
    board[40] = 5;
    Paint(*step, board, 40, 40);
    EXPECT_FALSE(view->Cell(40)->readOnly);
    EXPECT_EQ(view->Cell(40)->numberText->GetText(), "5");
    EXPECT_EQ(view->Cell(40)->numberText->GetColor(), TutorialCellView::EnteredDigitColor);
    EXPECT_EQ(view->Cell(30)->numberText->GetColor(), TutorialCellView::GivenDigitColor);
    // The cell answered presses while it was empty; with its correct digit entered and the cell
    // selected, it no longer does.
    EXPECT_FALSE(view->Cell(40)->interactable);
    // The selected colour wins over any mark.
    view->SetTransientState(40, State::Path);
    // The path mark was set after the painting, so setting a mark must not repaint over the
    // selection either.
    EXPECT_EQ(view->Cell(40)->BackgroundColor(), TutorialCellView::TutorialSelectedColor);
    // Valid indexes run from 0 to 80, so these two calls try the first value beyond each end.
    view->SetTransientState(81, State::Path);  // Out of range: ignored.
    view->SetTransientState(-1, State::Path);
}

TEST_F(BoardFixture, OnlyInteractableCellsAnswerPresses) {
    const auto step = TutorialStepCatalog::GetStep(Entry::Basics, 4);
    Paint(*step, step->InitialBoard, -1, -1);
    ASSERT_TRUE(engine::UiDriver::Press("Canvas/Grid/TutorialCell_12")) << engine::UiDriver::LastFailure();
    engine::UiDriver::Press("Canvas/Grid/TutorialCell_00");
    // Cell 12 is one of the step's allowed cells and cell 0 is not. The second press is judged by
    // this list alone, whatever Press itself answers.
    EXPECT_EQ(clicks, std::vector<int>{12});
}

// Owns the animator's routine, as the scene's controller does.
struct RoutineOwner : engine::Component {};

// Gives the cells whose mark differs from the last call, in index order, and stores the new state
// in last, which must hold 81 entries. Cell 0 becoming a source and cell 1 a path reads "0S 1P ".
std::string Marks(const TutorialBoardView& view, std::vector<State>& last) {
    std::string changes;
    for (int i = 0; i < 81; ++i) {
        const State s = view.Cell(i)->transientState;
        if (s != last[static_cast<std::size_t>(i)]) {
            // The enum value picks the letter, which relies on the order None, Path, Source,
            // Target; a new or moved state needs this text changed with it.
            changes += std::to_string(i) + "NPST"[static_cast<int>(s)] + " ";
            last[static_cast<std::size_t>(i)] = s;
        }
    }
    return changes;
}

TEST_F(BoardFixture, ALoopingTwoPathAnimationMarksSourcesPathsTargetThenClearsAndRepeats) {
    TutorialStepAnimationDefinition a;
    // Sources and paths are paired by position: 0 goes with the path 1, 2 and 10 with the path 11,
    // 12. That is why 10 is marked only when the second path begins.
    a.SourceCellIndexes = std::vector<int>{0, 10};
    a.PathCellIndexes = {std::vector<int>{1, 2}, std::vector<int>{11, 12}};
    a.TargetCellIndex = 20;
    a.StepDelaySeconds = 0.1f;
    a.BetweenPathsDelaySeconds = 0.2f;
    a.EndHoldSeconds = 0.5f;
    TutorialStepAnimator animator(view.get());
    auto* owner = engine::Object::Create("Owner")->AddComponent<RoutineOwner>();
    std::vector<State> last(81, State::None);
    std::vector<std::string> log;
    owner->StartRoutine(animator.PlayLoop(a));
    for (int frame = 0; frame < 150; ++frame) {
        // Marks are read before the frame is stepped, so whatever StartRoutine sets at once is
        // logged apart from the first frame's changes. Frames without a change add no entry.
        if (std::string c = Marks(*view, last); !c.empty())
            log.push_back(c);
        app.Step(1);
    }
    const std::vector<std::string> pass = {"0S 1P ", "2P ", "10S 11P ", "12P ", "20T "};
    // Ten entries take in one full pass of five, the clearing, and the four changes that follow
    // it; the slices below read up to that index.
    ASSERT_GE(log.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5), pass);
    // Marks sees only the state at the end of a frame. Cells 0 and 1 were marked before the
    // clearing and are marked again after it, so they show no change, and the second pass starts
    // at "2P " instead of "0S 1P ".
    EXPECT_EQ(log[5], "2N 10N 11N 12N 20N ");  // Cleared; 0 and 1 are marked again in the same frame.
    EXPECT_EQ(std::vector<std::string>(log.begin() + 6, log.begin() + 10),
              std::vector<std::string>(pass.begin() + 1, pass.end()));
}

TEST_F(BoardFixture, AOneShotAnimationLeavesItsMarksAndAFadeEndsOpaque) {
    auto step = TutorialStepCatalog::GetStep(Entry::Basics, 2);
    Paint(*step, step->InitialBoard, -1, -1);
    TutorialStepAnimator animator(view.get());
    auto* owner = engine::Object::Create("Owner")->AddComponent<RoutineOwner>();
    const engine::RoutineHandle run = owner->StartRoutine(animator.PlayLoop(step->Animation));
    owner->StartRoutine(view->FadeInValues({36, 38}, 0.5f));
    // No frame has been stepped yet, so the fade must make the digits transparent during
    // StartRoutine itself; otherwise they would flash at full strength first.
    EXPECT_FLOAT_EQ(view->Cell(36)->numberText->GetColor().a, 0.0f);
    app.StepSeconds(0.25);
    // A quarter second into a fade of half a second is 0.25 / 0.5 = 0.5; the tolerance allows for
    // the length of a frame.
    EXPECT_NEAR(view->Cell(36)->numberText->GetColor().a, 0.5f, 0.05f);
    app.StepSeconds(2.0);
    // The handle shows that a one-shot animation really ends, where a looping one would still be
    // running.
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FLOAT_EQ(view->Cell(38)->numberText->GetColor().a, 1.0f);
    // Cells 36 to 44 are the whole of row 4, including 37, the cell to fill. Their marks outlive
    // the routine because nothing clears them after a single pass.
    for (int i = 36; i <= 44; ++i)
        EXPECT_EQ(view->Cell(i)->transientState, State::Source) << i;
    owner->StartRoutine(view->FadeInValues({36}, 0.0f));  // No duration: opaque at once.
    // Again no frame passes in between, so a zero duration has to be handled before any wait, and
    // without dividing by it.
    EXPECT_FLOAT_EQ(view->Cell(36)->numberText->GetColor().a, 1.0f);
}

// A scene whose controller lacks its grid: the exit button still leads out.
const engine::SceneRegistration kBrokenTutorial(91, "BROKEN_TUTORIAL", [](engine::Scene& scene) {
    engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Canvas");
    engine::UiNode exit = canvas.Child("ExitButton");
    exit.Size(200, 200).Image(engine::Color::White()).Button();
    // The exit button, keypad root and cell template are all set here, which leaves the grid as
    // the reference whose absence the set-up has to notice.
    auto* mgr = scene.CreateObject("TutorialSceneMgr")->AddComponent<TutorialSceneMgr>();
    mgr->exitButton = exit.Get<engine::Button>();
    mgr->keypadRoot = canvas.Get();
    mgr->baseGridCell = engine::Resources::LoadTemplate(gameplay_templates::kGridCellPath);
});

TEST(TutorialSceneSetUp, WithAReferenceMissingTheExitButtonIsStillBound) {
    engine::Headless app;
    // Created before the scene loads, so that an error reported during the set-up is already
    // recorded.
    pexla_test::ReportLog log;
    engine::SceneManager::LoadScene(91);
    app.Step(3);
    EXPECT_TRUE(log.Contains(TutorialSceneMgr::MISSING_REFERENCES_ERROR));
    // The controller stays in the scene although its set-up stopped, which is what allows the exit
    // button's handler to work.
    EXPECT_FALSE(engine::FindObjectOfType<TutorialSceneMgr>()->IsSetUp());
    // Binding the button must not depend on the references being complete, or the player would be
    // stuck on this scene. The scene change may take several frames, hence the wait of up to 120.
    ASSERT_TRUE(engine::UiDriver::Press("Canvas/ExitButton")) << engine::UiDriver::LastFailure();
    ASSERT_TRUE(
        app.StepUntil([] { return engine::SceneManager::GetActiveScene().Name() == "MAIN_MENU"; }, 120));
}

}  // namespace
