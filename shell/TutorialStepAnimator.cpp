// The step animation's sequence.
#include "shell/TutorialStepAnimator.h"

// Marks cells on the board one after another with timed waits: for each path its source, then its
// cells, and at the end the target. It owns its copy of the definition, so the reference stays
// valid across the waits.
engine::Routine TutorialStepAnimator::PlayLoop(std::optional<TutorialStepAnimationDefinition> animation) {
    using State = TutorialCellView::TransientState;
    if (!animation || animation->PathCellIndexes.empty() || boardView == nullptr)
        co_return;
    const TutorialStepAnimationDefinition& a = *animation;
    boardView->ClearTransientStates();
    while (true) {
        for (std::size_t k = 0; k < a.PathCellIndexes.size(); ++k) {
            // The source list may be shorter than the paths.
            if (a.SourceCellIndexes && k < a.SourceCellIndexes->size() && (*a.SourceCellIndexes)[k] >= 0)
                boardView->SetTransientState((*a.SourceCellIndexes)[k], State::Source);
            // An absent path marks nothing but still takes the pause after it.
            if (const auto& path = a.PathCellIndexes[k]) {
                for (int cell : *path) {
                    boardView->SetTransientState(cell, a.HighlightPathAsSource ? State::Source : State::Path);
                    co_await engine::WaitSeconds(a.StepDelaySeconds);
                }
            }
            co_await engine::WaitSeconds(a.BetweenPathsDelaySeconds);
        }
        if (a.TargetCellIndex >= 0)
            boardView->SetTransientState(a.TargetCellIndex, State::Target);
        co_await engine::WaitSeconds(a.EndHoldSeconds);
        // A one-shot run leaves its marks on the board.
        if (!a.Loop)
            co_return;
        boardView->ClearTransientStates();
    }
}
