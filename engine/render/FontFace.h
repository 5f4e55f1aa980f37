#pragma once
// TrueType fonts through FreeType: one loaded face per font file, shared by every label
// that uses it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Image;

struct GlyphBitmap {
    int width = 0, rows = 0;            // pixels
    int left = 0, top = 0;              // bitmap corner relative to the pen on the baseline, y up
    int advance = 0;                    // pixels
    const uint8_t* coverage = nullptr;  // rows top to bottom, pitch bytes per row
    int pitch = 0;
};

class FontFace {
public:
    // The font the labels use when none is given: "fonts/DejaVuSans-Bold.ttf" from the
    // assets, or the system's DejaVu Sans Bold.
    static const char* defaultFontFile();
    // The rounded face titles and labels are set in: "fonts/Quicksand-Bold.ttf" from the
    // assets when the package has it, else the default font.
    static std::string displayFontFile();
    // The face of a font file (resolved through the search paths); null, with one log line
    // naming it, when it cannot be loaded. Falls back to nothing: callers decide.
    static std::shared_ptr<FontFace> load(const std::string& file);
    ~FontFace();

    // Selects the pixel size for the calls below.
    void setPixelSize(int px);
    [[nodiscard]] int ascender() const;   // pixels above the baseline
    [[nodiscard]] int descender() const;  // pixels below (positive)
    [[nodiscard]] int lineHeight() const;
    [[nodiscard]] uint32_t glyphIndex(uint32_t codepoint) const;
    // Horizontal kerning between two glyph indices, pixels.
    [[nodiscard]] int kerning(uint32_t left, uint32_t right) const;
    // Renders a glyph; the bitmap stays valid until the next call on this face.
    bool render(uint32_t glyph, GlyphBitmap& out);

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

// Decodes UTF-8 strictly; every byte of a malformed, overlong, surrogate or too large
// sequence becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace engine
