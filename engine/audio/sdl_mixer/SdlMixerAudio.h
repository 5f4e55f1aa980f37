#pragma once
// Sound through SDL2_mixer: music on the mixer's music stream, effects on 32 mixing
// channels, so that 16 and more overlapping effects all play.
//
// Effect ids name the channel and the play generation on that channel: stopping an id
// whose sound has ended and whose channel now plays another sound does nothing. Pan and
// gain are applied per channel (Mix_SetPanning, Mix_Volume); SDL2_mixer cannot change
// pitch, so pitch is accepted and ignored. Decoded effects and music are cached by their
// resolved path for the life of the backend. One backend at a time; main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Opens the default audio device and returns the SDL2_mixer backend, or, when no device can
// be opened (a headless machine), logs one line and returns the silent backend.
std::unique_ptr<AudioBackend> makeSdlMixerAudio();

class SdlMixerAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Use makeSdlMixerAudio(); the constructor expects an open mixer.
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadMusic(const std::string& file) override;
    [[nodiscard]] bool isMusicPlaying() const override;

    using AudioBackend::playEffect;
    EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& file) override;

    // For tests and diagnostics.
    [[nodiscard]] bool isEffectPlaying(EffectId id) const;
    [[nodiscard]] int playingChannels() const;
    // The channel's volume, 0 to 128, for a live id; -1 otherwise.
    [[nodiscard]] int effectVolume(EffectId id) const;
    [[nodiscard]] std::size_t cachedEffects() const { return chunks_.size(); }

private:
    Mix_Chunk* chunk(const std::string& file);
    _Mix_Music* music(const std::string& file);
    // The channel of a live id, or -1.
    [[nodiscard]] int channelOf(EffectId id) const;

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, _Mix_Music*> musics_;
    std::vector<std::uint32_t> generation_;
};

}  // namespace engine
