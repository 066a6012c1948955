// The player's two sound switches (music, effects): stored in preferences (default on), applied as the
// volumes of the music and effect sources when a screen with the switches starts and whenever one is
// flipped. Muting sets a volume to 0 and never stops the music.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/anim/AudioSource.h"

class Sound_On_Off : public engine::Component {
  public:
    static constexpr const char* SP_SOUND_FX = "spm001";
    static constexpr const char* SP_MUSIC = "spm002";

    static constexpr float MUSIC_ON_VOLUME = 0.8f;
    static constexpr float SFX_ON_VOLUME = 1.0f;

    static bool Get_BG_Music_State();  // The stored switches.
    static bool Get_SFX_State();

    // Bound to the settings toggles: flip, apply, store (saved at once).
    void Change_Bg_Music_State();
    void Change_SFX_State();
    // Apply the current values; each reports a missing sound source and leaves the other switch alone.
    void On_Off_Music();
    void On_Off_SFX();

    bool music_state = true;
    bool sfx_state = true;

  protected:
    void Start() override;

  private:
    engine::Handle<engine::AudioSource> music_manager;  // The music object's source.
    engine::Handle<engine::AudioSource> sfx_manager;    // The sound-effect object's source.
};
