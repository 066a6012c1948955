// The wait for a panel's opening animation.
#include "shell/OpenAnimationWait.h"

// Polls the animator once a frame, first for the open state, then for its normalized time to reach
// 1, and then calls reveal.
bool OpenAnimationWait::IsOpenState(const engine::Animator& animator, const std::string& openStateName) {
    const std::string& state = animator.CurrentStateName();
    return state == openStateName || state == BASE_LAYER + openStateName;
}

engine::Routine OpenAnimationWait::Run(engine::Handle<engine::Animator> animator, std::string openStateName,
                                       std::function<void()> reveal) {
    if (animator) {
        // An animator destroyed meanwhile ends both loops, and reveal still runs.
        while (animator && !IsOpenState(*animator.Get(), openStateName))
            co_await engine::NextFrame();
        while (animator && animator.Get()->NormalizedTime() < 1.0f)
            co_await engine::NextFrame();
    }
    reveal();
}
