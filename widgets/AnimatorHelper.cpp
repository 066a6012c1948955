// Switching an animation controller off.
#include "widgets/AnimatorHelper.h"

#include "engine/anim/Animator.h"

void AnimatorHelper::DisableAnimator() {
    if (auto* animator = GetComponent<engine::Animator>())
        animator->SetEnabled(false);
}
