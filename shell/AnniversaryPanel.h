// The anniversary dialog: celebrates the account's age in years with a short timed sequence (the previous
// year's badge shrinks away, the new one pops in with rays and confetti, a hold, a fade-out) and then
// closes itself. Holds UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/LoadingCircle.h"

class AnniversaryPanel : public engine::Component {
  public:
    static constexpr float POP_OVERSHOOT = 1.2f;
    static constexpr float TITLE_FADE_FRACTION = 0.1f;
    static constexpr float MIN_STEP_SECONDS = 0.01f;

    void SetYears(int years) { pendingYears = years > 0 ? years : 0; }

    // The pop-in's scale after t (0 to 1): an ease-out that overshoots by POP_OVERSHOOT, 1 at the end.
    static float PopScale(float t);

    engine::Handle<engine::Image> badgeImage;
    engine::Handle<engine::Text> yearValueText;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::CanvasGroup> titleGroup;  // Default: the one on titleText.
    engine::Handle<engine::Object> rays;
    engine::Handle<engine::Object> confetti;
    engine::Handle<LoadingCircle> raysSpinner;
    float popDurationSeconds = 0.35f;
    float shrinkDurationSeconds = 0.2f;
    float preShrinkHoldSeconds = 0.2f;
    float holdDurationSeconds = 2.0f;
    float fadeDurationSeconds = 0.35f;
    engine::Handle<engine::CanvasGroup> canvasGroup;  // Default: the panel's own.

    int pendingYears = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ResetView();
    void ShowBadge(int years);
    void SetBadgeScale(float scale);
    engine::Routine Sequence();
    engine::CanvasGroup* TitleGroup() const;
    engine::CanvasGroup* PanelGroup() const;

    engine::RoutineHandle sequence_;
};
