// The random pop.
#include "widgets/AnimSpinAndScale.h"

#include <algorithm>

#include "engine/Time.h"
#include "platform/Random.h"

// Runs one routine that waits, pops and repeats while the component is enabled. Enabling hides the
// picture at scale 0 before starting the routine, and the running check keeps a second one from
// fighting over the same pose. Disabling stops it and hides the picture again.
void AnimSpinAndScale::OnEnable() {
    SetPose(0.0f, 0.0f);
    if (!loop.IsRunning())
        loop = StartRoutine(Loop());
}

void AnimSpinAndScale::OnDisable() {
    StopRoutine(loop);
    SetPose(0.0f, 0.0f);
}

void AnimSpinAndScale::StopAnimationLoop(bool showSprite) {
    StopRoutine(loop);
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        const float s = showSprite ? maxScale : 0.0f;
        rect->SetLocalScale({s, s, 1.0f});
    }
}

void AnimSpinAndScale::SetPose(float scale, float degrees) {
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        rect->SetLocalScale({scale, scale, 1.0f});
        rect->SetLocalRotationZ(degrees);
    }
}

engine::Routine AnimSpinAndScale::Loop() {
    while (true) {
        SetPose(0.0f, 0.0f);
        co_await engine::WaitSeconds(platform::Random::Range(minDelay, maxDelay));
        const float d = platform::Random::Range(minDuration, maxDuration);
        const float peak = platform::Random::Range(minScale, maxScale);
        float elapsed = 0.0f;
        while (elapsed < d) {
            const float p = d > 0.0f ? std::clamp(elapsed / d, 0.0f, 1.0f) : 1.0f;
            // A triangle: p of 0.25 gives 0.5, 0.5 gives the full peak, 0.75 gives 0.5 again. The
            // pose reset at the top of the outer loop finishes the shrink.
            const float shape = p <= 0.5f ? 2.0f * p : 1.0f - 2.0f * (p - 0.5f);
            SetPose(peak * shape, p * rotations * 360.0f);
            co_await engine::NextFrame();
            elapsed += engine::Time::DeltaTime();
        }
    }
}
