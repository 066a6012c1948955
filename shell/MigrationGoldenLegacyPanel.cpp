// The golden-legacy dialog's count-up.
#include "shell/MigrationGoldenLegacyPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/SFX_Manager.h"
#include "engine/Time.h"
#include "platform/Culture.h"
#include "progress/UserMgr.h"
#include "shell/OpenAnimationWait.h"

namespace {

// Counts the coin value up from zero to the player's balance while a bar fills, then shows the
// confetti, enables the continue button and plays a sound. OnEnable resets the view and waits for
// the opening animation; the waiter or OnShowAnimationFinished calls Reveal, which starts Fill,
// and Fill advances frame by frame until it calls Finish. Disabling the panel stops both routines,
// and enabling it again starts over from zero.
void SetInteractable(const engine::Handle<engine::Object>& object, bool on) {
    if (engine::Object* o = object.Get()) {
        if (engine::Button* b = o->GetComponent<engine::Button>())
            b->SetInteractable(on);
    }
}

void Show(const engine::Handle<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.Get())
        o->SetActive(shown);
}

}  // namespace

int MigrationGoldenLegacyPanel::EasedValue(int target, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Cubic ease-out, fast at first and slow at the end: for target 1000 at t 0.5 the inverse
    // cubed is 0.125, which gives 875.
    const double inverse = 1.0 - t;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<int>(std::nearbyint(target * (1.0 - inverse * inverse * inverse)));
}

void MigrationGoldenLegacyPanel::OnEnable() {
    ResetView();
    StopRoutine(waitRoutine_);
    engine::Animator* animator = panelAnimator.Get();
    if (animator == nullptr)
        animator = GetComponent<engine::Animator>();
    waitRoutine_ = StartRoutine(OpenAnimationWait::Run(engine::Handle<engine::Animator>(animator),
                                                       openStateName, [this] { Reveal(); }));
}

void MigrationGoldenLegacyPanel::OnDisable() {
    StopRoutine(waitRoutine_);
    StopRoutine(revealRoutine_);
}

void MigrationGoldenLegacyPanel::OnShowAnimationFinished() {
    // Without this stop the waiter could still fire later and restart the count from zero.
    StopRoutine(waitRoutine_);
    Reveal();
}

void MigrationGoldenLegacyPanel::ResetView() {
    if (engine::Slider* bar = imageFillerSlider.Get())
        bar->SetValue(0.0f);
    SetValue(0);
    Show(confetti, false);
    SetInteractable(btnContinue, false);
}

void MigrationGoldenLegacyPanel::SetValue(int value) {
    if (engine::Text* text = coinValueText.Get())
        text->SetText(platform::Culture::Current().FormatN0(static_cast<std::int64_t>(value)));
}

void MigrationGoldenLegacyPanel::Reveal() {
    // A repeated call replaces the running fill, so two never write the text and the bar at once.
    StopRoutine(revealRoutine_);
    revealRoutine_ = StartRoutine(Fill());
}

engine::Routine MigrationGoldenLegacyPanel::Fill() {
    targetCoins = UserMgr::GetCoins();
    // The floor keeps the division below away from zero when the configured duration is 0 or
    // negative.
    const float duration = std::max(MIN_FILL_SECONDS, fillDurationSeconds);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        SetValue(EasedValue(targetCoins, t));
        if (engine::Slider* bar = imageFillerSlider.Get())
            bar->SetValue(t);
    }
    Finish();
}

void MigrationGoldenLegacyPanel::Finish() {
    SetValue(targetCoins);
    if (engine::Slider* bar = imageFillerSlider.Get())
        bar->SetValue(1.0f);
    Show(confetti, true);
    SetInteractable(btnContinue, true);
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(SFX_Manager::AudioClip::ACHIEVEMENT);
}
