/*
 * Models sound without playing any. Calls are appended to a log, and those that play, stop, pause
 * or resume also change a small model: the music state and a list of sounding effects. playEffect
 * gives a one-shot its length in seconds, and advance counts that down, called by hand or, after
 * attachToDirector, by the director's scheduler. The queries read the log or the model and change
 * neither.
 */
#include "engine/audio/RecordingAudio.h"

#include <algorithm>

#include "engine/audio/SoundDuration.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr const char* kScheduleKey = "recording-audio";

// Silent lookup: tests often run without the asset pack, and a missing file is not an
// error for a backend that plays nothing.
std::string resolve(const std::string& file) {
    return FileUtils::getInstance().findPath(file);
}

}  // namespace

RecordingAudio::RecordingAudio() = default;

// The scheduled callback captures this, so it has to be gone before the object is.
RecordingAudio::~RecordingAudio() {
    detachFromDirector();
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    // Recorded, and playing in the model, even when no file was found; the path is then empty.
    record({Op::PlayMusic, file, resolve(file), loop});
    music_ = MusicState::Playing;
    musicFile_ = file;
    musicLoop_ = loop;
}

void RecordingAudio::stopMusic() {
    record({Op::StopMusic});
    music_ = MusicState::Stopped;
}

void RecordingAudio::pauseMusic() {
    record({Op::PauseMusic});
    if (music_ == MusicState::Playing)
        music_ = MusicState::Paused;
}

void RecordingAudio::resumeMusic() {
    record({Op::ResumeMusic});
    if (music_ == MusicState::Paused)
        music_ = MusicState::Playing;
}

void RecordingAudio::preloadMusic(const std::string& file) {
    record({Op::PreloadMusic, file, resolve(file)});
}

EffectId RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) {
    const std::string path = resolve(file);
    // After id 4294967295 the counter wraps to 0, which stands for no sound, so it moves on to 1.
    const EffectId id = nextId_++;
    if (nextId_ == 0)
        nextId_ = 1;
    record({Op::PlayEffect, file, path, loop, pitch, pan, gain, id});
    // Only a one-shot asks for its length, so a loop does not cause its file to be read.
    playing_.push_back({id, file, loop, pitch, pan, gain, loop ? 0.0 : lengthOf(path)});
    return id;
}

void RecordingAudio::stopEffect(EffectId id) {
    // Logged even for 0 or a stale id, which then matches nothing in playing_.
    record({Op::StopEffect, {}, {}, false, 1, 0, 1, id});
    std::erase_if(playing_, [id](const Effect& e) { return e.id == id; });
}

void RecordingAudio::stopAllEffects() {
    record({Op::StopAllEffects});
    playing_.clear();
}

void RecordingAudio::preloadEffect(const std::string& file) {
    record({Op::PreloadEffect, file, resolve(file)});
}

void RecordingAudio::advance(float dt) {
    if (effectsPaused_ || dt <= 0)
        return;
    for (Effect& e : playing_) {
        if (!e.loop)
            e.remaining -= dt;
    }
    // A tiny tolerance so that 60 steps of 1/60 s end a one-second sound.
    std::erase_if(playing_, [](const Effect& e) { return !e.loop && e.remaining <= 1e-6; });
}

void RecordingAudio::attachToDirector() {
    // Scheduling again replaces the schedule, so this also re-attaches after a reset.
    attached_ = true;
    Director::getInstance()->getScheduler().schedule(
        this, kScheduleKey, [this](float dt) { advance(dt); }, 0, Scheduler::kRepeatForever, 0,
        false);
}

void RecordingAudio::detachFromDirector() {
    // A backend that was never attached leaves the director alone, also when it is destroyed.
    if (!attached_)
        return;
    attached_ = false;
    Director::getInstance()->getScheduler().unscheduleAll(this);
}

std::size_t RecordingAudio::count(Op op) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [op](const Call& c) { return c.op == op; }));
}

std::size_t RecordingAudio::count(Op op, const std::string& file) const {
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op && c.file == file; }));
}

bool RecordingAudio::isEffectPlaying(EffectId id) const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [id](const Effect& e) { return e.id == id; });
}

// Compares the name the caller gave, not the resolved path. Paused effects count too.
std::size_t RecordingAudio::playingCount(const std::string& file) const {
    return static_cast<std::size_t>(std::count_if(playing_.begin(), playing_.end(),
                                                  [&](const Effect& e) { return e.file == file; }));
}

// Measures a path once and caches the outcome, a failure included. The cache keeps nullopt rather
// than the default, so a later setDefaultEffectLength still counts for the next play: a file that
// gives no length lasts 1 s at first, and 2 s once the default is set to 2.
double RecordingAudio::lengthOf(const std::string& path) const {
    if (path.empty())
        return defaultLength_;
    auto it = lengths_.find(path);
    if (it == lengths_.end())
        it = lengths_.emplace(path, soundDurationOfFile(path)).first;
    return it->second.value_or(defaultLength_);
}

}  // namespace engine
