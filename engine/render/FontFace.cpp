/*
 * Opens font files through FreeType and turns code points into glyph metrics and coverage bitmaps.
 * load() hands out a face that is still in use or opens a new one. A face has one current pixel
 * size, and metrics, kerning and bitmaps answer for the last setPixelSize(), so users sharing a
 * face set their size before asking. decodeUtf8() needs no face; it yields the code points
 * glyphIndex() takes.
 */
#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/RequiredAsset.h"

namespace engine {

namespace {

FT_Library library() {
    // Runs once, on the first call. A failed start is kept as null and not tried again, and load()
    // then returns null.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            logError("font", "FreeType cannot start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

constexpr const char* kSystemFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

struct FontFace::Impl {
    std::string bytes;  // FreeType reads the face from this buffer
    FT_Face face = nullptr;
    int pixelSize = 0;
    // FT_New_Memory_Face does not copy its input, so the face must be closed while bytes still
    // exists; members are destroyed only after this body.
    ~Impl() {
        if (face)
            FT_Done_Face(face);
    }
};

const char* FontFace::defaultFontFile() {
    // Decided on the first call and then kept, which also keeps the returned pointer valid.
    static const std::string chosen = [] {
        const std::string packaged = "fonts/DejaVuSans-Bold.ttf";
        if (!FileUtils::getInstance().findPath(packaged).empty())
            return packaged;
        return std::string(kSystemFallback);
    }();
    return chosen.c_str();
}

std::string FontFace::displayFontFile() {
    // Asked each time: the search paths may gain the package after the first label.
    static const std::string packaged = "fonts/Quicksand-Bold.ttf";
    if (!FileUtils::getInstance().findPath(packaged).empty())
        return packaged;
    return defaultFontFile();
}

std::shared_ptr<FontFace> FontFace::load(const std::string& file) {
    // Keyed by resolved path, so two names for one file share a face. The pointers are weak: a
    // face goes with its last user, and the next load replaces the expired entry.
    static std::map<std::string, std::weak_ptr<FontFace>> loaded;
    const std::string full = FileUtils::getInstance().findPath(file);
    if (full.empty()) {
        reportMissingAsset(file, {}, "no such font");
        return nullptr;
    }
    if (auto it = loaded.find(full); it != loaded.end()) {
        if (auto f = it->second.lock())
            return f;
    }
    auto bytes = FileUtils::getInstance().readAll(full);
    if (!bytes || !library())
        return nullptr;
    std::shared_ptr<FontFace> f(new FontFace());
    f->impl_ = std::make_unique<Impl>();
    f->impl_->bytes = std::move(*bytes);
    f->path_ = full;
    if (FT_New_Memory_Face(library(), reinterpret_cast<const FT_Byte*>(f->impl_->bytes.data()),
                           static_cast<FT_Long>(f->impl_->bytes.size()), 0, &f->impl_->face) != 0) {
        f->impl_->face = nullptr;
        reportMissingAsset(file, {}, "cannot read the font");
        return nullptr;
    }
    FT_Select_Charmap(f->impl_->face, FT_ENCODING_UNICODE);
    // Gives the metrics a size before a caller picks one; pixelSize starts at 0, so the call is
    // not skipped.
    f->setPixelSize(16);
    loaded[full] = f;
    return f;
}

FontFace::~FontFace() = default;

void FontFace::setPixelSize(int px) {
    px = std::clamp(px, 1, 1024);
    if (px == impl_->pixelSize)
        return;
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(px));
    impl_->pixelSize = px;
}

int FontFace::ascender() const {
    // FreeType metrics count 1/64 pixels. Adding 63 before the shift rounds up: 912 (14.25 pixels)
    // gives 15.
    return static_cast<int>((impl_->face->size->metrics.ascender + 63) >> 6);
}
int FontFace::descender() const {
    return static_cast<int>((-impl_->face->size->metrics.descender + 63) >> 6);
}
int FontFace::lineHeight() const {
    return static_cast<int>((impl_->face->size->metrics.height + 63) >> 6);
}

uint32_t FontFace::glyphIndex(uint32_t codepoint) const {
    return FT_Get_Char_Index(impl_->face, codepoint);
}

int FontFace::kerning(uint32_t left, uint32_t right) const {
    // Glyph index 0 is the missing glyph; callers also pass it as left at the start of a line.
    if (!FT_HAS_KERNING(impl_->face) || !left || !right)
        return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_DEFAULT, &k) != 0)
        return 0;
    return static_cast<int>(k.x >> 6);
}

bool FontFace::render(uint32_t glyph, GlyphBitmap& out) {
    if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot g = impl_->face->glyph;
    out.width = static_cast<int>(g->bitmap.width);
    out.rows = static_cast<int>(g->bitmap.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    // Rounded to the nearest pixel: 600 (9.375 pixels) gives 9.
    out.advance = static_cast<int>((g->advance.x + 32) >> 6);
    out.coverage = g->bitmap.buffer;
    out.pitch = g->bitmap.pitch;
    // A glyph without pixels, such as a space, still succeeds so that its advance counts.
    return g->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || out.width == 0;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0f, and cp goes 0x2,
        // 0x82, 0x20AC.
        uint32_t cp = len == 1 ? c : c & (0x7f >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        // The shortest form only: an overlong one ("C0 80" for U+0000) is malformed.
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kSmallest[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            // Steps one byte, not len, so the bytes after a bad lead are judged on their own: C0
            // 80 gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace engine
