// Particle effects: play state and its end.
#include "engine/anim/ParticleEffect.h"

#include "engine/Object.h"
#include "engine/Time.h"

namespace engine {

// Tracks whether an effect plays and has particles. Play, Stop and Clear go through ForEach, which
// applies a change to this effect alone or to those GetComponentsInChildren returns; Update then
// runs each effect's own clock.
template <class F>
void ParticleEffect::ForEach(bool withChildren, F&& fn) {
    if (!withChildren || GetObject() == nullptr) {
        fn(*this);
        return;
    }
    for (ParticleEffect* e : GetObject()->GetComponentsInChildren<ParticleEffect>(true))
        fn(*e);
}

void ParticleEffect::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) {
        // An effect already playing keeps its time, so a repeated Play does not prolong it.
        if (!e.playing_)
            e.time_ = 0.0f;
        e.playing_ = true;
        e.alive_ = true;
    });
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleEffect& e) {
        e.playing_ = false;
        if (clear)
            e.alive_ = false;
    });
}

void ParticleEffect::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) { e.alive_ = false; });
}

void ParticleEffect::OnEnable() {
    // Starts only itself; effects below follow their own playOnAwake_.
    if (playOnAwake_)
        Play(false);
}

void ParticleEffect::OnDisable() {
    Stop(false, true);
}

void ParticleEffect::Update() {
    if (!playing_)
        return;
    // Set again each frame, so Clear on a playing effect lasts only until its next Update.
    alive_ = true;
    time_ += Time::DeltaTime();
    if (!loop_ && duration_ > 0.0f && time_ >= duration_) {
        playing_ = false;
        alive_ = false;  // Particle lifetimes are not modelled: the effect is over with its run.
    }
}

}  // namespace engine
