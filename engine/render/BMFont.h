#pragma once
// Bitmap fonts in the BMFont text format: a ".fnt" file of "info", "common", "page",
// "char" and "kerning" lines, and page pictures next to it. A page without transparency
// (a grey-scale picture) is read as white glyphs whose brightness is their coverage.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // on the page, pixels, top-left origin
    int xoffset = 0, yoffset = 0;             // from the pen to the glyph's top-left, y down
    int xadvance = 0;
    int page = 0;
};

struct BMFontData {
    int lineHeight = 0;
    int base = 0;
    std::vector<std::string> pageFiles;  // by page id, as written in the file
    std::unordered_map<uint32_t, BMFontGlyph> glyphs;
    std::unordered_map<uint64_t, int> kerning;  // (first << 32 | second) -> amount

    [[nodiscard]] int kerningFor(uint32_t first, uint32_t second) const {
        auto it = kerning.find((uint64_t(first) << 32) | second);
        return it == kerning.end() ? 0 : it->second;
    }
};

// Parses the text of a .fnt file. nullopt with a reason for text that is not a usable
// font (no common line, no pages, a page id out of range, absurd sizes).
std::optional<BMFontData> parseBMFont(std::string_view text, std::string& error);

class BMFont {
public:
    // The font of a .fnt file (resolved through the search paths) with its pages loaded,
    // shared by every label using it. Null, with one log line naming the file, when the
    // file or a page cannot be read; glyphs reaching outside their page are dropped.
    static std::shared_ptr<const BMFont> load(const std::string& file);

    BMFontData data;
    std::vector<RefPtr<Texture>> pages;
};

}  // namespace engine
