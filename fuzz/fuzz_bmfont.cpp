// Fuzzes the bitmap-font (.fnt text) reader and checks what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto font = engine::parseBMFont(text, error);
    if (font) {
        for (const auto& [id, g] : font->glyphs) {
            // A glyph must name a page the font has.
            if (g.page < 0 || static_cast<size_t>(g.page) >= font->pageFiles.size())
                __builtin_trap();
        }
        (void)font->kerningFor(65, 86);
    }
    return 0;
}
