// The transmutation dialog, shown once after the import of the previous app to a player with a small old
// coin balance: once its opening animation has played, copies of the coin fly one after another to the
// gem while a bar fills, the coins become gems (up to the cap) and it ends with confetti, a sound and the
// continue button. Holds UI state; the gem balance it sets is the wallet's.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

class MigrationTransmutationPanel : public engine::Component {
  public:
    static constexpr float MIN_FILL_SECONDS = 0.01f;

    void OnShowAnimationFinished();  // Called by the opening animation: reveal at once.

    engine::Handle<engine::Slider> imageFillerSlider;
    engine::Handle<engine::Image> coinIcon;             // The coin picture that is copied.
    engine::Handle<engine::Image> destinationGemImage;  // The gem picture the copies fly to.
    engine::Handle<engine::Object> btnContinue;         // An object with a button.
    engine::Handle<engine::Object> confetti;
    float fillDurationSeconds = 2.5f;
    engine::Handle<engine::Animator> panelAnimator;  // Optional; else the panel's own.
    std::string openStateName = "AnimatedPanel_Open";
    int openStateLayer = 0;

    int targetCoins = 0;
    int targetGems = 0;
    bool applyGemsSyncOnFinalize = false;
    std::vector<engine::Handle<engine::Object>> activeCoins;  // The flying copies; owned by the panel.

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ResetView();
    void DestroyCoins();
    void Reveal();
    engine::Routine Transmute();
    engine::Routine FlyCoin(int index, float seconds);
    engine::Object* CopyCoin();
    void SetFill(float value);
    void Finalize();

    engine::RoutineHandle waitRoutine_;
    engine::RoutineHandle revealRoutine_;
};
