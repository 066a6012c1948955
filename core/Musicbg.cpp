// The music object: the hand-over between scene copies, the first track of each playlist, and playing
// the current track without restarting it.
#include "core/Musicbg.h"

#include <cstddef>
#include <string>

#include "core/PersistentAudioSource.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "platform/Random.h"

std::string Musicbg::PlaylistName(Playlist playlist) {
    switch (playlist) {
        case Playlist::MENU:
            return "MENU";
        case Playlist::GAME:
            return "GAME";
    }
    // The switch has no default, so a number cast to Playlist that matches neither case ends here:
    // 7 gives "7".
    return std::to_string(static_cast<int>(playlist));
}

// A later scene's copy reads its playlist before destroying itself, then passes it to the live
// object. It returns without an audio source, so PlayCurrentTrack does nothing on it.
void Musicbg::Awake() {
    Musicbg* live = instance.Get();
    if (live != nullptr && live != this) {
        const Playlist wanted = activePlaylist;
        engine::Destroy(GetObject());
        live->ChangePlaylist(wanted);
        return;
    }
    instance = this;
    audioSource = PersistentAudioSource::Prepare(GetObject(), true);
}

void Musicbg::Start() {
    if (activePlaylist != Playlist::MENU && activePlaylist != Playlist::GAME) {
        ReportInvalidPlaylist();
        return;
    }
    ChooseFirstTrack();
    PlayCurrentTrack();
}

// An unchanged playlist returns before a track is chosen, so going from one game scene to another
// keeps the running track. While playback is blocked, the new playlist and index are still stored,
// ready for ResumeMusic.
void Musicbg::ChangePlaylist(Playlist newPlaylist) {
    if (newPlaylist == activePlaylist)
        return;
    activePlaylist = newPlaylist;
    ChooseFirstTrack();
    PlayCurrentTrack();
}

void Musicbg::StopMusic() {
    playbackBlocked = true;
    if (engine::AudioSource* source = audioSource.Get(); source != nullptr && source->IsPlaying())
        source->Stop();
}

// The index is not chosen again, so this plays the track selected before the stop or by a
// ChangePlaylist made during it.
void Musicbg::ResumeMusic() {
    playbackBlocked = false;
    PlayCurrentTrack();
}

const std::vector<engine::AudioClip>* Musicbg::ActiveTracks() const {
    switch (activePlaylist) {
        case Playlist::MENU:
            return &menuPlaylist;
        case Playlist::GAME:
            return &gamePlaylist;
    }
    return nullptr;
}

void Musicbg::ChooseFirstTrack() {
    // The menu always opens with its first track; a game starts on any of its tracks.
    if (activePlaylist == Playlist::GAME)
        clipIndex = platform::Random::Range(0, static_cast<int>(gamePlaylist.size()));
    else
        clipIndex = 0;
}

void Musicbg::PlayCurrentTrack() {
    engine::AudioSource* source = audioSource.Get();
    if (playbackBlocked || source == nullptr)
        return;
    const std::vector<engine::AudioClip>* tracks = ActiveTracks();
    // An empty playlist is caught here too: index 0 is not below size 0, so it is reported and
    // never indexed.
    if (tracks == nullptr || clipIndex < 0 || static_cast<std::size_t>(clipIndex) >= tracks->size()) {
        ReportInvalidPlaylist();
        return;
    }
    const engine::AudioClip& clip = (*tracks)[static_cast<std::size_t>(clipIndex)];
    // An empty clip returns before Stop, so whatever the source was playing goes on.
    if (clip.IsEmpty())
        return;
    // Looping is part of the test, so the same clip playing without a loop is started again with
    // one.
    if (source->IsPlaying() && source->Loop() && source->Clip() == clip)
        return;  // Already this very track: no restart.
    source->Stop();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
}

// For an empty menu playlist the text reads "Invalid playlist: MENU at index 0".
void Musicbg::ReportInvalidPlaylist() const {
    Tavrin::HandleException(nullptr, "Invalid playlist: " + PlaylistName(activePlaylist) + " at index " +
                                         std::to_string(clipIndex));
}
