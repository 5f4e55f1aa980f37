#pragma once
// The process-wide audio backend the game plays through: the silent backend until a host
// installs another (the desktop host installs SDL2_mixer, tests the recording backend).
// Main thread only.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Audio {
public:
    // The installed backend; never null.
    static AudioBackend& get();
    // Replaces the backend and returns the previous one (null installs a silent backend).
    static std::unique_ptr<AudioBackend> install(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
