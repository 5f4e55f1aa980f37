#pragma once
// What the game asks of sound: one background music stream and any number of short
// effects. File names are asset names, resolved through the search paths
// (FileUtils::fullPath), so "click_btn.mp3" is found in the "sound" folder.
//
// Music has three states: stopped, playing and paused. resumeMusic only continues paused
// music; it never restarts music that was stopped. isMusicPlaying is true only while music
// is audible (not paused). Main thread only.

#include <cstdint>
#include <string>

namespace engine {

// Names one play of an effect. 0 is never a valid id: it is what a play that did not
// start returns, and stopping it does nothing. A stale id (its sound ended or was
// replaced) never stops another sound.
using EffectId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void preloadMusic(const std::string& file) = 0;
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;

    // pitch: 1 is the recorded speed; pan: -1 left, 0 centre, 1 right; gain: 0 to 1.
    virtual EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    EffectId playEffect(const std::string& file, bool loop = false) {
        return playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    }
    virtual void stopEffect(EffectId id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
};

}  // namespace engine
