// The background music: one looping track that runs on across scene changes. Each scene's copy names the
// playlist that scene wants; the first copy stays for the whole run and later copies only hand over their
// playlist, so the music goes on without a break between scenes that want the same one. Holds play state
// only; the switches' volumes belong to Sound_On_Off.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/anim/AudioClip.h"
#include "engine/anim/AudioSource.h"

class Musicbg : public engine::Component {
  public:
    enum class Playlist { MENU = 0, GAME = 1 };

    static Musicbg* Instance() { return instance.Get(); }  // The live music object, or null.

    void ChangePlaylist(Playlist newPlaylist);
    void StopMusic();    // Blocks playback until ResumeMusic.
    void ResumeMusic();  // Lifts the block and plays the current track.

    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }
    Playlist ActivePlaylist() const { return activePlaylist; }
    int ClipIndex() const { return clipIndex; }
    bool IsPlaybackBlocked() const { return playbackBlocked; }

    // The value's name ("MENU"); a number outside the enumeration gives its decimal text.
    static std::string PlaylistName(Playlist playlist);

    // Set on each scene's copy.
    Playlist activePlaylist = Playlist::MENU;  // The playlist this scene wants.
    std::vector<engine::AudioClip> menuPlaylist;
    std::vector<engine::AudioClip> gamePlaylist;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void ChooseFirstTrack();
    void PlayCurrentTrack();
    const std::vector<engine::AudioClip>* ActiveTracks() const;  // Null for a value that is no playlist.
    void ReportInvalidPlaylist() const;

    static inline engine::Handle<Musicbg> instance;

    engine::Handle<engine::AudioSource> audioSource;  // Loops; never plays on wake.
    int clipIndex = 0;                                // The current track of the active playlist.
    bool playbackBlocked = false;
};
