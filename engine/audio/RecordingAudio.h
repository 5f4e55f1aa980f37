#pragma once
// An audio backend for tests and headless runs: it plays nothing, records every call in
// order and models what would be playing, so a test can assert "one click was played" or
// "the shower loop stopped".
//
// Time: the model only moves when advance(dt) is called (seconds). attachToDirector()
// schedules that on the director's scheduler every frame, so Director::tick(dt) drives it;
// Director::reset() clears that schedule again. A one-shot effect ends after its length:
// the real playing time of its file where the file is found and readable (MP3 or WAV),
// else defaultEffectLength(). A looping effect never ends. Paused effects do not age.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudio : public AudioBackend {
public:
    enum class Op {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PreloadMusic,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        PreloadEffect,
    };
    enum class MusicState { Stopped, Playing, Paused };

    struct Call {
        Op op;
        std::string file{};  // as the caller named it; empty where no file is involved
        std::string path{};  // the file it resolved to; empty when none was found
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
        EffectId id = 0;  // the id returned (PlayEffect) or passed (StopEffect)
    };

    struct Effect {
        EffectId id;
        std::string file;
        bool loop;
        float pitch, pan, gain;
        double remaining;  // seconds left; unused for loops
    };

    RecordingAudio();
    ~RecordingAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadMusic(const std::string& file) override;
    [[nodiscard]] bool isMusicPlaying() const override { return music_ == MusicState::Playing; }

    using AudioBackend::playEffect;
    EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override {
        effectsPaused_ = true;
        record({Op::PauseAllEffects});
    }
    void resumeAllEffects() override {
        effectsPaused_ = false;
        record({Op::ResumeAllEffects});
    }
    void preloadEffect(const std::string& file) override;

    // Lets playing one-shot effects age by dt seconds; those that reach their end stop.
    void advance(float dt);
    void attachToDirector();
    void detachFromDirector();

    // Length of an effect whose file gives none (seconds; 1 by default).
    void setDefaultEffectLength(double seconds) { defaultLength_ = seconds; }
    [[nodiscard]] double defaultEffectLength() const { return defaultLength_; }

    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // How many calls of this kind, optionally only those naming `file`.
    [[nodiscard]] std::size_t count(Op op) const;
    [[nodiscard]] std::size_t count(Op op, const std::string& file) const;

    [[nodiscard]] MusicState musicState() const { return music_; }
    // The music last played (kept while paused or stopped); empty before any.
    [[nodiscard]] const std::string& musicFile() const { return musicFile_; }
    [[nodiscard]] bool musicLoops() const { return musicLoop_; }

    [[nodiscard]] const std::vector<Effect>& playingEffects() const { return playing_; }
    [[nodiscard]] bool isEffectPlaying(EffectId id) const;
    // Effects of this file playing now.
    [[nodiscard]] std::size_t playingCount(const std::string& file) const;
    [[nodiscard]] bool effectsPaused() const { return effectsPaused_; }

private:
    void record(Call call) { calls_.push_back(std::move(call)); }
    [[nodiscard]] double lengthOf(const std::string& path) const;

    std::vector<Call> calls_;
    std::vector<Effect> playing_;
    MusicState music_ = MusicState::Stopped;
    std::string musicFile_;
    bool musicLoop_ = false;
    bool effectsPaused_ = false;
    bool attached_ = false;
    double defaultLength_ = 1.0;
    EffectId nextId_ = 1;
    // File lengths by resolved path; nullopt where the file gives none.
    mutable std::unordered_map<std::string, std::optional<double>> lengths_;
};

}  // namespace engine
