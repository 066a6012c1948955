// Running a tutorial flow.
#include "shell/TutorialSceneMgr.h"

#include <algorithm>

#include "board/GridThemeMgr.h"
#include "board/KeypadKeys.h"
#include "core/Musicbg.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/ToastMgr.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "platform/Localization.h"
#include "shell/TutorialAnalytics.h"
#include "shell/TutorialProgress.h"

// Runs one tutorial flow from set-up to completion. Awake quiets the board's normal parts, and one
// frame after Start the set-up builds the keypad and board view, copies the pending entry point
// and loads the first step. Cell presses choose selectedCell, key presses write into currentBoard,
// and RefreshVisuals redraws text, board and keypad from those two and currentStep, so state must
// change before it is called. Once the step's allowed cells match the solved board, Advance loads
// the next step or FinishFlow stores the completion. Step animation and digit fade run beside this
// as routines that are stopped before being replaced.
bool TutorialSceneMgr::HasRequiredReferences() const {
    return gridRoot && keypadRoot && statusText && exitButton && !baseGridCell.IsEmpty();
}

void TutorialSceneMgr::Awake() {
    // The code below dereferences gridRoot and keypadRoot, so an incomplete scene is left as it is
    // here; SetUpAfterOneFrame reports it.
    if (!HasRequiredReferences())
        return;
    if (Musicbg* music = Musicbg::Instance())
        music->StopMusic();
    // The board's own theme and keys must not answer: a press here reaches only the tutorial.
    if (!legacyGridTheme)
        legacyGridTheme = gridRoot->GetComponent<GridThemeMgr>();
    if (GridThemeMgr* theme = legacyGridTheme.Get())
        theme->SetEnabled(false);
    // The disabled Number_Button components still matter: BuildKeypad finds them again and puts a
    // TutorialKeypadButton on the same objects.
    for (Number_Button* key : keypadRoot->GetComponentsInChildren<Number_Button>(true))
        key->SetEnabled(false);
    for (Rubber_Button* key : keypadRoot->GetComponentsInChildren<Rubber_Button>(true))
        key->SetEnabled(false);
    // The eraser is not among the required references, so it may be unset.
    if (engine::Button* eraser = eraseButton.Get())
        eraser->SetInteractable(false);
}

void TutorialSceneMgr::Start() {
    StartRoutine(SetUpAfterOneFrame());
}

void TutorialSceneMgr::OnDestroy() {
    // The listeners capture a raw this, so they have to be gone before the controller is.
    if (engine::Button* b = exitButton.Get())
        b->OnClick().RemoveOwner(this);
    if (engine::Button* b = continueButton.Get())
        b->OnClick().RemoveOwner(this);
}

engine::Routine TutorialSceneMgr::SetUpAfterOneFrame() {
    co_await engine::NextFrame();
    // The way out comes first: a scene missing another part must not trap the player.
    BindButtons();
    if (!HasRequiredReferences()) {
        // setUp stays false and no step is loaded, so cell and digit callbacks return early while
        // the exit button already works.
        Tavrin::LogE(MISSING_REFERENCES_ERROR);
        co_return;
    }
    BuildKeypad();
    boardView = std::make_unique<TutorialBoardView>(gridRoot.Get(), baseGridCell, cellGap, regionGap);
    // The cell callback holds a handle instead of a raw pointer, so a press that arrives after the
    // controller is gone finds null and does nothing.
    const engine::Handle<TutorialSceneMgr> self(this);
    boardView->Build([self](int index) {
        if (TutorialSceneMgr* mgr = self.Get())
            mgr->OnCellPressed(index);
    });
    // The animator keeps a raw pointer to the board view, so the view has to exist first and
    // outlive it.
    stepAnimator = std::make_unique<TutorialStepAnimator>(boardView.get());
    if (engine::Object* overlay = tutorialCompleted.Get()) {
        engine::CanvasGroup* group = overlay->GetComponent<engine::CanvasGroup>();
        if (group == nullptr)
            group = overlay->AddComponent<engine::CanvasGroup>();
        // Transparent and inactive until FinishFlow, which activates the object and starts the
        // fade from this zero alpha.
        group->SetAlpha(0.0f);
        completedGroup = group;
        overlay->SetActive(false);
    }
    setUp = true;
    // Copied before the started event and the first LoadStep, which both read the members. A later
    // Open changes the pending values but not this flow's copies.
    entryPoint = TutorialRuntime::PendingEntryPoint;
    launchSource = TutorialRuntime::PendingLaunchSource;
    TutorialAnalytics::LogTutorialStarted(entryPoint, launchSource);
    LoadStep(TutorialStepCatalog::GetFirstStep(entryPoint));
}

void TutorialSceneMgr::BindButtons() {
    if (engine::Button* b = exitButton.Get()) {
        // Removing this owner's listener first keeps a repeated call from making one click act
        // twice.
        b->OnClick().RemoveOwner(this);
        b->OnClick().Add([this] { OnExitPressed(); }, this);
    }
    if (engine::Button* b = continueButton.Get()) {
        b->OnClick().RemoveOwner(this);
        b->OnClick().Add([this] { OnContinuePressed(); }, this);
    }
}

void TutorialSceneMgr::BuildKeypad() {
    keypadButtons.clear();
    for (Number_Button* key : keypadRoot->GetComponentsInChildren<Number_Button>(true)) {
        // A button component already on the key is reused, so a second build does not stack
        // another one on it.
        TutorialKeypadButton* button = key->GetObject()->GetComponent<TutorialKeypadButton>();
        if (button == nullptr)
            button = key->GetObject()->AddComponent<TutorialKeypadButton>();
        button->Initialize(this, key);
        keypadButtons.emplace_back(button);
    }
}

void TutorialSceneMgr::LoadStep(int stepId) {
    currentStep = TutorialStepCatalog::GetStep(entryPoint, stepId);
    if (!currentStep) {
        FinishFlow();  // A step the catalogue lacks ends the flow as completed.
        return;
    }
    currentBoard = currentStep->InitialBoard;
    std::vector<int> newDigits;
    // Compares the two starting boards, not what the player typed. From Basics step 1 to 2, cells
    // 36, 38, 40, 42, 43 and 44 go from empty to a digit and fade in; 40 is among them although
    // the player has just filled it. The first step has no previous board, so nothing fades.
    if (previousBoard) {
        for (std::size_t i = 0; i < currentBoard.size(); ++i) {
            if ((*previousBoard)[i] == 0 && currentBoard[i] > 0)
                newDigits.push_back(static_cast<int>(i));
        }
    }
    const std::set<int> allowed = currentStep->GetAllowedCells();
    // A lone allowed cell is selected for the player, as cell 40 in Basics step 1. With several,
    // as in Basics step 4, nothing is selected until a tap.
    selectedCell = allowed.size() == 1 ? *allowed.begin() : -1;
    // The board is drawn before the animation and the fade start, since both work on cells that
    // already show the new step.
    RefreshVisuals();
    RestartStepAnimation();
    RestartDigitFade(std::move(newDigits));
    previousBoard = currentStep->InitialBoard;
}

void TutorialSceneMgr::RefreshVisuals() {
    if (engine::Text* text = statusText.Get())
        text->SetText(currentStep ? currentStep->Message : std::string());
    if (boardView && currentStep) {
        // While a one-shot animation plays, the focus and the row, column and region marks are
        // hidden; the selected cell is still passed on.
        const int focus = suppressBaseHighlights ? -1 : currentStep->FocusCellIndex;
        const bool highlights = !suppressBaseHighlights;
        boardView->ApplyBoard(
            &*currentStep, currentBoard, currentStep->SolvedBoard, currentStep->GetAllowedCells(),
            selectedCell, focus, highlights && currentStep->HighlightRow,
            highlights && currentStep->HighlightColumn, highlights && currentStep->HighlightRegion);
    }
    UpdateKeypadState();
}

void TutorialSceneMgr::UpdateKeypadState() {
    // Without a valid selection wanted stays 0 and open is false, so the whole keypad is blocked.
    int wanted = 0;
    if (currentStep && selectedCell >= 0 && selectedCell < 81)
        wanted = currentStep->SolvedBoard[static_cast<std::size_t>(selectedCell)];
    // Filling the selected cell closes the keypad until another empty cell is chosen or a step
    // loads. With cell 40 empty in Basics step 1, wanted is 5 and just that key is open.
    const bool open = !flowCompleted && selectedCell >= 0 && selectedCell < 81 &&
                      currentBoard[static_cast<std::size_t>(selectedCell)] == 0;
    for (const auto& handle : keypadButtons) {
        if (TutorialKeypadButton* button = handle.Get())
            button->SetInteractable(open && button->Value == wanted);
    }
}

void TutorialSceneMgr::OnCellPressed(int cellIndex) {
    if (flowCompleted || !currentStep || cellIndex < 0 || cellIndex >= 81)
        return;
    // Cells outside the step's list and cells already filled are ignored, and the earlier
    // selection stays.
    if (currentStep->GetAllowedCells().count(cellIndex) == 0 ||
        currentBoard[static_cast<std::size_t>(cellIndex)] != 0)
        return;
    selectedCell = cellIndex;
    RefreshVisuals();
}

void TutorialSceneMgr::HandleKeypadInput(int number) {
    if (flowCompleted || !currentStep)
        return;
    if (selectedCell < 0) {
        ToastMgr::Instance()->ShowMessage(
            platform::Localization::Translate("Tutorial/selectCellFirst", "Tap a cell first"),
            ToastMgr::MessageSeverity::NORMAL);
        return;
    }
    const std::set<int> allowed = currentStep->GetAllowedCells();
    const std::size_t cell = static_cast<std::size_t>(selectedCell);
    // Checks the digit again without relying on the key's interactable state, so a wrong digit
    // changes nothing and plays no sound.
    if (allowed.count(selectedCell) == 0 || cell >= currentBoard.size() || currentBoard[cell] != 0 ||
        number != currentStep->SolvedBoard[cell])
        return;
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(SFX_Manager::AudioClip::RIGHT);
    // Written before the refresh, because UpdateKeypadState closes the keys by seeing this cell
    // filled.
    currentBoard[cell] = number;
    RefreshVisuals();
    // The step is solved when every allowed cell holds its solved digit, in whatever order they
    // were filled. Basics step 4 needs 8, 2, 6 and 5 in cells 12, 26, 58 and 79.
    const bool solved = std::all_of(allowed.begin(), allowed.end(), [this](int i) {
        const std::size_t u = static_cast<std::size_t>(i);
        return currentBoard[u] == currentStep->SolvedBoard[u];
    });
    if (solved)
        Advance();
}

void TutorialSceneMgr::HandleBlockedKeypadInput() {
    // Gives the hint just when no cell is selected; with a selection, a blocked key stays silent.
    if (flowCompleted || !currentStep || selectedCell >= 0)
        return;
    ToastMgr::Instance()->ShowMessage(
        platform::Localization::Translate("Tutorial/selectCellFirst", "Tap a cell first"),
        ToastMgr::MessageSeverity::NORMAL);
}

void TutorialSceneMgr::Advance() {
    // Zero, the default of NextStepId, or a negative id ends the flow.
    const int next = currentStep ? currentStep->NextStepId : 0;
    if (next <= 0)
        FinishFlow();
    else
        LoadStep(next);
}

void TutorialSceneMgr::FinishFlow() {
    // Set first, because the input handlers, UpdateKeypadState and OnExitPressed all test it. The
    // refresh at the end then blocks every key.
    flowCompleted = true;
    StopStepAnimation();
    TutorialAnalytics::LogTutorialCompleted(entryPoint, launchSource);
    if (entryPoint == TutorialEntryPoint::Techniques)
        TutorialProgress::SetTechniquesCompleted(true);
    else
        TutorialProgress::SetBasicsCompleted(true);
    // currentStep is empty here when LoadStep found no step for the id.
    if (currentStep) {
        if (engine::Text* text = statusText.Get())
            text->SetText(platform::Localization::Translate("Tutorial/completed", "You're ready to play"));
    }
    if (engine::Object* overlay = tutorialCompleted.Get()) {
        overlay->SetActive(true);
        StartRoutine(FadeInOverlay());
    }
    UpdateKeypadState();
}

engine::Routine TutorialSceneMgr::FadeInOverlay() {
    engine::CanvasGroup* group = completedGroup.Get();
    if (group == nullptr)
        co_return;
    group->SetAlpha(0.0f);
    float elapsed = 0.0f;
    // Alpha follows elapsed time, so with 0.5 s and frames of 0.125 s it goes 0.25, 0.5, 0.75, 1.
    // A duration of zero skips the loop and with it the division.
    while (elapsed < completedFadeDuration) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
        // Looked up again after each wait, since the overlay can go away between frames.
        if (engine::CanvasGroup* g = completedGroup.Get())
            g->SetAlpha(elapsed / completedFadeDuration);
    }
    // Brings an overshoot back to full: 0.6 s elapsed of 0.5 s would leave 1.2.
    if (engine::CanvasGroup* g = completedGroup.Get())
        g->SetAlpha(1.0f);
}

void TutorialSceneMgr::StopStepAnimation() {
    if (stepAnimation.IsRunning())
        StopRoutine(stepAnimation);
    stepAnimation = {};
    // A stopped routine does not reach its own reset of this flag, so the base highlights would
    // otherwise stay hidden.
    suppressBaseHighlights = false;
    if (boardView)
        boardView->ClearTransientStates();
}

void TutorialSceneMgr::RestartStepAnimation() {
    StopStepAnimation();
    if (flowCompleted || !currentStep || !currentStep->Animation || !stepAnimator)
        return;
    const bool once = !currentStep->Animation->Loop;
    // Must be set before the refresh below, which is what takes the base highlights off the board.
    // A looping animation leaves them visible.
    suppressBaseHighlights = once;
    if (once)
        RefreshVisuals();
    stepAnimation = StartRoutine(RunStepAnimation(currentStep->Animation, once));
}

engine::Routine TutorialSceneMgr::RunStepAnimation(std::optional<TutorialStepAnimationDefinition> animation,
                                                   bool once) {
    // The definition travels by value, so the routine does not depend on currentStep, which
    // LoadStep replaces. With a looping definition that has paths, this await goes on until
    // StopStepAnimation ends the routine.
    co_await stepAnimator->PlayLoop(std::move(animation));
    if (once) {
        // The marks stay until the next step's load clears them.
        suppressBaseHighlights = false;
        RefreshVisuals();
    }
}

void TutorialSceneMgr::RestartDigitFade(std::vector<int> newDigits) {
    // An earlier fade is stopped even when the new step brings no digits.
    if (digitFade.IsRunning())
        StopRoutine(digitFade);
    digitFade = {};
    if (newDigits.empty() || !boardView || !currentStep)
        return;
    // Basics steps 2 to 4 fade their digits in over a full second; other steps use
    // newNumbersFadeDuration.
    const bool slowBasics =
        entryPoint != TutorialEntryPoint::Techniques && currentStep->StepId >= 2 && currentStep->StepId <= 4;
    const float duration = slowBasics ? 1.0f : newNumbersFadeDuration;
    digitFade = StartRoutine(boardView->FadeInValues(std::move(newDigits), duration));
}

void TutorialSceneMgr::OnExitPressed() {
    SFX_Manager::PlayClick();
    // Leaving after completion is not an abandonment. Before it, the step id is reported, or 0
    // when no step is loaded.
    if (!flowCompleted)
        TutorialAnalytics::LogTutorialAbandoned(entryPoint, launchSource,
                                                currentStep ? currentStep->StepId : 0);
    if (Musicbg* music = Musicbg::Instance())
        music->ResumeMusic();
    // Leaving unfinished Basics marks onboarding as skipped; leaving Techniques does not.
    if (!flowCompleted && entryPoint == TutorialEntryPoint::Basics)
        TutorialProgress::SetOnboardingSkipped(true);
    LoadSceneThroughLoader(static_cast<int>(MyScenes::MAIN_MENU));
}

void TutorialSceneMgr::OnContinuePressed() {
    SFX_Manager::PlayClick();
    if (Musicbg* music = Musicbg::Instance())
        music->ResumeMusic();
    // A first run continues to the level map, a tutorial opened from the set-up returns to the
    // main menu. Progress was already stored by FinishFlow.
    LoadSceneThroughLoader(static_cast<int>(
        launchSource == TutorialLaunchSource::FirstRun ? MyScenes::MAP_LEVELS : MyScenes::MAIN_MENU));
}

void TutorialSceneMgr::LoadSceneThroughLoader(int buildIndex) {
    if (SceneMgr* loader = SceneMgr::Instance())
        loader->LoadScene(static_cast<MyScenes>(buildIndex));
    else
        engine::SceneManager::LoadScene(buildIndex);
}
