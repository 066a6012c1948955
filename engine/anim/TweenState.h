// Engine-internal: what the tween runner keeps for one tween. Game code holds Tween handles instead.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Handle.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"

namespace engine::detail {

struct TweenState {
    std::uint64_t id = 0;
    float duration = 0.0f;
    float delayLeft = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever.
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    Handle<HandleTarget> target;
    bool hasTarget = false;  // A target was set: its death ends the tween.
    // The runner's list of the live tweens of its target (TweenTargetIndex).
    const HandleTarget* indexedUnder = nullptr;
    TweenState* prevSameTarget = nullptr;
    TweenState* nextSameTarget = nullptr;

    std::function<void()> capture;     // Reads the start values when the tween starts.
    std::function<void(float)> apply;  // Writes the value at an eased progress (may overshoot 0..1).
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    std::int64_t createdFrame = 0;
    float elapsed = 0.0f;
    bool started = false;
    bool dead = false;
};

}  // namespace engine::detail
