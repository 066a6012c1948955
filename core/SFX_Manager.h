// Sound effects by name: a click on every button, right and wrong digits, jingles, the wheel. One object
// plays them for the whole run; it exists from start-up (its start-up hook) and lives across scene loads.
// Its clips are set on the object; a missing clip plays nothing.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/anim/AudioClip.h"
#include "engine/anim/AudioSource.h"

class SFX_Manager : public engine::Component {
  public:
    enum class AudioClip {
        CLICK = 0,
        GAME_START = 1,
        GAME_OVER = 2,
        GAME_WIN = 3,
        PANEL_OPEN = 4,
        HINT = 5,
        ERASER = 6,
        PANEL_CLOSE = 7,
        RIGHT = 8,
        WRONG = 9,
        WHEEL_SPIN = 10,
        ACHIEVEMENT = 11,
        CLICK_LOCKED = 12,
        MOVING_ROCK = 13,
        RIGHT_COMPLETION = 14,
    };

    // The template the object is made from when none exists (the copy takes the template's name), and
    // the name of the bare object made when there is no such template.
    static constexpr const char* TEMPLATE_PATH = "Prefabs/SFXManager";
    static constexpr const char* FALLBACK_OBJECT_NAME = "SFX_Manager";

    // Start-up hook (before the first scene): makes sure the object exists.
    static void Bootstrap();
    // The live object: else the first one in the loaded scenes, else a new kept object from the template.
    static SFX_Manager* Instance();

    // Plays the clip once over any effect already playing; an index outside the clips, or an empty slot,
    // plays nothing.
    void PlayAudio(AudioClip clip);
    void PlayAudio(int clipIndex);
    static void PlayClick();  // CLICK on the live object, when there is one.

    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }

    std::vector<engine::AudioClip> audioClips;  // Indexed by AudioClip; set on the object.

  protected:
    void Awake() override;

  private:
    static inline engine::Handle<SFX_Manager> instance;

    engine::Handle<engine::AudioSource> audioSource;  // Never plays on wake, never loops.
};
