// The tutorial scene's controller: runs one flow (Basics or Techniques) step by step on the tutorial board,
// lets only the allowed cells and the right digit be used, stores the flow's completion and reports the
// funnel. UI state, except the progress flags it stores through TutorialProgress.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/TutorialBoardView.h"
#include "shell/TutorialKeypadButton.h"
#include "shell/TutorialRuntime.h"
#include "shell/TutorialStepAnimator.h"
#include "shell/TutorialStepCatalog.h"

class GridThemeMgr;

class TutorialSceneMgr : public engine::Component {
  public:
    static constexpr const char* MISSING_REFERENCES_ERROR =
        "TutorialSceneMgr: missing serialized references in Tutorial scene.";

    // Set in the scene.
    engine::Handle<engine::Text> statusText;
    engine::Handle<engine::Button> exitButton;
    engine::Handle<engine::Button> eraseButton;  // The keypad's eraser, kept disabled.
    engine::Handle<engine::RectTransform> gridRoot;
    engine::Handle<engine::Object> keypadRoot;
    engine::Template baseGridCell;
    engine::Handle<GridThemeMgr> legacyGridTheme;  // Taken from gridRoot when not set.
    engine::Handle<engine::Object> tutorialCompleted;
    engine::Handle<engine::Button> continueButton;

    float cellGap = 2.0f;
    float regionGap = 3.0f;
    float completedFadeDuration = 0.5f;
    float newNumbersFadeDuration = 0.28f;

    // Callbacks of the board's cells and the keypad's buttons.
    void OnCellPressed(int cellIndex);
    void HandleKeypadInput(int number);
    void HandleBlockedKeypadInput();
    void OnExitPressed();
    void OnContinuePressed();
    void BtnContinue_OnClick() { OnContinuePressed(); }

    // Read access for the scene's tests.
    const TutorialBoardView* BoardView() const { return boardView.get(); }
    const std::vector<engine::Handle<TutorialKeypadButton>>& KeypadButtons() const { return keypadButtons; }
    const std::optional<TutorialStepDefinition>& CurrentStep() const { return currentStep; }
    const TutorialBoard& CurrentBoard() const { return currentBoard; }
    int SelectedCell() const { return selectedCell; }
    bool IsFlowCompleted() const { return flowCompleted; }
    bool IsSuppressingBaseHighlights() const { return suppressBaseHighlights; }
    TutorialEntryPoint EntryPoint() const { return entryPoint; }
    TutorialLaunchSource LaunchSource() const { return launchSource; }
    bool IsSetUp() const { return setUp; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool HasRequiredReferences() const;
    engine::Routine SetUpAfterOneFrame();
    void BindButtons();
    void BuildKeypad();
    void LoadStep(int stepId);
    void RefreshVisuals();
    void UpdateKeypadState();
    void Advance();
    void FinishFlow();
    void RestartStepAnimation();
    void StopStepAnimation();
    engine::Routine RunStepAnimation(std::optional<TutorialStepAnimationDefinition> animation, bool once);
    void RestartDigitFade(std::vector<int> newDigits);
    engine::Routine FadeInOverlay();
    static void LoadSceneThroughLoader(int buildIndex);

    std::unique_ptr<TutorialBoardView> boardView;
    std::unique_ptr<TutorialStepAnimator> stepAnimator;
    std::vector<engine::Handle<TutorialKeypadButton>> keypadButtons;
    TutorialEntryPoint entryPoint = TutorialEntryPoint::Basics;
    TutorialLaunchSource launchSource = TutorialLaunchSource::Setup;
    std::optional<TutorialStepDefinition> currentStep;  // The controller's own copy of the step.
    TutorialBoard currentBoard{};
    int selectedCell = -1;
    bool flowCompleted = false;
    std::optional<TutorialBoard> previousBoard;
    bool suppressBaseHighlights = false;
    bool setUp = false;
    engine::Handle<engine::CanvasGroup> completedGroup;
    engine::RoutineHandle stepAnimation;
    engine::RoutineHandle digitFade;
};
