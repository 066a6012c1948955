// Both tutorial flows played headless through the real scenes: from a fresh install's first-run prompt
// through the four Basics steps by cells and digit buttons to the level map, then Techniques from the
// settings with its looping animations and notes, left midway. The game's own board answers nothing.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/FirebaseMgr.h"
#include "board/Game_Events.h"
#include "board/GridCell_Layout.h"
#include "board/GridThemeMgr.h"
#include "board/KeypadKeys.h"
#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "core/MyScenes.h"
#include "core/PopupQueueMgr.h"
#include "core/SceneMgr.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDriver.h"
#include "platform/AnalyticsService.h"
#include "platform/Random.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "shell/TutorialProgress.h"
#include "shell/TutorialRuntime.h"
#include "shell/TutorialSceneMgr.h"

namespace {

using engine::SceneManager;
using engine::UiDriver;
using State = TutorialCellView::TransientState;

// Plays the tutorial through UiDriver presses and key taps and checks the steps, the cell marks,
// the stored progress and the analytics that result. TutorialFlows counts the game board's events,
// registers a bare map scene and offers helpers that turn cell indexes and digits into object
// paths. The tests first create FirebaseMgr and step three seconds, then load a scene; those that
// enter the tutorial wait in ReachTutorial before touching it. Animation checks rest on stepped
// time, so the order and length of the steps matter as much as the presses.
constexpr const char* kGrid = "Canvas/SafeArea/Board/GridRoot/";
constexpr const char* kKeypad = "Canvas/SafeArea/Keypad/";

std::string ActiveScene() {
    return SceneManager::GetActiveScene().Name();
}

// Event names with their parameters as "name:value" texts, for the events whose name starts so.
std::vector<std::string> EventsStartingWith(const std::string& prefix) {
    // A test for rfind at position 0 keeps the names that begin with the prefix. Name and
    // parameters are joined by spaces in recorded order, as in "tvr_tutorial_abandoned
    // entry=advanced source=setup step=7". A value that is neither text nor a 64-bit integer
    // leaves nothing after its "=".
    std::vector<std::string> found;
    for (const auto& e : platform::AnalyticsService::Instance().Events()) {
        if (e.name.rfind(prefix, 0) != 0)
            continue;
        std::string line = e.name;
        for (const auto& p : e.parameters) {
            line += " " + p.name + "=";
            if (const auto* s = std::get_if<std::string>(&p.value))
                line += *s;
            else if (const auto* i = std::get_if<std::int64_t>(&p.value))
                line += std::to_string(*i);
        }
        found.push_back(line);
    }
    return found;
}

// A property that was never set reads as an empty string, which the tests use to show that a flow
// left it alone.
std::string Property(const std::string& name) {
    const auto props = platform::AnalyticsService::Instance().UserProperties();
    const auto it = props.find(name);
    return it != props.end() ? it->second : std::string();
}

struct TutorialFlows : ::testing::Test {
    engine::Headless app;
    int boardEvents = 0;

    // Hooks a counter to six board events, so a single raised event makes boardEvents differ from
    // 0. The map scene is registered when its build index has no name yet, which keeps an existing
    // registration in place.
    void SetUp() override {
        // What the game's own cells and keys would raise; the tutorial must raise none.
        Game_Events::On_Cell_Selected.Add([this](int) { ++boardEvents; });
        Game_Events::On_Update_Cell_Number.Add([this](int) { ++boardEvents; });
        Game_Events::On_Right_Number.Add([this](int) { ++boardEvents; });
        Game_Events::On_Wrong_Number.Add([this] { ++boardEvents; });
        Game_Events::On_Clear_Number.Add([this] { ++boardEvents; });
        Game_Events::On_Check_Board_Complete.Add([this] { ++boardEvents; });
        // Nothing else builds the level map here; a bare scene answers the request for it.
        if (SceneManager::GetSceneNameByBuildIndex(static_cast<int>(MyScenes::MAP_LEVELS)).empty())
            SceneManager::RegisterScene(static_cast<int>(MyScenes::MAP_LEVELS), "MAP_LEVELS",
                                        [](engine::Scene&) {});
    }

    // A seed whose first draw falls in the tutorial's half.
    static void InjectTutorialDraw() {
        // Tries seeds from 1 until the first draw is below 0.5. That trial uses up the draw, so
        // the same seed is set again before returning. Call it right before the scene load that
        // draws: another draw in between would use up the chosen one.
        for (std::uint64_t seed = 1;; ++seed) {
            platform::Random::Seed(seed);
            if (platform::Random::Range(0.0f, 1.0f) < 0.5f) {
                platform::Random::Seed(seed);
                return;
            }
        }
    }

    // Waits up to 600 frames for the scene to be active, its manager set up and the loading
    // finished, and returns null if that does not happen. The pointer belongs to the loaded scene,
    // so a second visit to the tutorial has to fetch it again.
    TutorialSceneMgr* ReachTutorial() {
        const bool ok = app.StepUntil(
            [] {
                const auto* mgr = engine::FindObjectOfType<TutorialSceneMgr>();
                return ActiveScene() == "TUTORIAL" && mgr != nullptr && mgr->IsSetUp() &&
                       SceneMgr::Instance() && !SceneMgr::Instance()->IsLoading();
            },
            600);
        return ok ? engine::FindObjectOfType<TutorialSceneMgr>() : nullptr;
    }

    static TutorialCellView* Cell(const TutorialSceneMgr& mgr, int i) { return mgr.BoardView()->Cell(i); }

    // Path of a cell, with the index padded to two digits: 0 becomes "TutorialCell_00" and 40
    // "TutorialCell_40". The overload above returns the cell's view instead. Indexes run along the
    // rows of nine, so cell 40 is row 4, column 4, counted from 0.
    static std::string Cell(int i) {
        std::string name = std::to_string(i);
        return std::string(kGrid) + "TutorialCell_" + (i < 10 ? "0" : "") + name;
    }
    static std::string Digit(int d) { return std::string(kKeypad) + "Key" + std::to_string(d); }

    // The digits whose buttons are usable now.
    static std::vector<int> UsableDigits() {
        // Ascending order, so the result can be compared with a literal list; an empty list means
        // the keypad accepts no digit at the moment.
        std::vector<int> usable;
        for (int d = 1; d <= 9; ++d) {
            if (UiDriver::IsInteractable(Digit(d)))
                usable.push_back(d);
        }
        return usable;
    }

    // The message on display comes first, then the waiting ones, each as its key, such as
    // "NORMAL|Tap a cell first". Reading the queue as well catches a toast that has not been shown
    // yet.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        const ToastMgr* toasts = ToastMgr::Instance();
        if (toasts->CurrentMessageKey())
            texts.push_back(*toasts->CurrentMessageKey());
        for (const auto& m : toasts->WaitingMessages())
            texts.push_back(ToastMgr::MessageKey(m));
        return texts;
    }

    // The game's own components remain in the scene but must be disabled, or they would answer the
    // same presses as the tutorial. The count of nine number keys keeps the loop over them from
    // passing on an empty list.
    static void ExpectGameBoardSwitchedOff() {
        for (auto* cell : engine::Object::Find("Canvas/SafeArea/Board/GridRoot")
                              ->GetComponentsInChildren<GridCell_Layout>(true))
            EXPECT_FALSE(cell->IsEnabled());
        EXPECT_FALSE(engine::FindObjectOfType<GridThemeMgr>(true)->IsEnabled());
        engine::Object* keypad = engine::Object::Find("Canvas/SafeArea/Keypad");
        EXPECT_EQ(keypad->GetComponentsInChildren<Number_Button>(true).size(), 9u);
        for (auto* key : keypad->GetComponentsInChildren<Number_Button>(true))
            EXPECT_FALSE(key->IsEnabled());
        for (auto* key : keypad->GetComponentsInChildren<Rubber_Button>(true))
            EXPECT_FALSE(key->IsEnabled());
        EXPECT_FALSE(UiDriver::IsInteractable("Canvas/SafeArea/Keypad/Eraser"));
    }
};

TEST_F(TutorialFlows, FirstRunBasicsToTheMapThenTechniquesFromTheSettingsLeftMidway) {
    FirebaseMgr::Instance();
    // Gives Firebase time to become ready before the first event and property are expected.
    app.StepSeconds(3.0);
    ASSERT_TRUE(FirebaseMgr::IsFirebaseReady());
    InjectTutorialDraw();

    // A fresh install: level 1, no variant yet. The draw puts the player in the tutorial group.
    SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(3);
    // The variant is decided while the menu loads: the seeded draw below 0.5 selects the tutorial,
    // and the choice is stored at once.
    EXPECT_EQ(TutorialExperiment::GetFirstRunVariant(), TutorialExperimentVariant::Tutorial);
    EXPECT_EQ(TavrinPrefs::GetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, ""), "tutorial");
    ASSERT_NE(PopupQueueMgr::Instance()->ActivePanel(), nullptr);
    EXPECT_EQ(PopupQueueMgr::Instance()->ActivePanel()->Name(), "TutorialPromptPanel");
    EXPECT_TRUE(UiDriver::IsShown("Dialogs/TutorialPromptPanel/Panel/PlayButton"));
    // On a first run the prompt offers Play but no close button, so the player has to make a
    // choice.
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/TutorialPromptPanel/Panel/CloseButton"));
    EXPECT_EQ(EventsStartingWith("tvr_onboarding"),
              std::vector<std::string>{"tvr_onboarding_variant_assigned variant=tutorial"});
    EXPECT_EQ(EventsStartingWith("tvr_tutorial"),
              std::vector<std::string>{"tvr_tutorial_prompt_shown source=first_run"});
    EXPECT_EQ(Property("onboarding_variant"), "tutorial");

    ASSERT_TRUE(UiDriver::Press("Dialogs/TutorialPromptPanel/Panel/BasicsButton")) << UiDriver::LastFailure();
    // The choice takes effect with the press, before the tutorial scene has loaded: the properties
    // are set, onboarding counts as skipped and the map's difficulty drops to VERY_EASY.
    EXPECT_EQ(Property("tutorial_choice"), "basic");
    EXPECT_EQ(Property("tutorial_result"), "started_basic");
    EXPECT_TRUE(TutorialProgress::IsOnboardingSkipped());
    EXPECT_EQ(DifficultyMgr::GetDifficulty(GameModeMgr::Mode::MAP), DifficultyMgr::Difficulty::VERY_EASY);
    TutorialSceneMgr* mgr = ReachTutorial();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->EntryPoint(), TutorialEntryPoint::Basics);
    EXPECT_EQ(mgr->LaunchSource(), TutorialLaunchSource::FirstRun);
    ExpectGameBoardSwitchedOff();

    // Step 1: the one allowed cell is selected; its one-shot animation runs without the base highlights.
    EXPECT_EQ(UiDriver::ReadText("Canvas/SafeArea/StatusText"), "Fill the missing number.");
    EXPECT_EQ(mgr->SelectedCell(), 40);
    // The keypad offers just the digit that solves the selected cell.
    EXPECT_EQ(UsableDigits(), std::vector<int>{5});
    EXPECT_TRUE(mgr->IsSuppressingBaseHighlights());
    EXPECT_FALSE(Cell(*mgr, 40)->highlighted);
    // The animation marks the block around cell 40, which runs from cell 30 to cell 50. It starts
    // with 30 in the first frames, while 31 is still waiting for its turn.
    EXPECT_EQ(Cell(*mgr, 30)->transientState, State::Source);
    EXPECT_EQ(Cell(*mgr, 31)->transientState, State::None);
    app.StepSeconds(0.5);
    // At 0.11 s a cell, half a second covers four to five cells, so cell 50 is marked well before
    // the 0.99 s that all nine take.
    EXPECT_EQ(Cell(*mgr, 50)->transientState, State::Source);
    app.StepSeconds(2.0);  // 9 cells of 0.11 s, 0.2 s and a hold of 0.9 s.
    // 0.99 + 0.2 + 0.9 makes 2.09 s, and 2.5 s have been stepped since the start, so the one-shot
    // animation is over and the base highlights are back.
    EXPECT_FALSE(mgr->IsSuppressingBaseHighlights());
    EXPECT_TRUE(Cell(*mgr, 40)->highlighted);
    EXPECT_TRUE(Cell(*mgr, 30)->related);
    EXPECT_EQ(Cell(*mgr, 30)->transientState, State::Source);  // Marks stay until the next step.

    // A wrong digit only clicks; a cell outside the step cannot be chosen.
    ASSERT_TRUE(UiDriver::Press(Digit(4))) << UiDriver::LastFailure();
    // The result of this press is not asserted, since the cell may refuse it. What counts is that
    // the step, the selection and the empty cell 40 stay as they were.
    UiDriver::Press(Cell(0));
    EXPECT_EQ(mgr->CurrentStep()->StepId, 1);
    EXPECT_EQ(mgr->SelectedCell(), 40);
    EXPECT_EQ(mgr->CurrentBoard()[40], 0);
    // A wrong digit is refused silently. Key 4 is not among the usable digits, yet the press
    // itself must succeed, so the refusal shows in the unchanged state and not in a failed press.
    EXPECT_TRUE(Toasts().empty());
    ASSERT_TRUE(UiDriver::Press(Digit(5))) << UiDriver::LastFailure();

    // Step 2: the row's new digits (and the one just entered) fade in over a second.
    ASSERT_EQ(mgr->CurrentStep()->StepId, 2);
    EXPECT_EQ(UiDriver::ReadText("Canvas/SafeArea/StatusText"), "Rows cannot repeat numbers.");
    // Moving to the next step clears the marks that outlived the animation of step 1.
    EXPECT_EQ(Cell(*mgr, 30)->transientState, State::None);
    // Checked before a frame is stepped, so the fade is still at its start and the new digits are
    // fully transparent.
    EXPECT_FLOAT_EQ(Cell(*mgr, 36)->numberText->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(Cell(*mgr, 40)->numberText->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(Cell(*mgr, 39)->numberText->GetColor().a, 1.0f);  // Shown in step 1 already.
    app.StepSeconds(0.5);
    EXPECT_NEAR(Cell(*mgr, 36)->numberText->GetColor().a, 0.5f, 0.05f);
    app.StepSeconds(0.6);
    // 0.5 s and 0.6 s add up to 1.1 s, just past the one-second fade.
    EXPECT_FLOAT_EQ(Cell(*mgr, 36)->numberText->GetColor().a, 1.0f);
    EXPECT_EQ(mgr->SelectedCell(), 37);
    EXPECT_EQ(UsableDigits(), std::vector<int>{2});
    ASSERT_TRUE(UiDriver::Press(Digit(2))) << UiDriver::LastFailure();

    // Step 3.
    ASSERT_EQ(mgr->CurrentStep()->StepId, 3);
    EXPECT_EQ(UsableDigits(), std::vector<int>{3});
    ASSERT_TRUE(UiDriver::Press(Digit(3))) << UiDriver::LastFailure();

    // Step 4: four cells and no selection; a digit asks for a cell first.
    ASSERT_EQ(mgr->CurrentStep()->StepId, 4);
    EXPECT_EQ(mgr->SelectedCell(), -1);
    // With no cell chosen there is no digit to offer, but the key still takes the press and
    // answers with a toast.
    EXPECT_TRUE(UsableDigits().empty());
    ASSERT_TRUE(UiDriver::Press(Digit(1))) << UiDriver::LastFailure();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"NORMAL|Tap a cell first"});
    // Pairs of cell index and the digit that solves it; cell 79 comes last because the checks in
    // the loop treat it as the fill that ends the flow.
    const std::vector<std::pair<int, int>> fills = {{12, 8}, {26, 2}, {58, 6}, {79, 5}};
    for (const auto& [cell, digit] : fills) {
        SCOPED_TRACE(cell);
        ASSERT_TRUE(UiDriver::Press(Cell(cell))) << UiDriver::LastFailure();
        EXPECT_EQ(mgr->SelectedCell(), cell);
        EXPECT_EQ(UsableDigits(), std::vector<int>{digit});
        ASSERT_TRUE(UiDriver::Press(Digit(digit))) << UiDriver::LastFailure();
        // Filling cell 79 completes the flow, so the checks for a flow still in progress apply to
        // the first three cells.
        if (cell != 79) {
            EXPECT_EQ(mgr->SelectedCell(), cell);  // The selection stays on the filled cell...
            EXPECT_TRUE(UsableDigits().empty());   // ... and no digit is usable until another is chosen.
            EXPECT_FALSE(mgr->IsFlowCompleted());
        }
    }

    // Done: the overlay fades in, the keypad is off and the completion is stored.
    ASSERT_TRUE(mgr->IsFlowCompleted());
    EXPECT_EQ(UiDriver::ReadText("Canvas/SafeArea/StatusText"), "You're ready to play");
    EXPECT_TRUE(UiDriver::IsShown("Canvas/TutorialCompleted"));
    auto* group = UiDriver::Find<engine::CanvasGroup>("Canvas/TutorialCompleted");
    ASSERT_NE(group, nullptr);
    // Read right after the last digit, before the fade has got anywhere; 0.6 s later the overlay
    // must be opaque.
    EXPECT_LT(group->Alpha(), 0.1f);
    app.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(UsableDigits().empty());
    EXPECT_TRUE(TutorialProgress::AreBasicsCompleted());
    EXPECT_EQ(Property("tutorial_result"), "completed_basic");
    EXPECT_EQ(boardEvents, 0);

    ASSERT_TRUE(UiDriver::Press("Canvas/TutorialCompleted/Panel/ContinueButton")) << UiDriver::LastFailure();
    ASSERT_TRUE(app.StepUntil(
        [] { return ActiveScene() == "MAP_LEVELS" && !SceneMgr::Instance()->IsLoading(); }, 600));

    // Techniques from the settings.
    TutorialProgress::SetOnboardingSkipped(false);
    // The skipped flag was cleared just above because the first-run choice had set it. Only then
    // can the check after the exit show that leaving Techniques does not set it.
    TutorialRuntime::OpenTechniques();
    // The scene was left for the map in between, so the earlier manager pointer must not be used
    // any more.
    mgr = ReachTutorial();
    ASSERT_NE(mgr, nullptr);
    ExpectGameBoardSwitchedOff();
    EXPECT_EQ(mgr->EntryPoint(), TutorialEntryPoint::Techniques);
    // Step ids overlap between the flows: Basics runs from 1 to 4, while Techniques begins at its
    // own step 4, with a preselected cell and another text.
    ASSERT_EQ(mgr->CurrentStep()->StepId, 4);
    EXPECT_EQ(UiDriver::ReadText("Canvas/SafeArea/StatusText"),
              "Use numbers outside the block to eliminate candidates");
    EXPECT_FALSE(mgr->IsSuppressingBaseHighlights());  // A looping animation keeps the base highlights.
    EXPECT_TRUE(Cell(*mgr, 40)->highlighted);
    EXPECT_EQ(Cell(*mgr, 5)->transientState, State::Path);
    // 19 cells of 0.12 s and four pauses of 0.25 s (each wait ends on a frame), then the target.
    app.StepSeconds(3.2);
    // 19 * 0.12 s and 4 * 0.25 s make 3.28 s, so after 3.2 s the target is still unmarked. Waits
    // round up to whole frames, hence the allowance of 40 frames below instead of an exact time.
    EXPECT_EQ(Cell(*mgr, 40)->transientState, State::None);
    const auto target = [&] { return Cell(*mgr, 40)->transientState == State::Target; };
    ASSERT_TRUE(app.StepUntil(target, 40));
    EXPECT_EQ(Cell(*mgr, 47)->transientState,
              State::Path);  // Marked as the source, then as its path's start.
    EXPECT_EQ(Cell(*mgr, 30)->transientState, State::Path);
    app.StepSeconds(1.1);
    // 1.1 s of the 1.2 s hold have passed, so the mark must still be there.
    EXPECT_TRUE(target());
    // The hold of 1.2 s ends: cleared and started again.
    ASSERT_TRUE(app.StepUntil([&] { return !target(); }, 30));
    // Cell 33 is clear while cell 5 is marked again: the old run's marks are gone and the new run
    // has begun with its first cell.
    EXPECT_EQ(Cell(*mgr, 33)->transientState, State::None);
    EXPECT_EQ(Cell(*mgr, 5)->transientState, State::Path);

    // The loop does not block input; the digit is accepted while the animation is running.
    EXPECT_EQ(UsableDigits(), std::vector<int>{5});
    ASSERT_TRUE(UiDriver::Press(Digit(5))) << UiDriver::LastFailure();
    ASSERT_EQ(mgr->CurrentStep()->StepId, 5);
    EXPECT_EQ(mgr->SelectedCell(), 79);
    EXPECT_EQ(Cell(*mgr, 66)->transientState, State::Path);  // The source's mark, then its path's first cell.
    ASSERT_TRUE(UiDriver::Press(Digit(5))) << UiDriver::LastFailure();
    ASSERT_EQ(mgr->CurrentStep()->StepId, 6);
    EXPECT_EQ(Cell(*mgr, 66)->transientState, State::None);  // No animation in step 6.
    ASSERT_TRUE(UiDriver::Press(Digit(3))) << UiDriver::LastFailure();

    // Step 7: notes in the empty cells.
    ASSERT_EQ(mgr->CurrentStep()->StepId, 7);
    EXPECT_EQ(UiDriver::ReadText("Canvas/SafeArea/StatusText"), "Use notes to narrow down possibilities");
    // Joins a cell's note texts into nine characters, one place per digit, with a space where a
    // digit is not noted.
    const auto notes = [&](int cell) {
        std::string shown;
        for (const auto& t : Cell(*mgr, cell)->noteTexts)
            shown += t->GetText();
        return shown;
    };
    // Digits 5 and 7 stand in the fifth and seventh places; the next cell has 4 and 5, and cell 0
    // shows no notes at all.
    EXPECT_EQ(notes(9), "    5 7  ");
    EXPECT_EQ(notes(15), "   45    ");
    EXPECT_EQ(notes(0), "         ");
    EXPECT_EQ(UsableDigits(), std::vector<int>{7});

    // Left midway: abandoned, nothing stored.
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/ExitButton")) << UiDriver::LastFailure();
    // Leaving Techniques midway must not set the skipped flag, unlike leaving Basics early, which
    // the next test covers.
    EXPECT_FALSE(TutorialProgress::IsOnboardingSkipped());
    EXPECT_FALSE(TavrinPrefs::GetBool(TutorialProgress::SP_TECHNIQUES_COMPLETED, false));
    EXPECT_EQ(Property("tutorial_result"),
              "completed_basic");  // A settings flow leaves the first-run result.
    ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == "MAIN_MENU"; }, 600));
    EXPECT_EQ(boardEvents, 0);

    // The whole sequence in order, so an extra, missing or repeated event fails as well. The first
    // four entries come from the first run, the last two from the visit through the settings,
    // abandoned at step 7.
    EXPECT_EQ(EventsStartingWith("tvr_tutorial"),
              (std::vector<std::string>{
                  "tvr_tutorial_prompt_shown source=first_run",
                  "tvr_tutorial_prompt_choice source=first_run choice=basic",
                  "tvr_tutorial_started entry=basic source=first_run",
                  "tvr_tutorial_completed entry=basic source=first_run",
                  "tvr_tutorial_started entry=advanced source=setup",
                  "tvr_tutorial_abandoned entry=advanced source=setup step=7",
              }));
}

// The scene is loaded directly, with no entry point or source requested, so the manager has to
// fall back on Basics from the settings. One correct digit moves it to step 2, which is the step
// the abandoned event must carry.
TEST_F(TutorialFlows, OpenedWithoutARequestItRunsBasicsFromTheSettingsAndLeavingMarksItSkipped) {
    FirebaseMgr::Instance();
    app.StepSeconds(3.0);
    SceneManager::LoadScene(static_cast<int>(MyScenes::TUTORIAL));
    TutorialSceneMgr* mgr = ReachTutorial();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->EntryPoint(), TutorialEntryPoint::Basics);
    EXPECT_EQ(mgr->LaunchSource(), TutorialLaunchSource::Setup);
    ASSERT_TRUE(UiDriver::Press(Digit(5))) << UiDriver::LastFailure();
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/ExitButton")) << UiDriver::LastFailure();
    EXPECT_TRUE(TutorialProgress::IsOnboardingSkipped());  // Leaving Basics early marks it skipped.
    EXPECT_FALSE(TutorialProgress::AreBasicsCompleted());
    EXPECT_EQ(Property("tutorial_result"), "");  // Only a first run sets the result.
    EXPECT_EQ(EventsStartingWith("tvr_tutorial_abandoned"),
              std::vector<std::string>{"tvr_tutorial_abandoned entry=basic source=setup step=2"});
}

// As the game is built now: no level map scene answers the prompt's Play now.
class TutorialPromptWithoutMap : public TutorialFlows {
  protected:
    // Does not call the base SetUp, so neither the bare map scene nor the event counters are put
    // in place; boardEvents carries no meaning in this fixture.
    void SetUp() override {}
};

TEST_F(TutorialPromptWithoutMap, PlayNowOnAFirstRunNeverLeavesThePlayerOnThePrompt) {
    FirebaseMgr::Instance();
    app.StepSeconds(3.0);
    InjectTutorialDraw();
    SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(3);
    ASSERT_TRUE(UiDriver::IsShown("Dialogs/TutorialPromptPanel/Panel/PlayButton"));
    // Without a close button, Play and the other choices are the only ways off the prompt, which
    // is why a failed map load must still close it.
    ASSERT_FALSE(UiDriver::IsShown("Dialogs/TutorialPromptPanel/Panel/CloseButton"));
    ASSERT_TRUE(UiDriver::Press("Dialogs/TutorialPromptPanel/Panel/PlayButton")) << UiDriver::LastFailure();
    // The map is asked for; where it cannot load, the prompt closes rather than staying with no way out.
    EXPECT_TRUE(app.StepUntil([] { return !UiDriver::IsShown("Dialogs/TutorialPromptPanel"); }, 300));
    EXPECT_TRUE(TutorialProgress::IsOnboardingSkipped());
}

// Sends real key codes through engine::Input instead of pressing the on-screen buttons; both ways
// must lead to the same steps and the same board.
TEST_F(TutorialFlows, DigitKeysPressTheTutorialsKeysAsClicksDo) {
    FirebaseMgr::Instance();
    app.StepSeconds(3.0);
    SceneManager::LoadScene(static_cast<int>(MyScenes::TUTORIAL));
    TutorialSceneMgr* mgr = ReachTutorial();
    ASSERT_NE(mgr, nullptr);
    ASSERT_EQ(mgr->CurrentStep()->StepId, 1);
    engine::Input::TapKey(engine::KeyCode::Digit4);  // Wrong here: only a click.
    // The tap is handled while frames run, so the step must not be read before stepping.
    app.Step(2);
    EXPECT_EQ(mgr->CurrentStep()->StepId, 1);
    engine::Input::TapKey(engine::KeyCode::Digit5);
    app.Step(2);
    EXPECT_EQ(mgr->CurrentStep()->StepId, 2);
    EXPECT_EQ(mgr->CurrentBoard()[40], 5);
}

// Runs the prompt's button handlers from a table, for a prompt opened from the settings and for a
// first run, and checks the event, the result property, the skipped flag and the tutorial
// requested.
TEST_F(TutorialFlows, PromptButtonsByWhoOpenedThePrompt) {
    FirebaseMgr::Instance();
    app.StepSeconds(3.0);
    TutorialProgress::SetBasicsCompleted(true);  // The gate stays quiet; the prompt is opened by hand.
    SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    app.Step(3);
    MainScene* menu = engine::FindObjectOfType<MainScene>();
    ASSERT_NE(menu, nullptr);
    using Source = TutorialLaunchSource;
    struct Case {
        const char* name;
        Source source;
        // A pointer to the handler, called directly on the menu. That allows Play to be tried with
        // the settings as source, although the prompt opened from there does not show its button.
        void (MainScene::*press)();
        const char* choice;  // The prompt-choice event, or none.
        const char* result;  // The first-run result afterwards.
        bool skipped;
        std::optional<TutorialEntryPoint> opened;  // The tutorial asked for, with the case's source.
    };
    // The play case has Setup as its source, yet its event is expected to name first_run and it
    // sets both the result and the skipped flag. The other Setup cases report no choice and leave
    // the flag cleared.
    const std::vector<Case> cases = {
        {"basics from the settings", Source::Setup, &MainScene::ButtonTutorialBasics_OnClick, nullptr, "",
         false, TutorialEntryPoint::Basics},
        {"techniques from the settings", Source::Setup, &MainScene::ButtonTutorialTechniques_OnClick, nullptr,
         "", false, TutorialEntryPoint::Techniques},
        {"restore from the settings", Source::Setup, &MainScene::ButtonTutorialRestoreProgress_OnClick,
         nullptr, "", false, std::nullopt},
        {"techniques on a first run", Source::FirstRun, &MainScene::ButtonTutorialTechniques_OnClick,
         "advanced", "started_advanced", true, TutorialEntryPoint::Techniques},
        {"play from the settings", Source::Setup, &MainScene::ButtonPlay_OnClick, "play", "play", true,
         std::nullopt},
        {"restore on a first run", Source::FirstRun, &MainScene::ButtonTutorialRestoreProgress_OnClick,
         "signin", "signin", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialProgress::SetOnboardingSkipped(false);
        // The flag and the pending request are reset for each case, so what one case leaves behind
        // cannot satisfy the next.
        TutorialRuntime::PendingEntryPoint = TutorialEntryPoint::Basics;
        TutorialRuntime::PendingLaunchSource = Source::Setup;
        // Events pile up over the cases, so the check is for a growth of one or none and not for a
        // total.
        const std::size_t choicesBefore = EventsStartingWith("tvr_tutorial_prompt_choice").size();
        if (c.source == Source::Setup) {
            menu->OpenTutorialPromptFromSetup();
            EXPECT_TRUE(UiDriver::IsShown("Dialogs/TutorialPromptPanel/Panel/CloseButton"));
            EXPECT_FALSE(UiDriver::IsShown("Dialogs/TutorialPromptPanel/Panel/PlayButton"));
        } else {
            // A first run is imitated by setting the source alone; the prompt is not opened again
            // for it.
            menu->tutorialPromptLaunchSource = Source::FirstRun;
        }
        (menu->*c.press)();
        const auto choices = EventsStartingWith("tvr_tutorial_prompt_choice");
        ASSERT_EQ(choices.size(), choicesBefore + (c.choice != nullptr ? 1 : 0));
        if (c.choice != nullptr) {
            EXPECT_EQ(choices.back(),
                      std::string("tvr_tutorial_prompt_choice source=first_run choice=") + c.choice);
        }
        // An empty result skips the check, because the property may still hold the value of an
        // earlier case.
        if (*c.result != '\0') {
            EXPECT_EQ(Property("tutorial_result"), c.result);
        }
        EXPECT_EQ(TutorialProgress::IsOnboardingSkipped(), c.skipped);
        // Where no tutorial is expected, the pending request is not compared.
        if (c.opened) {
            EXPECT_EQ(TutorialRuntime::PendingEntryPoint, *c.opened);
            EXPECT_EQ(TutorialRuntime::PendingLaunchSource, c.source);
        }
    }
    // Basics chosen from the settings leaves the map's difficulty at NORMAL, whereas the first-run
    // choice lowers it to VERY_EASY.
    EXPECT_EQ(DifficultyMgr::GetDifficulty(GameModeMgr::Mode::MAP), DifficultyMgr::Difficulty::NORMAL);
    menu->ButtonTutorialPromptClose_OnClick();
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/TutorialPromptPanel"));
}

}  // namespace
