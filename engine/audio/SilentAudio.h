#pragma once
// Plays nothing: the backend of a machine without sound, and the default one. It keeps the
// music state so that callers asking isMusicPlaying get a consistent answer.

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudio : public AudioBackend {
public:
    void playMusic(const std::string& file, bool loop) override { state_ = State::Playing; }
    void stopMusic() override { state_ = State::Stopped; }
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadMusic(const std::string& file) override {}
    [[nodiscard]] bool isMusicPlaying() const override { return state_ == State::Playing; }

    using AudioBackend::playEffect;
    EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override {
        return 0;
    }
    void stopEffect(EffectId id) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void preloadEffect(const std::string& file) override {}

private:
    enum class State { Stopped, Playing, Paused };
    State state_ = State::Stopped;
};

}  // namespace engine
