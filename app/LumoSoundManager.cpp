/*
 * Routes music and effect requests to the engine's audio backend under one sound switch. While the
 * switch is off, new effects are dropped, whereas music is still started and then paused, ready to
 * resume. Looping effects are kept as pairs of name and id, because the backend stops an effect by
 * id while callers pass only the file name.
 */
#include "app/LumoSoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/ProcessState.h"

namespace lumo {

namespace {
LumoSoundManager* gSound = nullptr;
engine::AudioBackend& audio() {
    return engine::Audio::get();
}
}  // namespace

LumoSoundManager* LumoSoundManager::getInstance() {
    if (!gSound) {
        gSound = new LumoSoundManager();  // never destroyed
        engine::registerReset("LumoSoundManager", [] { resetInstance(); });
    }
    return gSound;
}

void LumoSoundManager::resetInstance() {
    LumoSoundManager* s = getInstance();
    s->soundOn_ = true;
    s->loops_.clear();
}

void LumoSoundManager::onPlayBgSound(const std::string& file) {
    audio().playMusic(file, true);
    // Paused rather than stopped, so that switching sound on resumes it.
    if (!soundOn_)
        audio().pauseMusic();
}

void LumoSoundManager::onPreloaderBgSound(const std::string& file) {
    audio().preloadMusic(file);
}

void LumoSoundManager::onPlayEffect(const std::string& file) {
    if (soundOn_)
        audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void LumoSoundManager::onPreloadEffect(const std::string& file) {
    audio().preloadEffect(file);
}

void LumoSoundManager::onStopAllEffect() {
    audio().stopAllEffects();
}

void LumoSoundManager::onPlayLoopEffect(const std::string& file) {
    if (!soundOn_)
        return;
    const engine::EffectId id = audio().playEffect(file, true, 1.0f, 0.0f, 1.0f);
    loops_.emplace_back(file, id);
}

void LumoSoundManager::onStopLoopEffect(const std::string& file) {
    for (auto it = loops_.begin(); it != loops_.end(); ++it) {
        if (it->first == file) {
            audio().stopEffect(it->second);
            loops_.erase(it);
            // Erasing invalidates the iterator, so the search ends here; a second loop of the same
            // name plays on.
            return;
        }
    }
}

void LumoSoundManager::onStopAllLoopEffect() {
    for (const auto& loop : loops_)
        audio().stopEffect(loop.second);
    loops_.clear();
}

void LumoSoundManager::onStopSound() {
    soundOn_ = false;
    audio().stopAllEffects();
    // The list is emptied, so onPlaySound later brings back the music but no loops; those have to
    // be started again.
    loops_.clear();
    audio().pauseMusic();
}

void LumoSoundManager::onPlaySound() {
    soundOn_ = true;
    audio().resumeMusic();
}

void LumoSoundManager::onStopBgSoundAD() {
    if (soundOn_)
        audio().pauseMusic();
}

void LumoSoundManager::onPlayBgSoundAD() {
    // Without this check, the end of a video would resume music that the switch had paused.
    if (soundOn_)
        audio().resumeMusic();
}

}  // namespace lumo
