// Tween handles: settings and queries forwarded to the runner's state.
#include "engine/anim/Tween.h"

#include "engine/anim/Tweens.h"

namespace engine {

// Each call looks the id up in the runner again and acts only if the tween is found, so a handle
// keeps no pointer that could go stale. Setters return the handle either way, which keeps a chain
// going after the tween has ended.
bool Tween::IsActive() const {
    return Tweens::Find(id_) != nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = Tweens::Find(id_))
        s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the tween has started; a negative or NaN delay becomes 0.
    if (auto* s = Tweens::Find(id_); s != nullptr && !s->started)
        s->delayLeft = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = Tweens::Find(id_)) {
        // Every negative count is stored as -1, so -5 also means forever.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* s = Tweens::Find(id_))
        s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(HandleTarget* target) {
    if (auto* s = Tweens::Find(id_))
        Tweens::Retarget(*s, target);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* s = Tweens::Find(id_))
        s->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* s = Tweens::Find(id_))
        s->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* s = Tweens::Find(id_))
        s->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    Tweens::Kill(*this, complete);
}

float Tween::Duration() const {
    const auto* s = Tweens::Find(id_);
    // 0 also stands for an ended tween; IsActive tells the two apart.
    return s != nullptr ? s->duration : 0.0f;
}

float Tween::Elapsed() const {
    const auto* s = Tweens::Find(id_);
    return s != nullptr ? s->elapsed : 0.0f;
}

}  // namespace engine
