// The background music a scene carries: its music copy ("MusicMgr") with both playlists, and a switches
// component that applies the stored music and effects switches as the scene starts.
#include "core/Musicbg.h"
#include "core/Sound_On_Off.h"
#include "engine/Object.h"
#include "scenes/common/CommonTemplates.h"

namespace scenes {

namespace {

// One looping track each, made with the other sounds; lengths in seconds (8 bars at 84 and 76 bpm).
const engine::AudioClip kMenuMusic{"menu_music", 22.86f};
const engine::AudioClip kGameMusic{"game_music", 25.26f};

}  // namespace

void BuildMusic(Musicbg::Playlist playlist) {
    Musicbg* music = engine::Object::Create("MusicMgr")->AddComponent<Musicbg>();
    music->activePlaylist = playlist;
    music->menuPlaylist = {kMenuMusic};
    music->gamePlaylist = {kGameMusic};
    // Its own object: a later scene's music copy goes as it hands over, its switches must stay.
    engine::Object::Create("SoundSwitches")->AddComponent<Sound_On_Off>();
}

}  // namespace scenes
