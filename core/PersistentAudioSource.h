// What the music and sound-effect objects share when they wake as the live copy: the object is kept
// across scene loads and owns one audio source that never plays by itself.
#pragma once

#include "engine/Object.h"
#include "engine/anim/AudioSource.h"

class PersistentAudioSource {
  public:
    PersistentAudioSource() = delete;

    // Called from Awake: keeps the object across scene loads and returns its audio source, added when
    // missing, set not to play on wake and to loop or not.
    static engine::AudioSource* Prepare(engine::Object* object, bool loop);
};
