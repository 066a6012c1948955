// The transmutation dialog's coin flights and the gems they become.
#include "shell/MigrationTransmutationPanel.h"

#include <algorithm>

#include "core/SFX_Manager.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/GemsHelper.h"
#include "progress/UserMgr.h"
#include "shell/OpenAnimationWait.h"

namespace {

// Turns old coins into gems on screen: enabling the panel clears it and waits for the opening
// animation, then one routine runs the coin flights in sequence and ends in Finalize. Each flight
// moves one copy and raises the bar by one coin's share. The gem balance is touched only in
// Finalize, which also enables the continue button that ResetView had disabled. Disabling the
// panel stops both stored routines and destroys the copies still listed in activeCoins.
void Show(const engine::Handle<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.Get())
        o->SetActive(shown);
}

void PlaySound(SFX_Manager::AudioClip clip) {
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(clip);
}

}  // namespace

void MigrationTransmutationPanel::OnEnable() {
    ResetView();
    StopRoutine(waitRoutine_);
    engine::Animator* animator = panelAnimator.Get();
    // With no animator here either, the wait gets an empty handle and reveals at once.
    if (animator == nullptr)
        animator = GetComponent<engine::Animator>();
    waitRoutine_ = StartRoutine(OpenAnimationWait::Run(engine::Handle<engine::Animator>(animator),
                                                       openStateName, [this] { Reveal(); }));
}

void MigrationTransmutationPanel::OnDisable() {
    StopRoutine(waitRoutine_);
    StopRoutine(revealRoutine_);
    DestroyCoins();
}

void MigrationTransmutationPanel::OnShowAnimationFinished() {
    // Stopping the wait first keeps it from calling Reveal a second time.
    StopRoutine(waitRoutine_);
    Reveal();
}

void MigrationTransmutationPanel::ResetView() {
    SetFill(0.0f);
    if (engine::Image* coin = coinIcon.Get())
        coin->GetObject()->SetActive(false);
    DestroyCoins();
    Show(confetti, false);
    if (engine::Object* o = btnContinue.Get()) {
        if (engine::Button* b = o->GetComponent<engine::Button>())
            b->SetInteractable(false);
    }
}

void MigrationTransmutationPanel::DestroyCoins() {
    for (const engine::Handle<engine::Object>& coin : activeCoins) {
        // A copy that is already gone gives null and is skipped.
        if (engine::Object* o = coin.Get())
            engine::Destroy(o);
    }
    activeCoins.clear();
}

void MigrationTransmutationPanel::SetFill(float value) {
    if (engine::Slider* bar = imageFillerSlider.Get())
        bar->SetValue(value);
}

void MigrationTransmutationPanel::Reveal() {
    // A reveal still running is stopped first, so two never drive the bar together.
    StopRoutine(revealRoutine_);
    revealRoutine_ = StartRoutine(Transmute());
}

engine::Routine MigrationTransmutationPanel::Transmute() {
    // One coin becomes one gem, up to the cap: 120 coins with a cap of 100 give 100 flights and a
    // target of 100 gems. With no coins the routine goes straight to Finalize.
    targetCoins = std::min(UserMgr::GetCoins(), GemsHelper::GetMaxGems());
    targetGems = targetCoins;
    applyGemsSyncOnFinalize = UserMgr::GetGems() < targetGems;
    SetFill(0.0f);
    if (targetCoins > 0) {
        // The whole duration is shared out: 2.5 s for 50 coins gives 0.05 s each. The lower bound
        // keeps the share above zero, since FlyCoin divides by it.
        const float perCoin =
            std::max(MIN_FILL_SECONDS, fillDurationSeconds) / static_cast<float>(targetCoins);
        for (int i = 0; i < targetCoins; ++i)
            co_await FlyCoin(i, perCoin);
    }
    Finalize();
}

engine::Object* MigrationTransmutationPanel::CopyCoin() {
    // The source is used unchecked; FlyCoin tests coinIcon before calling.
    const engine::Image* source = coinIcon.Get();
    engine::Object* original = source->GetObject();
    engine::Object* copy = engine::Object::Create(original->Name() + "(Clone)", original->Parent());
    const auto* from = original->GetComponent<engine::RectTransform>();
    auto* rect = copy->AddComponent<engine::RectTransform>();
    if (from != nullptr) {
        rect->SetPlacement(from->AnchorMin(), from->AnchorMax(), from->AnchoredPosition(), from->SizeDelta());
        rect->SetPivot(from->Pivot());
        rect->SetLocalScale(from->LocalScale());
    }
    auto* image = copy->AddComponent<engine::Image>();
    image->SetSprite(source->GetSprite());
    image->SetColor(source->GetColor());
    // Keeps the moving copies from catching presses meant for the controls below them.
    image->SetRaycastTarget(false);
    return copy;
}

engine::Routine MigrationTransmutationPanel::FlyCoin(int index, float seconds) {
    // Without either picture the flights end at once and Transmute still reaches Finalize.
    if (!coinIcon || !destinationGemImage)
        co_return;
    engine::Object* copy = CopyCoin();
    copy->SetActive(true);
    const engine::Handle<engine::Object> coin(copy);
    activeCoins.push_back(coin);
    PlaySound(SFX_Manager::AudioClip::HINT);
    const engine::Vector2 start = coinIcon.Get()->GetRectTransform()->Position();
    float elapsed = 0.0f;
    // Even the shortest flight takes one frame, so many coins can outlast fillDurationSeconds: 250
    // coins need at least 250 frames.
    while (elapsed < seconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::UnscaledDeltaTime();
        const float progress = std::clamp(elapsed / seconds, 0.0f, 1.0f);
        // Both handles are read again after each wait, because the objects can be destroyed
        // between frames.
        engine::Object* flying = coin.Get();
        engine::Image* gem = destinationGemImage.Get();
        if (flying == nullptr || gem == nullptr)
            co_return;
        flying->GetComponent<engine::RectTransform>()->SetPosition(
            engine::Vector2::LerpUnclamped(start, gem->GetRectTransform()->Position(), progress));
        // The third coin of ten (index 2), halfway there, gives (0.5 + 2) / 10 = 0.25.
        SetFill(
            std::clamp((progress + static_cast<float>(index)) / static_cast<float>(targetCoins), 0.0f, 1.0f));
    }
    if (engine::Object* flying = coin.Get()) {
        if (engine::Image* gem = destinationGemImage.Get())
            flying->GetComponent<engine::RectTransform>()->SetPosition(gem->GetRectTransform()->Position());
        std::erase(activeCoins, coin);
        engine::Destroy(flying);
    }
}

void MigrationTransmutationPanel::Finalize() {
    SetFill(1.0f);
    // Gems earned while the coins flew stay: the balance only ever rises to the target here.
    if (applyGemsSyncOnFinalize) {
        // The balance is read afresh: with a target of 50, a balance that grew from 20 to 60
        // during the flights is left alone.
        const int now = UserMgr::GetGems();
        if (now < targetGems)
            UserMgr::SyncGems(targetGems);
    }
    Show(confetti, true);
    if (engine::Object* o = btnContinue.Get()) {
        if (engine::Button* b = o->GetComponent<engine::Button>())
            b->SetInteractable(true);
    }
    PlaySound(SFX_Manager::AudioClip::ACHIEVEMENT);
}
