// Idle hops and spins of the account scene's icons.
#include "online/IconAnimation.h"

#include <array>

#include "core/Tavrin.h"
#include "platform/Random.h"

namespace {

// Fires a random animator trigger after a random pause whenever the icon's animator is idle.
// Update starts DelayedRun, which waits and then calls runAnimation. delayedStartPending keeps it
// to one waiting run at a time, since Update would otherwise start another on each idle frame.
constexpr std::array<const char*, 4> kTriggers = {"up", "down", "upspin", "downspin"};

}  // namespace

void IconAnimation::Start() {
    animator = GetComponent<engine::Animator>();
}

void IconAnimation::OnDisable() {
    // Its routine stops with the component: a later enable may begin a new run.
    delayedStartPending = false;
}

bool IconAnimation::IsAnimatorPlaying() const {
    const engine::Animator* a = animator.Get();
    return a != nullptr && a->ClipLength(a->CurrentStateName()) > a->NormalizedTime();
}

void IconAnimation::Update() {
    if (animator.Get() == nullptr || IsAnimatorPlaying() || delayedStartPending)
        return;
    delayedStartPending = true;
    StartRoutine(DelayedRun());
}

engine::Routine IconAnimation::DelayedRun() {
    // The upper bound is exclusive, so 6 + 1 gives 0 to 6.
    co_await engine::WaitSeconds(platform::Random::Range(0, MAX_DELAY_SECONDS + 1));
    try {
        runAnimation();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("IconAnimation"));
    }
    // Cleared after the catch, so a failed trigger does not block later runs.
    delayedStartPending = false;
}

void IconAnimation::runAnimation() {
    if (engine::Animator* a = animator.Get())
        a->SetTrigger(kTriggers[static_cast<std::size_t>(platform::Random::Range(0, 4))]);
}
