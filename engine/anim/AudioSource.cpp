// Audio sources: play state, one-shots and the play log.
#include "engine/anim/AudioSource.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

// Keeps the play state by its own clock and passes plays, stops and volume changes to the current
// AudioOutput if there is one, so IsPlaying and PlayTime work without sound. Update moves the
// clip's time and counts one-shots down separately; the source plays while either is running.
float AudioSource::Rate() const {
    const float rate = std::fabs(pitch_);
    return rate > 0.0f ? rate : 1.0f;  // A pitch of 0 would never end; it counts as normal speed.
}

void AudioSource::Play() {
    if (clip_.IsEmpty() || !IsActiveAndEnabled())
        return;
    playing_ = true;
    time_ = 0.0f;
    Log(clip_.name, volume_, false);
    if (AudioOutput* out = AudioOutput::Current())
        out->Play(this, clip_, HeardVolume(), loop_);
}

float AudioSource::HeardVolume() const {
    return mute_ ? 0.0f : volume_;
}

void AudioSource::SetMute(bool on) {
    mute_ = on;
    if (AudioOutput* out = AudioOutput::Current())
        out->SetVolume(this, HeardVolume());
}

void AudioSource::Stop() {
    // Read before the state is cleared below, since the output is told only if something was
    // running.
    const bool wasPlaying = IsPlaying();
    if (AudioOutput* out = AudioOutput::Current(); out != nullptr && wasPlaying)
        out->Stop(this);
    playing_ = false;
    time_ = 0.0f;
    oneShotsLeft_.clear();
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (clip.IsEmpty() || !IsActiveAndEnabled())
        return;
    Log(clip.name, volume_ * volumeScale, true);
    if (AudioOutput* out = AudioOutput::Current())
        out->PlayOneShot(this, clip, HeardVolume() * volumeScale);
    // The rate is fixed here: a 2 s one-shot at pitch 2 gets 1 s, whatever the pitch becomes
    // later.
    if (clip.length > 0.0f)
        oneShotsLeft_.push_back(clip.length / Rate());
}

bool AudioSource::IsPlaying() const {
    return playing_ || !oneShotsLeft_.empty();
}

void AudioSource::SetVolume(float volume) {
    // Written as a negation so that NaN also becomes 0.
    if (!(volume > 0.0f))
        volume = 0.0f;
    if (volume > 1.0f)
        volume = 1.0f;
    volume_ = volume;
    if (AudioOutput* out = AudioOutput::Current())
        out->SetVolume(this, HeardVolume());
}

void AudioSource::OnDestroy() {
    if (AudioOutput* out = AudioOutput::Current())
        out->Stop(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake_)
        Play();
}

void AudioSource::Update() {
    const float dt = Time::UnscaledDeltaTime();
    for (float& left : oneShotsLeft_)
        left -= dt;
    // Done before the return below, so one-shots run out even when the clip is not playing.
    std::erase_if(oneShotsLeft_, [](float left) { return left <= 0.0f; });
    if (!playing_)
        return;
    // Counted in clip seconds, so a pitch change takes effect from the next step.
    time_ += dt * Rate();
    if (clip_.length <= 0.0f || time_ < clip_.length)
        return;
    if (loop_) {
        // Keeps the overshoot: 2.3 s into a 2 s clip goes on from 0.3 s.
        time_ = std::fmod(time_, clip_.length);
    } else {
        playing_ = false;
        time_ = 0.0f;
    }
}

void AudioSource::Log(const std::string& clip, float volume, bool oneShot) {
    log_.push_back(PlayRecord{clip, mute_ ? 0.0f : volume, oneShot});
    while (log_.size() > kLogSize)
        log_.pop_front();
}

}  // namespace engine
