// Where audio sources are heard: the sound device of a window run (SDL2_mixer), or nothing (headless runs
// and tests, whose sources keep their play state only). Sources are told apart by their address, which
// stays put while the source lives; the source tells the output when it stops, is muted or changes volume.
#pragma once

#include "engine/anim/AudioClip.h"

namespace engine {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    // The source's clip from the start, in place of what it played (volume 0..1, already 0 when muted).
    virtual void Play(const void* source, const AudioClip& clip, float volume, bool loop) = 0;
    // A clip laid over what the source plays, at the source's volume times the scale.
    virtual void PlayOneShot(const void* source, const AudioClip& clip, float volume) = 0;
    virtual void Stop(const void* source) = 0;  // The clip and its one-shots.
    virtual void SetVolume(const void* source, float volume) = 0;
    // The app paused (minimised) or resumed: everything holds or goes on.
    virtual void SetPaused(bool paused) = 0;

    // The output audio sources use, or null (silence). The window loop sets it and clears it before it
    // destroys the output.
    static AudioOutput* Current();
    static void SetCurrent(AudioOutput* output);
};

}  // namespace engine
