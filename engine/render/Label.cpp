/*
 * Lays out text and draws it in one of two ways. A TrueType label is painted into a single texture
 * with its text colour baked in; a bitmap font label becomes a list of quads, each cutting a glyph
 * from a font page. The creators and setters store their values first and then call relayout(),
 * which rebuilds the content size and the drawable result at once. draw() only replays that result
 * under the node's transform, opacity and colour.
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RequiredAsset.h"
#include "engine/render/BMFont.h"
#include "engine/render/FontFace.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

std::vector<std::u32string> splitLines(const std::u32string& s) {
    // Starts with one line, so the result is never empty. A final newline adds an empty line:
    // "a\n" gives two.
    std::vector<std::u32string> lines(1);
    for (char32_t c : s) {
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c != U'\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

float alignOffset(TextHAlignment a, float box, float line) {
    switch (a) {
        case TextHAlignment::Left:
            return 0;
        case TextHAlignment::Center:
            return std::floor((box - line) / 2);
        case TextHAlignment::Right:
            return box - line;
    }
    return 0;
}

}  // namespace

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment align) {
    auto* l = new (std::nothrow) Label();
    if (!l)
        return nullptr;
    // The name must be settled before relayout(), which loads the face from it.
    l->fontFile_ = fontFile.empty() ? FontFace::displayFontFile() : fontFile;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->align_ = align;
    l->text_ = text;
    l->relayout();
    l->autorelease();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, float fontSize) {
    return createWithTTF(text, FontFace::displayFontFile(), fontSize);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment align) {
    auto font = BMFont::load(fntFile);
    // A bitmap font that cannot be loaded gives no label at all, whereas createWithTTF() falls
    // back to the default font and still returns a label.
    if (!font)
        return nullptr;
    auto* l = new (std::nothrow) Label();
    if (!l)
        return nullptr;
    l->bmfont_ = std::move(font);
    l->fontFile_ = fntFile;
    l->align_ = align;
    l->text_ = text;
    l->relayout();
    l->autorelease();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void Label::setAlignment(TextHAlignment align) {
    if (align == align_)
        return;
    align_ = align;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, and 0 on an axis means that the box fits the text there.
    dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setFontSize(float px) {
    if (px == fontSize_ || isBMFont())
        return;
    fontSize_ = px;
    relayout();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_)
        return;
    textColor_ = color;
    // Only the TrueType path bakes this colour into pixels; the bitmap font layout does not read
    // it.
    if (!isBMFont())
        relayout();
}

void Label::relayout() {
    if (bmfont_) {
        layoutBMFont();
    } else {
        layoutTTF();
    }
}

void Label::layoutTTF() {
    // Dropped first, so the early returns below leave no picture of the old text for draw() to
    // show.
    rendered_.reset();
    if (!face_) {
        face_ = FontFace::load(fontFile_);
        // The comparison avoids loading the default font a second time when it is the one that
        // failed. fontFile_ is overwritten, so later layouts ask for the default directly.
        if (!face_ && fontFile_ != FontFace::defaultFontFile()) {
            logWarn("label", "using the default font instead of \"" + fontFile_ + "\"");
            fontFile_ = FontFace::defaultFontFile();
            face_ = FontFace::load(fontFile_);
        }
    }
    FontFace* face = face_.get();
    const auto lines = splitLines(decodeUtf8(text_));
    lines_ = text_.empty() ? 0 : static_cast<int>(lines.size());
    if (!face) {
        textSize_ = Size();
        // Without a face the label keeps the requested box and draws nothing. face_ stays null, so
        // the next relayout tries to load again.
        setContentSize(dimensions_);
        return;
    }
    // The face is shared, and another label may have left a different size on it, so the size is
    // set on every layout, before any metric is read.
    face->setPixelSize(static_cast<int>(std::lround(fontSize_)));
    const int lineH = face->lineHeight();
    const int ascender = face->ascender();
    // Measure: advances with kerning.
    std::vector<int> widths;
    // This walk must add up kerning and advances exactly as the painting loop below does, or
    // centred and right-aligned lines would be misplaced. Glyphs are rendered here only for their
    // advance.
    for (const auto& line : lines) {
        int w = 0;
        uint32_t prev = 0;
        GlyphBitmap g;
        for (char32_t c : line) {
            const uint32_t gi = face->glyphIndex(c);
            w += face->kerning(prev, gi);
            if (face->render(gi, g))
                w += g.advance;
            prev = gi;
        }
        widths.push_back(w);
    }
    const int textW = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    textSize_ = Size(static_cast<float>(textW),
                     text_.empty() ? 0.f : static_cast<float>(lineH * static_cast<int>(lines.size())));
    // A box size set by the caller wins over the measured one, on each axis separately; fractions
    // are cut off, since the box is also the picture size.
    const int boxW = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : textW;
    const int boxH = dimensions_.height > 0
                         ? static_cast<int>(dimensions_.height)
                         : (text_.empty() ? 0 : lineH * static_cast<int>(lines.size()));
    setContentSize(Size(static_cast<float>(boxW), static_cast<float>(boxH)));
    // The content size is already set at this point, so an empty label still occupies its box,
    // just without a texture.
    if (text_.empty() || boxW <= 0 || boxH <= 0)
        return;

    RefPtr<Image> img = Image::createWithRGBA(boxW, boxH);
    uint8_t* px = img->getData();
    for (size_t li = 0; li < lines.size(); ++li) {
        int pen = static_cast<int>(
            alignOffset(align_, static_cast<float>(boxW), static_cast<float>(widths[li])));
        // With line height 20 and ascender 15 the second line has its baseline at row 35; a glyph
        // whose top is 12 then starts at row 23.
        const int baseline = static_cast<int>(li) * lineH + ascender;  // rows from the top
        uint32_t prev = 0;
        GlyphBitmap g;
        for (char32_t c : lines[li]) {
            const uint32_t gi = face->glyphIndex(c);
            pen += face->kerning(prev, gi);
            prev = gi;
            if (!face->render(gi, g))
                continue;
            for (int r = 0; r < g.rows; ++r) {
                const int y = baseline - g.top + r;
                // Pixels outside the box are dropped, both for text larger than the given
                // dimensions and for glyphs that reach past the measured width.
                if (y < 0 || y >= boxH)
                    continue;
                const uint8_t* src = g.coverage + static_cast<ptrdiff_t>(r) * g.pitch;
                for (int col = 0; col < g.width; ++col) {
                    const int x = pen + g.left + col;
                    if (x < 0 || x >= boxW || src[col] == 0)
                        continue;
                    uint8_t* p = px + (static_cast<size_t>(y) * boxW + x) * 4;
                    // Adding 127 rounds to nearest: coverage 130 under text alpha 100 gives 51,
                    // where plain division would give 50. The colour is stored unmultiplied, as
                    // Image expects.
                    const uint8_t a = static_cast<uint8_t>((src[col] * textColor_.a + 127) / 255);
                    p[0] = textColor_.r;
                    p[1] = textColor_.g;
                    p[2] = textColor_.b;
                    // Neighbouring glyphs can overlap; keeping the larger alpha stops the faint
                    // edge of one from erasing the body of another.
                    p[3] = std::max(p[3], a);
                }
            }
            pen += g.advance;
        }
    }
    rendered_ = Texture::create(*img);
}

void Label::layoutBMFont() {
    quads_.clear();
    const BMFontData& f = bmfont_->data;
    const auto lines = splitLines(decodeUtf8(text_));
    lines_ = text_.empty() ? 0 : static_cast<int>(lines.size());
    std::vector<int> widths;
    for (const auto& line : lines) {
        int w = 0;
        uint32_t prev = 0;
        for (char32_t c : line) {
            auto it = f.glyphs.find(c);
            if (it == f.glyphs.end())
                continue;
            // Kerning here is keyed by character code, not by glyph index as in the TrueType path.
            // Characters without a glyph are skipped and leave prev alone, so the characters on
            // either side of one are kerned as a pair.
            if (prev)
                w += f.kerningFor(prev, c);
            w += it->second.xadvance;
            prev = c;
        }
        widths.push_back(w);
    }
    // A character the font has no glyph for would be drawn as nothing: a damaged font, or
    // one that does not fit the text. Reported once per font as a bad asset.
    [&] {
        // Wrapped in a lambda so that the return leaves both loops at the first missing character;
        // the layout then carries on without it.
        for (const auto& line : lines) {
            for (char32_t c : line) {
                if (f.glyphs.count(c) == 0) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "no glyph for U+%04X, which a label shows",
                                  static_cast<unsigned>(c));
                    reportMissingAsset(fontFile_, {}, buf);
                    return;
                }
            }
        }
    }();
    const int textW = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    textSize_ = Size(static_cast<float>(textW),
                     text_.empty() ? 0.f : static_cast<float>(f.lineHeight * lines.size()));
    const float boxW = dimensions_.width > 0 ? dimensions_.width : static_cast<float>(textW);
    const float boxH =
        dimensions_.height > 0
            ? dimensions_.height
            : (text_.empty() ? 0.f : static_cast<float>(f.lineHeight * lines.size()));
    setContentSize(Size(boxW, boxH));
    for (size_t li = 0; li < lines.size(); ++li) {
        float pen = alignOffset(align_, boxW, static_cast<float>(widths[li]));
        // Rows count down but node space counts up, so lines descend from the top of the box: box
        // height 64 and line height 32 put the top of the second line at 32.
        const float top = boxH - static_cast<float>(li * f.lineHeight);  // y up
        uint32_t prev = 0;
        for (char32_t c : lines[li]) {
            auto it = f.glyphs.find(c);
            if (it == f.glyphs.end())
                continue;
            const BMFontGlyph& g = it->second;
            if (prev)
                pen += static_cast<float>(f.kerningFor(prev, c));
            prev = c;
            // A space has no pixels and needs no quad, but its advance below still moves the pen.
            if (g.width > 0 && g.height > 0) {
                // The y stored is the quad's bottom edge: top 32, yoffset 4 and height 20 give 8.
                quads_.push_back({pen + static_cast<float>(g.xoffset),
                                  top - static_cast<float>(g.yoffset + g.height), g.page, g.x, g.y,
                                  g.width, g.height});
            }
            pen += static_cast<float>(g.xadvance);
        }
    }
}

void Label::draw(Renderer& renderer, const DrawState& state) {
    if (state.opacity == 0)
        return;
    // Set only by the TrueType layout. A label with neither a texture nor a bitmap font, for
    // example one with empty text, draws nothing.
    if (rendered_) {
        renderer.drawTexture(rendered_.get(), state.world, state.opacity, state.color);
        return;
    }
    if (!bmfont_)
        return;
    for (const Quad& q : quads_) {
        const Texture* page = bmfont_->pages[static_cast<size_t>(q.page)].get();
        // The quad position is in the label's own space, so it is combined with the world
        // transform for each glyph.
        const AffineTransform t = state.world * AffineTransform::translation(q.x, q.y);
        renderer.drawTexture(page,
                             Rect(static_cast<float>(q.rx), static_cast<float>(q.ry),
                                  static_cast<float>(q.rw), static_cast<float>(q.rh)),
                             t, state.opacity, state.color);
    }
}

}  // namespace engine
