// The account scene's idle icons: now and then, while its animator is idle, an icon hops or spins ("up",
// "down", "upspin", "downspin"), after a pause of 0 to 6 whole seconds. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"

class IconAnimation : public engine::Component {
  public:
    static constexpr int MAX_DELAY_SECONDS = 6;

    // Fires one of the four triggers, each with the same odds.
    void runAnimation();

    engine::Handle<engine::Animator> animator;  // Found on the icon's own object when it starts.
    bool delayedStartPending = false;

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    bool IsAnimatorPlaying() const;
    engine::Routine DelayedRun();
};
