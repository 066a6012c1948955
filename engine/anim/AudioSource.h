// A sound source that keeps its play state and, when there is an audio output (engine/audio), is heard:
// the clip, whether it plays, volume, mute, loop and pitch, and one-shots laid over it. A clip of known
// length that does not loop ends after its length ÷ pitch on unscaled time (sound runs whatever the game's
// time scale); one of unknown length plays until stopped. A one-shot of unknown length ends at once.
//
// Plays are logged (the latest kLogSize) so tests can tell what was heard.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/AudioClip.h"

namespace engine {

class AudioSource : public Component {
  public:
    static constexpr std::size_t kLogSize = 64;

    struct PlayRecord {
        std::string clip;
        float volume;  // The source's volume times the one-shot's scale; 0 while muted.
        bool oneShot;
    };

    const AudioClip& Clip() const { return clip_; }
    void SetClip(AudioClip clip) { clip_ = std::move(clip); }

    // Plays the clip from the start; ignored without a clip or while not active and enabled.
    void Play();
    void Stop();  // The clip and every one-shot.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    bool IsPlaying() const;
    float PlayTime() const { return time_; }  // Seconds into the clip.

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // Clamped to 0..1.
    bool Mute() const { return mute_; }
    void SetMute(bool on);
    bool Loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    const std::deque<PlayRecord>& PlayLog() const { return log_; }
    void ClearPlayLog() { log_.clear(); }

  protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override;
    void Update() override;

  private:
    void Log(const std::string& clip, float volume, bool oneShot);
    float Rate() const;
    float HeardVolume() const;  // 0 while muted.

    AudioClip clip_;
    bool playing_ = false;
    float time_ = 0.0f;
    std::vector<float> oneShotsLeft_;  // Seconds each running one-shot has left.
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    float pitch_ = 1.0f;
    bool playOnAwake_ = true;
    std::deque<PlayRecord> log_;
};

}  // namespace engine
