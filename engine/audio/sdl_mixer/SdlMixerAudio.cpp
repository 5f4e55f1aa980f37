/*
 * Plays sound through SDL2_mixer, whose global state this backend sets up in makeSdlMixerAudio and
 * takes down in its destructor. A play resolves the asset name, takes the decoded sound from a
 * cache or loads it, and starts it on the music stream or on a free channel. An effect's id packs
 * the channel with that channel's play count, and channelOf checks both before an id may act on a
 * channel.
 */
#include "engine/audio/sdl_mixer/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentAudio.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "audio";
// Ids: the low 8 bits hold channel + 1 (so no id is 0), the rest the play generation.
constexpr int kChannelBits = 8;
constexpr std::uint32_t kChannelMask = (1u << kChannelBits) - 1;
// The 24 bits of a generation that still fit in a 32-bit id above the channel bits.
constexpr std::uint32_t kGenerationMask = 0xffffffu;

}  // namespace

std::unique_ptr<AudioBackend> makeSdlMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarn(kTag, std::string("no audio device (") + SDL_GetError() + "); sound is off");
        return std::make_unique<SilentAudio>();
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Stereo at 44100 Hz; a buffer of 1024 sample frames holds about 23 ms of sound.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarn(kTag,
                std::string("cannot open the audio device (") + Mix_GetError() + "); sound is off");
        // No SdlMixerAudio will exist to do this in its destructor, so the steps so far are undone
        // here, last one first.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudio>();
    }
    return std::make_unique<SdlMixerAudio>();
}

SdlMixerAudio::SdlMixerAudio() {
    Mix_AllocateChannels(kChannels);
    generation_.assign(kChannels, 0);
}

// The order matters: playback stops before the sounds it reads are freed, and they are freed while
// the mixer is still open. The last three calls undo what makeSdlMixerAudio opened.
SdlMixerAudio::~SdlMixerAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, c] : chunks_)
        Mix_FreeChunk(c);
    for (auto& [path, m] : musics_)
        Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache owns the chunk and callers only borrow it, so several channels can play the same one
// at once. A failed load is not cached: the next call tries again and may log again.
Mix_Chunk* SdlMixerAudio::chunk(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPath(file);
    if (path.empty())
        return nullptr;
    auto it = chunks_.find(path);
    if (it != chunks_.end())
        return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        logWarn(kTag, "cannot decode \"" + path + "\": " + Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(path, c);
    return c;
}

// Works like chunk, with the music kept open in musics_ until the destructor frees it.
Mix_Music* SdlMixerAudio::music(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPath(file);
    if (path.empty())
        return nullptr;
    auto it = musics_.find(path);
    if (it != musics_.end())
        return it->second;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        logWarn(kTag, "cannot open music \"" + path + "\": " + Mix_GetError());
        return nullptr;
    }
    musics_.emplace(path, m);
    return m;
}

void SdlMixerAudio::playMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    if (!m)
        return;
    // -1 loops for ever; 1 plays once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        logWarn(kTag, "cannot play music \"" + file + "\": " + Mix_GetError());
    }
}

void SdlMixerAudio::stopMusic() {
    Mix_HaltMusic();
}

void SdlMixerAudio::pauseMusic() {
    if (Mix_PlayingMusic())
        Mix_PauseMusic();
}

void SdlMixerAudio::resumeMusic() {
    if (Mix_PlayingMusic() && Mix_PausedMusic())
        Mix_ResumeMusic();
}

void SdlMixerAudio::preloadMusic(const std::string& file) {
    music(file);
}

bool SdlMixerAudio::isMusicPlaying() const {
    // SDL2_mixer counts paused music as playing, so the pause has to be asked for separately.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

EffectId SdlMixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                   float gain) {
    Mix_Chunk* c = chunk(file);
    if (!c)
        return 0;
    // Pick the channel first so that its volume and panning are set before it sounds.
    int channel = -1;
    // A paused channel still counts as playing here, so a new effect does not take its place. With
    // all 32 busy the new effect is dropped and no running one is cut off.
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!Mix_Playing(ch)) {
            channel = ch;
            break;
        }
    }
    if (channel < 0) {
        logDebug(kTag, "all channels busy; \"" + file + "\" not played");
        return 0;
    }
    // NaN would pass through clamp and has no defined result in lround, so a value that is not
    // finite becomes the default first.
    const float g = std::clamp(std::isfinite(gain) ? gain : 1.0f, 0.0f, 1.0f);
    const float p = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    // A channel keeps its volume between plays, so it is set each time. Gain 0.5 gives 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
    // Centre is full volume on both sides; panning lowers the far side only.
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    // Pan 0.5 gives left 128 and right 255; pan -1 gives left 255 and right 0.
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        logWarn(kTag, "cannot play \"" + file + "\": " + Mix_GetError());
        return 0;
    }
    // Counted up only once the play has started. The second play on channel 3 has generation 2 and
    // id (2 << 8) | 4 = 516. The mask keeps the stored value equal to what channelOf gets back by
    // shifting the id.
    std::uint32_t& gen = generation_[channel];
    gen = (gen + 1) & kGenerationMask;
    return (gen << kChannelBits) | static_cast<std::uint32_t>(channel + 1);
}

// Takes an id apart again: 516 gives channel (516 & 255) - 1 = 3 and generation 2. Id 0 gives
// channel -1 and is refused. A match means that no later play took the channel, not that the sound
// is still running, which is why isEffectPlaying also asks the mixer.
int SdlMixerAudio::channelOf(EffectId id) const {
    const int channel = static_cast<int>(id & kChannelMask) - 1;
    if (channel < 0 || channel >= kChannels)
        return -1;
    if (generation_[channel] != (id >> kChannelBits))
        return -1;
    return channel;
}

void SdlMixerAudio::stopEffect(EffectId id) {
    const int channel = channelOf(id);
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

bool SdlMixerAudio::isEffectPlaying(EffectId id) const {
    const int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel);
}

int SdlMixerAudio::effectVolume(EffectId id) const {
    const int channel = channelOf(id);
    // A volume of -1 makes Mix_Volume report the current value without changing it.
    return channel >= 0 ? Mix_Volume(channel, -1) : -1;
}

int SdlMixerAudio::playingChannels() const {
    return Mix_Playing(-1);
}

void SdlMixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudio::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerAudio::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixerAudio::preloadEffect(const std::string& file) {
    chunk(file);
}

}  // namespace engine
