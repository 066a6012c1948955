// Plays a tutorial step's animation on the board: sources, paths cell by cell, then the target, looping or
// once. A plain object; its sequence runs as a routine of the scene's controller. UI state only.
#pragma once

#include <optional>

#include "engine/Routine.h"
#include "shell/TutorialBoardView.h"
#include "shell/TutorialStepCatalog.h"

class TutorialStepAnimator {
  public:
    explicit TutorialStepAnimator(TutorialBoardView* boardView) : boardView(boardView) {}

    // Ends at once without an animation or paths; a looping one runs until its routine is stopped.
    engine::Routine PlayLoop(std::optional<TutorialStepAnimationDefinition> animation);

  private:
    TutorialBoardView* boardView;  // Owned by the controller that owns this animator.
};
