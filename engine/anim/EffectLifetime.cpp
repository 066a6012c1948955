// A one-shot effect: grows, fades and destroys its object at the end of its lifetime.
#include "engine/anim/EffectLifetime.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Maps elapsed time to scale and alpha, once on enabling so the first look is right before any
// Update, then each frame until the lifetime is over.
void EffectLifetime::OnEnable() {
    Apply();
}

void EffectLifetime::Update() {
    elapsed_ += Time::DeltaTime();
    if (elapsed_ >= lifetime_) {
        Destroy(GetObject());
        return;
    }
    Apply();
}

void EffectLifetime::Apply() {
    // A zero lifetime counts as finished, which avoids dividing by zero.
    const float t = lifetime_ > 0.0f ? elapsed_ / lifetime_ : 1.0f;
    if (auto* rect = GetComponent<RectTransform>()) {
        const float s = scaleFrom_ + (scaleTo_ - scaleFrom_) * t;
        rect->SetLocalScale({s, s, 1.0f});
    }
    if (auto* group = GetComponent<CanvasGroup>()) {
        // With fadeFrom_ 0.4, t = 0.7 gives a fade of 0.5. At 1 the effect never fades.
        const float fade = fadeFrom_ < 1.0f ? (t - fadeFrom_) / (1.0f - fadeFrom_) : 0.0f;
        group->SetAlpha(fade > 0.0f ? 1.0f - fade : 1.0f);
    }
}

}  // namespace engine
