// Waits for a panel's opening animation: until its animator is in the open state (by short name, or by
// the layer-qualified full name) and that state has played through once. The engine's animators have one
// layer, so the layer number the panels carry selects nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"

class OpenAnimationWait {
  public:
    OpenAnimationWait() = delete;

    static constexpr const char* BASE_LAYER = "Base Layer.";

    static bool IsOpenState(const engine::Animator& animator, const std::string& openStateName);
    // Ends at once without an animator; then calls reveal.
    static engine::Routine Run(engine::Handle<engine::Animator> animator, std::string openStateName,
                               std::function<void()> reveal);
};
