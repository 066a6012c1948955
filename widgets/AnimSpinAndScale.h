// A random pop: after a random pause the picture grows to a random size while it turns, shrinks back to
// nothing, and starts over, as long as it is enabled. Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"

class AnimSpinAndScale : public engine::Component {
  public:
    float minDuration = 0.8f;
    float maxDuration = 1.5f;
    float rotations = 1.0f;
    float minDelay = 0.0f;
    float maxDelay = 2.0f;
    float minScale = 0.8f;
    float maxScale = 1.2f;

    // Stops the loop and leaves the picture at maxScale (showSprite) or at scale 0.
    void StopAnimationLoop(bool showSprite);
    bool IsLooping() const { return loop.IsRunning(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Loop();
    void SetPose(float scale, float degrees);

    engine::RoutineHandle loop;
};
