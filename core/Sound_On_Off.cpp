// The sound switches: reading, flipping and applying them to the two sound sources.
#include "core/Sound_On_Off.h"

#include "core/Musicbg.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"

bool Sound_On_Off::Get_BG_Music_State() {
    return TavrinPrefs::GetBool(SP_MUSIC, true);
}

bool Sound_On_Off::Get_SFX_State() {
    return TavrinPrefs::GetBool(SP_SOUND_FX, true);
}

// The sources are reached through the managers' instances, not by object name: the objects made on first
// use do not carry the names the scenes give them. Each switch is applied on its own.
void Sound_On_Off::Start() {
    music_state = Get_BG_Music_State();
    sfx_state = Get_SFX_State();
    On_Off_Music();
    On_Off_SFX();
}

void Sound_On_Off::On_Off_Music() {
    try {
        if (!music_manager) {
            if (Musicbg* music = Musicbg::Instance())
                music_manager = music->GetAudioSource();
        }
        engine::AudioSource* source = music_manager.Get();
        if (source == nullptr) {
            Tavrin::LogW("Sound", "No music source; the music switch is not applied.");
            return;
        }
        source->SetVolume(music_state ? MUSIC_ON_VOLUME : 0.0f);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Sound_On_Off.On_Off_Music");
    }
}

void Sound_On_Off::On_Off_SFX() {
    try {
        if (!sfx_manager) {
            if (SFX_Manager* sfx = SFX_Manager::Instance())
                sfx_manager = sfx->GetAudioSource();
        }
        engine::AudioSource* source = sfx_manager.Get();
        if (source == nullptr) {
            Tavrin::LogW("Sound", "No sound-effect source; the effects switch is not applied.");
            return;
        }
        source->SetVolume(sfx_state ? SFX_ON_VOLUME : 0.0f);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Sound_On_Off.On_Off_SFX");
    }
}

void Sound_On_Off::Change_Bg_Music_State() {
    music_state = !music_state;
    On_Off_Music();
    TavrinPrefs::SetBool(SP_MUSIC, music_state, true);
}

void Sound_On_Off::Change_SFX_State() {
    sfx_state = !sfx_state;
    On_Off_SFX();
    TavrinPrefs::SetBool(SP_SOUND_FX, sfx_state, true);
}
