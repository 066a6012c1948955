// The sound-effect object: finding or making it, and playing effects on its source.
#include "core/SFX_Manager.h"

#include <string>

#include "core/PersistentAudioSource.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/StartupHooks.h"
#include "engine/Template.h"
#include "engine/ui/Resources.h"
#include "platform/Format.h"

namespace {

// The first hook of the game: screens play clicks as soon as they wake.
engine::StartupHook bootstrapHook(engine::StartupPhase::BeforeFirstScene, 10, "SFX_Manager",
                                  &SFX_Manager::Bootstrap);

}  // namespace

// The returned pointer is dropped: the call is made so that the object is found or built before
// any screen wakes.
void SFX_Manager::Bootstrap() {
    Instance();
}

// Tries the cheapest source first: the stored handle, then a search of the scenes, then a new
// object. The search result is returned without being stored, because Awake does the storing.
SFX_Manager* SFX_Manager::Instance() {
    if (SFX_Manager* live = instance.Get())
        return live;
    if (SFX_Manager* placed = engine::FindObjectOfType<SFX_Manager>())
        return placed;  // Becomes the live object as it woke, or as it wakes.
    SFX_Manager* made = nullptr;
    const engine::Template prefab = engine::Resources::LoadTemplate(TEMPLATE_PATH);
    if (!prefab.IsEmpty()) {
        engine::Object* object = prefab.Instantiate();
        engine::DontDestroyOnLoad(object);
        made = object->GetComponent<SFX_Manager>();
        // A template without the component still yields a working object, though its clip list
        // starts empty and plays nothing.
        if (made == nullptr)
            made = object->AddComponent<SFX_Manager>();
    } else {
        engine::Object* object = engine::Object::Create(FALLBACK_OBJECT_NAME);
        engine::DontDestroyOnLoad(object);
        made = object->AddComponent<SFX_Manager>();
    }
    if (instance.Get() == nullptr)
        instance = made;  // Made inside a build, it wakes later.
    return made;
}

// The first object to wake wins. A later one destroys its whole object, not just this component,
// and returns before preparing a source.
void SFX_Manager::Awake() {
    SFX_Manager* live = instance.Get();
    if (live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    instance = this;
    audioSource = PersistentAudioSource::Prepare(GetObject(), false);
}

void SFX_Manager::PlayAudio(AudioClip clip) {
    PlayAudio(static_cast<int>(clip));
}

// The range test comes before the indexing: with 12 clips set, CLICK_LOCKED (12) returns silently.
// Exceptions are reported here and go no further, so a failed sound does not interrupt the caller.
void SFX_Manager::PlayAudio(int clipIndex) {
    try {
        if (clipIndex < 0 || static_cast<std::size_t>(clipIndex) >= audioClips.size())
            return;
        const engine::AudioClip& clip = audioClips[static_cast<std::size_t>(clipIndex)];
        engine::AudioSource* source = audioSource.Get();
        if (clip.IsEmpty() || source == nullptr)
            return;
        source->PlayOneShot(clip);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                fmt::format("PlayAudio failed (clipIndex: {0})", clipIndex));
    }
}

// Reads the handle instead of calling Instance(), so a click never builds the object.
void SFX_Manager::PlayClick() {
    if (SFX_Manager* live = instance.Get())
        live->PlayAudio(AudioClip::CLICK);
}
