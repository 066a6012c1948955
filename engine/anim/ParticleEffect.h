// A particle effect that keeps its play state (nothing is drawn): playing or stopped, whether particles
// are alive, and, for an effect that does not loop, its end after its duration on scaled time. Play, Stop
// and Clear reach the effects below it too unless told otherwise.
#pragma once

#include "engine/Component.h"

namespace engine {

class ParticleEffect : public Component {
  public:
    void Play(bool withChildren = true);
    // Stops emitting; the particles already out stay alive until cleared (or with clear).
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);  // Removes the particles; a playing effect keeps emitting.
    bool IsPlaying() const { return playing_; }
    bool HasParticles() const { return alive_; }
    float PlayTime() const { return time_; }

    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    bool Loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    template <class F>
    void ForEach(bool withChildren, F&& fn);

    bool playing_ = false;
    bool alive_ = false;
    float time_ = 0.0f;
    float duration_ = 5.0f;
    bool loop_ = true;
    bool playOnAwake_ = true;
};

}  // namespace engine
