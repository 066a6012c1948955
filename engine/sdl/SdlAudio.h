// The SDL2_mixer audio output: each audio source's clip on a channel of its own, one-shots on free
// channels, at the source's volume. Clips are WAV files named after the clip in the sound folder (made at
// build time by tools/soundgen), loaded once. With no sound device the game is silent: one log line.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public AudioOutput {
  public:
    static constexpr int kChannels = 32;

    // Opens the sound device; IsOpen() tells whether it could. Call after SDL_Init.
    explicit SdlAudio(std::filesystem::path soundFolder);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool IsOpen() const { return open_; }

    void Play(const void* source, const AudioClip& clip, float volume, bool loop) override;
    void PlayOneShot(const void* source, const AudioClip& clip, float volume) override;
    void Stop(const void* source) override;
    void SetVolume(const void* source, float volume) override;
    void SetPaused(bool paused) override;

  private:
    Mix_Chunk* Chunk(const std::string& name);  // Null (logged once) when the clip has no sound file.
    void ForgetFinished(const void* source);
    void Claim(int channel);  // Drops every record of the channel before a new sound takes it.

    std::filesystem::path folder_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reportedMissing_;
    std::map<const void*, int> mainChannel_;  // The channel of each source's clip.
    std::map<const void*, std::vector<int>> oneShotChannels_;
};

}  // namespace engine
