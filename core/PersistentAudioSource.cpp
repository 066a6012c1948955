// The kept object and its quiet audio source.
#include "core/PersistentAudioSource.h"

#include "engine/SceneManager.h"

// A source already on the object is reused, with only its wake and loop settings overwritten.
// Nothing plays until the caller starts it.
engine::AudioSource* PersistentAudioSource::Prepare(engine::Object* object, bool loop) {
    engine::DontDestroyOnLoad(object);
    engine::AudioSource* source = object->GetComponent<engine::AudioSource>();
    if (source == nullptr)
        source = object->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    return source;
}
