// The SDL2_mixer audio output.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace engine {
namespace {

// Clamping first keeps a volume outside 0..1 within the mixer's range; 0.5 becomes 64 of 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path soundFolder) : folder_(std::move(soundFolder)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        platform::Log::Write(platform::LogLevel::Warning, std::string("Audio: no sound device (") +
                                                              SDL_GetError() + "); the game is silent");
        return;
    }
    // The pool is fixed: Mix_PlayChannel(-1) takes a free channel, and when all are busy it
    // returns -1 and the new sound is dropped.
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_)
        return;
    // Sounds stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) {
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A failed load is stored as null too, so the disk is tried once per name.
Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end())
        return it->second;
    const std::filesystem::path file = folder_ / (name + ".wav");
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr && reportedMissing_.insert(name).second)
        platform::Log::Write(platform::LogLevel::Warning,
                             "Audio: no sound for clip '" + name + "' (" + file.string() + ")");
    chunks_[name] = chunk;
    return chunk;
}

void SdlAudio::ForgetFinished(const void* source) {
    auto it = oneShotChannels_.find(source);
    if (it != oneShotChannels_.end())
        std::erase_if(it->second, [](int ch) { return Mix_Playing(ch) == 0; });
}

// Called after Mix_PlayChannel and before the new record is made. If A's one-shot ended on channel
// 3 and B now plays there, a stale record would let A's Stop silence B.
void SdlAudio::Claim(int channel) {
    // A channel is reused once free: no source may still count it as its own.
    for (auto& [other, channels] : oneShotChannels_)
        std::erase(channels, channel);
    for (auto it = mainChannel_.begin(); it != mainChannel_.end();)
        it = it->second == channel ? mainChannel_.erase(it) : std::next(it);
}

// The source's old clip is halted first, even when the new one turns out to have no sound; its
// one-shots play on.
void SdlAudio::Play(const void* source, const AudioClip& clip, float volume, bool loop) {
    if (!open_)
        return;
    auto it = mainChannel_.find(source);
    if (it != mainChannel_.end()) {
        Mix_HaltChannel(it->second);
        mainChannel_.erase(it);
    }
    Mix_Chunk* chunk = Chunk(clip.name);
    if (chunk == nullptr)
        return;
    // The mixer counts repeats: -1 loops for ever, 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0)
        return;
    // A channel keeps the volume of its previous sound, so it is set on each start.
    Mix_Volume(channel, MixVolume(volume));
    Claim(channel);
    mainChannel_[source] = channel;
}

void SdlAudio::PlayOneShot(const void* source, const AudioClip& clip, float volume) {
    if (!open_)
        return;
    Mix_Chunk* chunk = Chunk(clip.name);
    if (chunk == nullptr)
        return;
    // Drops the channels that have gone quiet, so the source's list does not grow with each shot.
    ForgetFinished(source);
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0)
        return;
    Mix_Volume(channel, MixVolume(volume));
    Claim(channel);
    oneShotChannels_[source].push_back(channel);
}

void SdlAudio::Stop(const void* source) {
    if (!open_)
        return;
    if (auto it = mainChannel_.find(source); it != mainChannel_.end()) {
        Mix_HaltChannel(it->second);
        mainChannel_.erase(it);
    }
    if (auto it = oneShotChannels_.find(source); it != oneShotChannels_.end()) {
        for (int ch : it->second)
            Mix_HaltChannel(ch);
        oneShotChannels_.erase(it);
    }
}

// Reaches the source's main clip only; one-shots keep the volume they began with.
void SdlAudio::SetVolume(const void* source, float volume) {
    if (!open_)
        return;
    if (auto it = mainChannel_.find(source); it != mainChannel_.end())
        Mix_Volume(it->second, MixVolume(volume));
}

void SdlAudio::SetPaused(bool paused) {
    if (!open_)
        return;
    if (paused) {
        // Channel -1 addresses all channels at once.
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace engine
