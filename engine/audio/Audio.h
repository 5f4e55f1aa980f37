#pragma once
// The process-wide audio backend the game plays through: the silent backend until a host
// installs another (the desktop host installs SDL2_mixer, tests the recording backend).
// Main thread only.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/ServiceSlot.h"

namespace engine {

class Audio : public ServiceSlot<AudioBackend, SilentAudio> {};

}  // namespace engine
