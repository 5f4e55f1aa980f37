/*
 * Pausing acts only on playing music and resuming only on paused music, so stopped music stays
 * stopped.
 */
#include "engine/audio/SilentAudio.h"

namespace engine {

void SilentAudio::pauseMusic() {
    if (state_ == State::Playing)
        state_ = State::Paused;
}

void SilentAudio::resumeMusic() {
    if (state_ == State::Paused)
        state_ = State::Playing;
}

}  // namespace engine
