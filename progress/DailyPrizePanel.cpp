// The daily prize dialog: the draw, the spin button, the card and the gem animation.
#include "progress/DailyPrizePanel.h"

#include <algorithm>
#include <cmath>

#include "core/SFX_Manager.h"
#include "core/ToastMgr.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "progress/DailyPrizeMgr.h"
#include "progress/GemsHelper.h"
#include "progress/UserMgr.h"

namespace {

// Runs the daily prize dialog from the draw to the flying gems. A click draws the reward, starts
// the wheel towards its slice and books the claim or the extra spin at once; the gems are paid
// when the wheel's end event arrives. The reward waits in two fields between those moments. The
// refresh derives the buttons, countdown, stars and pulse from the claim state, and disabling the
// panel removes the subscriptions and any gem still in flight.
constexpr int kSeventhStar = 6;

void PlaySound(SFX_Manager::AudioClip clip) {
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(clip);
}

void SetInteractable(const engine::Handle<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get())
        b->SetInteractable(on);
}

// The blend of two angles the short way round, as a rotation about the screen's axis is blended.
float BlendAngle(float from, float to, float t) {
    // Adding 540 before the remainder and taking 180 off after it brings the difference into -180
    // to 180. From 350 to 10 the sum is 200, so delta is 20 and the turn passes through 360
    // instead of going back 340 degrees. This needs a difference of at least -540, since fmod
    // keeps the sign.
    const float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return from + delta * t;
}

}  // namespace

DailyPrizePanel::Reward DailyPrizePanel::RewardFor(int roll, double fraction) {
    // The roll picks the gems and the fraction picks one of two slices with the same prize. A roll
    // of 70 with a fraction of 0.2 gives slice 1 and 2 gems; rolls above 85 have a single slice,
    // so the fraction is ignored.
    if (roll <= 55)
        return {fraction < 0.5 ? 0 : 3, 1};
    if (roll <= 85)
        return {fraction < 0.5 ? 1 : 4, 2};
    return {2, 3};
}

DailyPrizePanel::Reward DailyPrizePanel::GetNextReward() {
    // A set function replaces the platform's random source, which lets a caller fix the draw.
    const int roll = randomRoll ? randomRoll(1, 101) : platform::Random::Range(1, 101);
    const double fraction = randomFraction ? randomFraction() : platform::Random::Value01();
    return RewardFor(roll, fraction);
}

void DailyPrizePanel::Awake() {
    // The scale is taken before any pulse changes it; the pulse and the resets work from this
    // value.
    if (engine::Image* star = SeventhStar())
        starSevenBaseScale = star->GetRectTransform()->LocalScale();
}

void DailyPrizePanel::OnEnable() {
    // Removing first keeps a panel that is opened again from handling each event twice.
    ImageSpin::OnSpinStarted.RemoveOwner(this);
    ImageSpin::OnSpinEnded.RemoveOwner(this);
    ImageSpin::OnSpinStarted.Add([this] { OnSpinStarted(); }, this);
    ImageSpin::OnSpinEnded.Add([this] { OnSpinEnded(); }, this);
    // Clears the result left from the previous opening.
    ShowResult(std::nullopt);
    RefreshUI();
}

void DailyPrizePanel::OnDisable() {
    ImageSpin::OnSpinStarted.RemoveOwner(this);
    ImageSpin::OnSpinEnded.RemoveOwner(this);
    // The sequences stop with the panel: no gem may stay frozen half-way for the next opening.
    for (const auto& gem : flyingGems)
        engine::Destroy(gem);
    flyingGems.clear();
    // The pulse may have stopped in mid-swing, so the star gets its normal size back.
    if (engine::Image* star = SeventhStar())
        star->GetRectTransform()->SetLocalScale(starSevenBaseScale);
}

engine::Image* DailyPrizePanel::SeventhStar() const {
    // Gives null both when fewer than seven stars are set and when the seventh handle is empty;
    // callers check for it.
    return dailyStar.size() > kSeventhStar ? dailyStar[kSeventhStar].Get() : nullptr;
}

void DailyPrizePanel::ButtonSpin_OnClick() {
    // Read once before the claim below changes the answer: this value decides whether the spin
    // uses up the extra spin or the daily claim.
    const bool claimedToday = DailyPrizeMgr::HasClaimedToday();
    if (claimedToday && !DailyPrizeMgr::HasExtraSpinAvailable())
        return;
    SFX_Manager::PlayClick();
    // Both buttons are locked before the wheel starts, so a second click cannot draw again. The
    // close button is released when the spin ends.
    SetInteractable(spinButton, false);
    SetInteractable(closeButton, false);

    const Reward reward = GetNextReward();
    // Kept in fields because the payout happens later, in OnSpinEnded.
    selectedRewardIndex = reward.slice;
    selectedRewardGems = reward.gems;
    PlaySound(SFX_Manager::AudioClip::WHEEL_SPIN);
    if (ImageSpin* wheel = imageSpin.Get())
        wheel->StartSpin(selectedRewardIndex);

    // The spin counts when it starts: closing the app before the wheel stops keeps it, without gems.
    if (claimedToday)
        DailyPrizeMgr::ConsumeExtraSpin();
    else
        DailyPrizeMgr::PrizeCollected();
}

void DailyPrizePanel::OnSpinStarted() {
    SetInteractable(spinButton, false);
    ShowResult(std::nullopt);
}

std::string DailyPrizePanel::ResultText(int gain) {
    using L = platform::Localization;
    if (gain <= 0)
        return L::Translate("Dialog/DailyPrize/maxGems", "Gems at max");
    if (gain == 1)
        return L::Translate("Dialog/DailyPrize/wonOne", "You won 1 gem!");
    const std::string fallback = "You won {0} gems!";
    return platform::TryFormat(L::Translate("Dialog/DailyPrize/won", fallback), gain)
        .value_or(platform::Format(fallback, gain));  // A damaged translation falls back.
}

void DailyPrizePanel::ShowResult(std::optional<int> gain) {
    engine::Text* text = resultText.Get();
    if (text == nullptr)
        return;
    if (gain)
        text->SetText(ResultText(*gain));
    // Without a value the text object is hidden and its old words stay unseen until the next
    // result.
    text->GetObject()->SetActive(gain.has_value());
}

void DailyPrizePanel::OnSpinEnded() {
    // A value of 0 means no draw is waiting to be paid, so the end event then only refreshes the
    // dialog.
    if (selectedRewardGems >= 1 && selectedRewardGems <= 3) {
        // The prize is cut to the room left in the wallet: 3 gems with room for 2 pays 2. A wallet
        // at or above the cap gives 0 or less, which is shown as 0 and leads to the toast.
        const int gain = std::min(selectedRewardGems, GemsHelper::GetMaxGems() - UserMgr::GetGems());
        // The events are shared by every wheel: a later stop of any wheel must not pay this draw again.
        selectedRewardGems = 0;
        ShowResult(std::max(0, gain));
        if (gain <= 0) {
            if (ToastMgr* toasts = ToastMgr::Instance())
                toasts->ShowMessage(
                    platform::Localization::Translate("Dialog/DailyPrize/maxGems", "Gems at max"),
                    ToastMgr::MessageSeverity::NORMAL);
        } else {
            // The gems are credited before the animation, so closing the dialog during the flight
            // does not lose them.
            UserMgr::AddGems(gain);
            StartRoutine(GemAnimations(gain));
        }
    }
    // Also runs when nothing was paid; otherwise the dialog would stay locked. The spin button is
    // left to the refresh.
    SetInteractable(closeButton, true);
    RefreshUI();
}

void DailyPrizePanel::RefreshUI() {
    const bool claimedToday = DailyPrizeMgr::HasClaimedToday();
    // True only when today is claimed, so an extra spin always goes with a claimed day in the
    // states below.
    const bool extraSpin = DailyPrizeMgr::HasExtraSpinAvailable();
    SetInteractable(spinButton, !claimedToday || extraSpin);
    if (engine::Object* c = countdown.Get())
        c->SetActive(claimedToday && !extraSpin);
    if (engine::Text* text = spinButtonText.Get()) {
        text->SetText(extraSpin
                          ? platform::Localization::Translate("Dialog/DailyPrize/btnSpinExtra", "Extra spin!")
                          : platform::Localization::Translate("Dialog/DailyPrize/btnSpin", "Spin!"));
    }
    SetStarColors(claimedToday, extraSpin);
    UpdateStarPulse(claimedToday && extraSpin);
}

void DailyPrizePanel::SetStarColors(bool claimedToday, bool extraSpin) {
    if (dailyStar.empty())
        return;
    const int counter = DailyPrizeMgr::GetPrizeCounter();
    // A claimed day with a counter of 0 means the seventh claim has just emptied the card, so all
    // seven stars count as claimed.
    const int claimed = claimedToday && counter == 0 ? DailyPrizeMgr::MAX_STREAK : counter;
    for (std::size_t i = 0; i < dailyStar.size(); ++i) {
        engine::Image* star = dailyStar[i].Get();
        if (star == nullptr)
            continue;
        const int day = static_cast<int>(i);
        // With a counter of 3 the first three stars show as claimed. The fourth is available while
        // today is unclaimed; once it is claimed, the fourth and later ones are unavailable.
        if (day < claimed)
            star->SetColor(StarColorClaimed);
        else if (!claimedToday && day == counter)
            star->SetColor(StarColorAvailable);
        else
            star->SetColor(StarColorUnavailable);
    }
    // Must follow the loop, which has just coloured the seventh star as claimed; the waiting extra
    // spin overrides that.
    if (extraSpin) {
        if (engine::Image* seventh = SeventhStar())
            seventh->SetColor(StarColorAvailable);
    }
}

void DailyPrizePanel::UpdateStarPulse(bool pulse) {
    if (pulse) {
        // Refreshes may repeat while the pulse runs, and a second routine would scale the same
        // star at the same time.
        if (!starPulse.IsRunning() && SeventhStar() != nullptr)
            starPulse = StartRoutine(StarPulse());
        return;
    }
    if (starPulse.IsRunning())
        StopRoutine(starPulse);
    starPulse = {};
    // A base of zero counts as not captured; the star then keeps its current scale instead of
    // vanishing.
    if (engine::Image* star = SeventhStar())
        star->GetRectTransform()->SetLocalScale(starSevenBaseScale == engine::Vector3{0.0f, 0.0f, 0.0f}
                                                    ? star->GetRectTransform()->LocalScale()
                                                    : starSevenBaseScale);
}

engine::Routine DailyPrizePanel::StarPulse() {
    float elapsed = 0.0f;
    while (true) {
        // Looked up again after each wait, since the star may be gone by the next frame; the
        // routine then ends.
        engine::Image* star = SeventhStar();
        if (star == nullptr)
            co_return;
        engine::RectTransform* rect = star->GetRectTransform();
        const engine::Vector3 base =
            starSevenBaseScale == engine::Vector3{0.0f, 0.0f, 0.0f} ? rect->LocalScale() : starSevenBaseScale;
        const float phase = std::fmod(elapsed, STAR_PULSE_PERIOD) / STAR_PULSE_PERIOD;
        // A triangle wave that rises from 0 to 1 in the first half of the period and falls back in
        // the second. A phase of 0.25 gives 0.5, a scale midway between the minimum and the
        // maximum.
        const float wave = phase < 0.5f ? phase * 2.0f : (1.0f - phase) * 2.0f;
        rect->SetLocalScale(base * (STAR_PULSE_MIN + (STAR_PULSE_MAX - STAR_PULSE_MIN) * wave));
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
}

engine::Routine DailyPrizePanel::GemAnimations(int count) {
    for (int i = 0; i < count; ++i) {
        // Each gem runs in its own routine, so flights can overlap when one lasts longer than the
        // interval.
        StartRoutine(GemAnimation());
        // No wait follows the last gem: three gems have two pauses.
        if (i + 1 < count)
            co_await engine::WaitSeconds(GEM_ANIMATION_INTERVAL);
    }
}

engine::Routine DailyPrizePanel::GemAnimation() {
    engine::Image* origin = gemAnimationOrigin.Get();
    engine::Image* destination = gemAnimationDestination.Get();
    if (origin == nullptr || destination == nullptr)
        co_return;
    engine::RectTransform* from = origin->GetRectTransform();
    engine::RectTransform* to = destination->GetRectTransform();
    // Start and end are read once, so the flight keeps its path even if either image moves
    // meanwhile.
    const engine::Vector2 fromPosition = from->Position();
    const engine::Vector2 toPosition = to->Position();
    const engine::Vector3 fromScale = from->LocalScale();
    const engine::Vector3 toScale = to->LocalScale();
    const float fromAngle = from->LocalRotationZ();
    const float toAngle = to->LocalRotationZ();

    engine::Object* parent = origin->GetObject()->Parent();
    // The copy shares the origin's parent, so the anchors and position copied below refer to the
    // same rectangle.
    engine::Object* copy = parent != nullptr
                               ? parent->CreateChild(origin->GetObject()->Name() + "(Clone)")
                               : engine::Object::Create(origin->GetObject()->Name() + "(Clone)");
    // As the last sibling the gem is drawn above the others under that parent.
    copy->SetAsLastSibling();
    auto* rect = copy->AddComponent<engine::RectTransform>();
    rect->SetPlacement(from->AnchorMin(), from->AnchorMax(), from->AnchoredPosition(), from->SizeDelta());
    rect->SetPivot(from->Pivot());
    auto* image = copy->AddComponent<engine::Image>();
    image->SetSprite(origin->GetSprite());
    image->SetColor(origin->GetColor());
    // The flying copy must not catch clicks meant for the controls below it.
    image->SetRaycastTarget(false);
    copy->SetActive(true);
    const engine::Handle<engine::Object> handle(copy);
    // Listed so that OnDisable can destroy the gem if the panel closes during the flight.
    flyingGems.push_back(handle);
    PlaySound(SFX_Manager::AudioClip::HINT);

    const float duration = gemAnimationDuration;
    float elapsed = 0.0f;
    // With a duration of 0 the loop is skipped, which also avoids the division, and the gem goes
    // straight to its end.
    while (elapsed < duration) {
        // The object may have been destroyed during the wait, so the handle is checked before each
        // step.
        engine::RectTransform* r = handle ? handle->GetComponent<engine::RectTransform>() : nullptr;
        if (r == nullptr)
            co_return;
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        const float left = 1.0f - t;
        // A cubic ease-out, fast at first and slow at the end: at half the time the gem has
        // covered 0.875 of the way.
        const float e = 1.0f - left * left * left;
        r->SetPosition(engine::Vector2::LerpUnclamped(fromPosition, toPosition, e));
        r->SetLocalScale(engine::Vector3::LerpUnclamped(fromScale, toScale, e));
        r->SetLocalRotationZ(BlendAngle(fromAngle, toAngle, e));
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
    // The last step of the loop stays short of the end, so the exact target values are set before
    // the gem is removed.
    if (engine::Object* o = handle.Get()) {
        auto* r = o->GetComponent<engine::RectTransform>();
        r->SetPosition(toPosition);
        r->SetLocalScale(toScale);
        r->SetLocalRotationZ(toAngle);
        engine::Destroy(o);
    }
    // A finished gem leaves the list, which then holds no handle to it when the panel is disabled.
    std::erase(flyingGems, handle);
}
