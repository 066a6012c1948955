// The golden-legacy dialog, shown once after the import of the previous app to a player with a large old
// coin balance: once its opening animation has played, the coin value counts up with a fill bar and ends
// with confetti, a sound and the continue button. The game server credits the reward, so no balance
// changes here. Holds UI state only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class MigrationGoldenLegacyPanel : public engine::Component {
  public:
    static constexpr float MIN_FILL_SECONDS = 0.01f;

    // The shown value after t (0 to 1) of the fill: round(target × (1 − (1 − t)³)), halves to even.
    static int EasedValue(int target, float t);

    void OnShowAnimationFinished();  // Called by the opening animation: reveal at once.

    engine::Handle<engine::Slider> imageFillerSlider;  // Optional.
    engine::Handle<engine::Text> coinValueText;        // Optional.
    engine::Handle<engine::Object> btnContinue;        // Optional; an object with a button.
    engine::Handle<engine::Object> confetti;           // Optional.
    float fillDurationSeconds = 2.0f;
    engine::Handle<engine::Animator> panelAnimator;  // Optional; else the panel's own.
    std::string openStateName = "AnimatedPanel_Open";
    int openStateLayer = 0;

    int targetCoins = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ResetView();
    void Reveal();
    engine::Routine Fill();
    void SetValue(int value);
    void Finish();

    engine::RoutineHandle waitRoutine_;
    engine::RoutineHandle revealRoutine_;
};
