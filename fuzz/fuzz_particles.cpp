// Fuzzes the particle property-list reader, embedded pictures included.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/particles/ParticleDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto d = engine::ParticleReader::parse(text, "fuzz.plist");
    if (d && !d->embeddedTexture.empty()) {
        const auto& img = d->embeddedTexture;
        if (img.rgba.size() != static_cast<size_t>(img.width) * img.height * 4)
            __builtin_trap();
    }
    // The picture decoders on their own, on the raw bytes.
    (void)engine::decodeImageBytes(text);
    return 0;
}
