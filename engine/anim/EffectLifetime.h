// A short visual effect that plays once and removes itself: over its lifetime its object grows from one
// scale to another and, through a canvas group on the object, fades out over the last part; at the end
// the object is destroyed. Scaled time, so a paused game holds the effect where it is.
#pragma once

#include "engine/Component.h"

namespace engine {

class EffectLifetime : public Component {
  public:
    float Lifetime() const { return lifetime_; }
    void SetLifetime(float seconds) { lifetime_ = seconds > 0.0f ? seconds : 0.0f; }
    // The part of the lifetime (0..1) after which the effect fades; 0 fades from the start.
    void SetFadeFrom(float fraction) {
        fadeFrom_ = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    }
    void SetScale(float from, float to) {
        scaleFrom_ = from;
        scaleTo_ = to;
    }
    float Elapsed() const { return elapsed_; }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Apply();

    float lifetime_ = 0.6f;
    float fadeFrom_ = 0.4f;
    float scaleFrom_ = 1.0f;
    float scaleTo_ = 1.0f;
    float elapsed_ = 0.0f;
};

}  // namespace engine
