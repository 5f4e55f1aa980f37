/*
 * Keeps the single backend in a static built on first use, so a silent one is there before any
 * install.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudio.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& slot() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudio>();
    return backend;
}

}  // namespace

AudioBackend& Audio::get() {
    return *slot();
}

std::unique_ptr<AudioBackend> Audio::install(std::unique_ptr<AudioBackend> backend) {
    if (!backend)
        backend = std::make_unique<SilentAudio>();
    // Ownership passes to the caller, so references taken from get earlier last only as long as
    // the returned pointer.
    std::unique_ptr<AudioBackend> old = std::move(slot());
    slot() = std::move(backend);
    return old;
}

}  // namespace engine
