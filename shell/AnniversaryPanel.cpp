// The anniversary dialog's sequence.
#include "shell/AnniversaryPanel.h"

#include <algorithm>
#include <string>

#include "core/SFX_Manager.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "progress/BadgeMgr.h"

namespace {

// Plays a timed celebration as one coroutine that starts when the panel is enabled and ends by
// deactivating it. SetYears has to come before the activation, because OnEnable closes the panel
// at once when no years are pending. Step keeps each animated duration above zero, so the loops
// can divide by it and run at least one frame. Scene references are handles that may be empty, and
// a missing one skips its effect without stopping the sequence.
float Step(float seconds) {
    return std::max(AnniversaryPanel::MIN_STEP_SECONDS, seconds);
}

void Show(const engine::Handle<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.Get())
        o->SetActive(shown);
}

}  // namespace

float AnniversaryPanel::PopScale(float t) {
    const float u = std::clamp(t, 0.0f, 1.0f) - 1.0f;
    return 1.0f + u * u * (u * (1.0f + POP_OVERSHOOT) + POP_OVERSHOOT);
}

// Prefers the group set in the scene, then the one on the title's own object; null when neither
// exists, so callers must check.
engine::CanvasGroup* AnniversaryPanel::TitleGroup() const {
    if (engine::CanvasGroup* group = titleGroup.Get())
        return group;
    const engine::Text* title = titleText.Get();
    return title != nullptr ? title->GetComponent<engine::CanvasGroup>() : nullptr;
}

engine::CanvasGroup* AnniversaryPanel::PanelGroup() const {
    if (engine::CanvasGroup* group = canvasGroup.Get())
        return group;
    return GetComponent<engine::CanvasGroup>();
}

// The view is reset before anything else, so a run cut short earlier leaves no trace, and the old
// routine is stopped so that two never drive the same badge.
void AnniversaryPanel::OnEnable() {
    ResetView();
    StopRoutine(sequence_);
    if (pendingYears <= 0) {
        GetObject()->SetActive(false);
        return;
    }
    sequence_ = StartRoutine(Sequence());
}

void AnniversaryPanel::OnDisable() {
    StopRoutine(sequence_);
}

// Undoes what the last fade-out left behind (zero alpha, no input) and hides everything the
// sequence reveals later.
void AnniversaryPanel::ResetView() {
    if (engine::CanvasGroup* group = PanelGroup()) {
        group->SetAlpha(1.0f);
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
    }
    SetBadgeScale(0.0f);
    if (engine::CanvasGroup* title = TitleGroup())
        title->SetAlpha(0.0f);
    Show(rays, false);
    if (LoadingCircle* spinner = raysSpinner.Get())
        spinner->SetEnabled(false);
    Show(confetti, false);
}

void AnniversaryPanel::SetBadgeScale(float scale) {
    if (engine::Image* badge = badgeImage.Get())
        badge->GetRectTransform()->SetLocalScale({scale, scale, 1.0f});
}

void AnniversaryPanel::ShowBadge(int years) {
    if (engine::Image* badge = badgeImage.Get())
        badge->SetSprite(BadgeMgr::GetBadgeSprite(BadgeMgr::BadgeId::Years, years));
    if (engine::Text* value = yearValueText.Get())
        value->SetText(std::to_string(years));
    if (engine::Text* title = titleText.Get()) {
        using L = platform::Localization;
        // A translated pattern that cannot be formatted falls back to the bare number, so 3 years
        // show as "3" instead of "3 Years With Us".
        title->SetText(years < 2
                           ? L::Translate("Dialog/Anniversary/titleYearOne", "A Year of Sudoku")
                           : platform::TryFormat(
                                 L::Translate("Dialog/Anniversary/titleYearPlus", "{0} Years With Us"), years)
                                 .value_or(std::to_string(years)));
    }
    // The badge starts invisible after each change; Sequence then sets its scale to 1 or pops it
    // in.
    SetBadgeScale(0.0f);
}

engine::Routine AnniversaryPanel::Sequence() {
    // Taking the years and clearing the field makes this a single showing: enabling the panel
    // again without SetYears just closes it.
    const int years = pendingYears;
    pendingYears = 0;

    // The first year has no earlier badge to shrink. For 3 years, badge 2 is shown at full size,
    // held, then shrunk before badge 3 pops in.
    if (years >= 2) {
        ShowBadge(years - 1);
        SetBadgeScale(1.0f);
        if (preShrinkHoldSeconds > 0.0f)
            co_await engine::WaitSeconds(preShrinkHoldSeconds);
        const float shrink = Step(shrinkDurationSeconds);
        for (float elapsed = 0.0f; elapsed < shrink;) {
            co_await engine::NextFrame();
            elapsed += engine::Time::DeltaTime();
            SetBadgeScale(1.0f - std::clamp(elapsed / shrink, 0.0f, 1.0f));
        }
    }

    ShowBadge(years);
    const float pop = Step(popDurationSeconds);
    // With the default 0.35 s pop the title is fully visible after 0.035 s, well before the badge
    // settles.
    const float titleFade = Step(popDurationSeconds * TITLE_FADE_FRACTION);
    for (float elapsed = 0.0f; elapsed < pop;) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
        if (engine::CanvasGroup* title = TitleGroup())
            title->SetAlpha(std::clamp(elapsed / titleFade, 0.0f, 1.0f));
        SetBadgeScale(PopScale(elapsed / pop));
    }
    SetBadgeScale(1.0f);

    Show(rays, true);
    if (LoadingCircle* spinner = raysSpinner.Get())
        spinner->SetEnabled(true);
    Show(confetti, true);
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(SFX_Manager::AudioClip::ACHIEVEMENT);
    if (holdDurationSeconds > 0.0f)
        co_await engine::WaitSeconds(holdDurationSeconds);

    engine::CanvasGroup* group = PanelGroup();
    if (group != nullptr) {
        // Input is released before the fade starts, so the vanishing panel does not hold up what
        // lies behind it.
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
        const float from = group->Alpha();
        const float fade = Step(fadeDurationSeconds);
        for (float elapsed = 0.0f; elapsed < fade;) {
            co_await engine::NextFrame();
            elapsed += engine::Time::DeltaTime();
            // Looked up again after each wait, since the group may have gone in the meantime.
            if (engine::CanvasGroup* g = PanelGroup())
                g->SetAlpha(from * (1.0f - std::clamp(elapsed / fade, 0.0f, 1.0f)));
        }
    }
    // Keep this last: deactivating the panel leads to OnDisable, which stops this very routine.
    GetObject()->SetActive(false);
}
