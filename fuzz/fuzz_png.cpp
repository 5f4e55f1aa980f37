// Fuzzes the PNG decoder behind Image and checks what it accepts.
#include <cstddef>
#include <cstdint>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    engine::RefPtr<engine::Image> image(engine::Image::create());
    engine::AutoreleasePool::getInstance().drain();  // no frames here to drain it
    if (image->initWithImageData(data, size, "fuzz")) {
        // An accepted picture holds exactly width x height RGBA pixels.
        const size_t expected =
            static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight()) * 4;
        if (image->isEmpty() || image->getDataLen() != expected)
            __builtin_trap();
    }
    return 0;
}
