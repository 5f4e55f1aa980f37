/*
 * Reads the gallery's pictures back from disk, shrinks them and lays them out in a grid with their
 * names, then encodes the grid as one PNG. All drawing goes into a plain RGBA buffer in memory,
 * which must be filled with the background first because thumbnails and letters are blended over
 * what is already there. Cell size follows from the pictures, so they are all loaded before the
 * sheet's size is known. Unreadable pictures are collected in the error text without stopping the
 * rest.
 */
#include "host/headless/GalleryContactSheet.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/render/FontFace.h"
#include "engine/core/Color.h"
#include "engine/render/Image.h"

namespace lumo::host {
namespace {

constexpr int kColumns = 6;
constexpr int kThumbWidth = 192;
// Used between cells and around the whole sheet; it also leaves room for the one-pixel frame drawn
// outside each thumbnail.
constexpr int kPad = 12;
constexpr int kLabelHeight = 24;
constexpr int kLabelPixels = 13;

// The sheet's own pixels, RGBA, opaque.
struct Sheet {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    [[nodiscard]] int getWidth() const { return width; }
    [[nodiscard]] int getHeight() const { return height; }
    // There is no range check here, unlike in setPixel: the caller must pass a point on the sheet.
    [[nodiscard]] engine::Color4B getPixel(int x, int y) const {
        // Widening y first keeps the offset from being computed in int.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return engine::Color4B{p[0], p[1], p[2], p[3]};
    }
    void setPixel(int x, int y, engine::Color4B c) {
        // Points off the sheet are dropped, so frames and letters may run over its edge.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
};

struct Picture {
    std::string name;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

// A missing file, a failed decode and an empty picture all give false. Refusing zero sizes matters
// because the layout later divides by the width.
bool readPicture(const std::filesystem::path& file, Picture& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return engine::decodePNG(bytes.data(), bytes.size(), out.width, out.height, out.rgba, error) &&
           out.width > 0 && out.height > 0;
}

// Box-filtered down to `tw` x `th`, blended over the sheet at (x0, y0).
void drawThumb(const Picture& p, Sheet& sheet, int x0, int y0, int tw, int th) {
    for (int ty = 0; ty < th; ++ty) {
        // Each thumbnail row averages a band of source rows: 1080 rows shrunk to 108 give bands of
        // 10. The max keeps a band at least one row high when the picture is smaller than its
        // thumbnail, so n is never zero below.
        const int sy0 = ty * p.height / th, sy1 = std::max(sy0 + 1, (ty + 1) * p.height / th);
        for (int tx = 0; tx < tw; ++tx) {
            const int sx0 = tx * p.width / tw, sx1 = std::max(sx0 + 1, (tx + 1) * p.width / tw);
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t* s = &p.rgba[(static_cast<size_t>(sy) * p.width + sx) * 4];
                    for (int k = 0; k < 4; ++k)
                        sum[k] += s[k];
                    ++n;
                }
            const engine::Color4B under = sheet.getPixel(x0 + tx, y0 + ty);
            // The blend uses the average alpha of the block: at 255 the picture's colour replaces
            // the sheet's, at 0 the sheet shows through unchanged.
            const unsigned a = sum[3] / n;
            auto mix = [&](unsigned c, uint8_t u) {
                return static_cast<uint8_t>((c / n * a + u * (255 - a)) / 255);
            };
            sheet.setPixel(x0 + tx, y0 + ty,
                           engine::Color4B{mix(sum[0], under.r), mix(sum[1], under.g),
                                           mix(sum[2], under.b), 255});
        }
    }
}

// Draws a one-pixel outline just outside the w by h area, so it covers none of the picture.
void frame(Sheet& sheet, int x0, int y0, int w, int h, engine::Color4B c) {
    for (int x = x0 - 1; x <= x0 + w; ++x) {
        sheet.setPixel(x, y0 - 1, c);
        sheet.setPixel(x, y0 + h, c);
    }
    for (int y = y0 - 1; y <= y0 + h; ++y) {
        sheet.setPixel(x0 - 1, y, c);
        sheet.setPixel(x0 + w, y, c);
    }
}

// The name centred under its picture, cut at the cell's width.
void drawName(engine::FontFace* face, Sheet& sheet, const std::string& name, int cx,
              int baseline, int maxWidth) {
    // Without a font the sheet is still made, only with no names on it.
    if (!face)
        return;
    std::u32string text = engine::decodeUtf8(name);
    // Measures at the face's current pixel size, so it has to be called again after each size
    // change. Glyphs that do not render add nothing, just as the drawing loop skips them, which
    // keeps the centring true.
    auto widthOf = [&](const std::u32string& t) {
        int w = 0;
        engine::GlyphBitmap g;
        for (char32_t c : t)
            if (face->render(face->glyphIndex(c), g))
                w += g.advance;
        return w;
    };
    // A long name is set smaller first, and cut only when it still does not fit.
    int px = kLabelPixels;
    face->setPixelSize(px);
    // The size goes from 13 down to 10 at the smallest.
    while (px > kLabelPixels - 3 && widthOf(text) > maxWidth)
        face->setPixelSize(--px);
    // At least one character is kept, even if it is wider than the cell.
    while (text.size() > 1 && widthOf(text) > maxWidth)
        text.pop_back();
    // The pen starts half the final width left of the centre, so this must come after the
    // shrinking and cutting.
    int pen = cx - widthOf(text) / 2;
    engine::GlyphBitmap g;
    for (char32_t c : text) {
        if (!face->render(face->glyphIndex(c), g))
            continue;
        for (int r = 0; r < g.rows; ++r)
            for (int x = 0; x < g.width; ++x) {
                // The bitmap is placed relative to the pen and the baseline: left shifts it
                // sideways, and top is how far its first row lies above the baseline.
                const int px = pen + g.left + x, py = baseline - g.top + r;
                if (px < 0 || py < 0 || px >= sheet.getWidth() || py >= sheet.getHeight())
                    continue;
                // Rows are pitch bytes apart, which need not equal the glyph's width. Coverage
                // weighs the ink against the sheet, so letter edges come out smooth.
                const unsigned a = g.coverage[r * g.pitch + x];
                const engine::Color4B u = sheet.getPixel(px, py);
                auto mix = [&](uint8_t ink, uint8_t under) {
                    return static_cast<uint8_t>((ink * a + under * (255 - a)) / 255);
                };
                sheet.setPixel(px, py, engine::Color4B{mix(58, u.r), mix(36, u.g), mix(51, u.b), 255});
            }
        pen += g.advance;
    }
}

}  // namespace

bool writeContactSheet(const std::filesystem::path& dir, const std::vector<std::string>& items,
                       std::string& error) {
    std::vector<Picture> pictures;
    for (const std::string& item : items) {
        Picture p;
        p.name = item;
        if (readPicture(dir / (item + ".png"), p))
            pictures.push_back(std::move(p));
        else
            error += (error.empty() ? "" : ", ") + item + " could not be read";
    }
    // The list of unreadable files gives way to this one message when nothing is left to draw.
    if (pictures.empty()) {
        error = "no picture to put on the contact sheet";
        return false;
    }
    // Every cell is as tall as the tallest picture scaled to the cell's width.
    int thumbMax = 1;
    // A 1920 by 1080 picture becomes 192 by 108; the start value of 1 keeps the cell from having
    // no picture height.
    for (const Picture& p : pictures)
        thumbMax = std::max(thumbMax, p.height * kThumbWidth / p.width);
    // With 108 as the tallest thumbnail a cell is 204 by 144.
    const int cellW = kThumbWidth + kPad, cellH = thumbMax + kLabelHeight + kPad;
    // Rounded up, so a part-filled last row counts: 7 pictures take 2 rows.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    // Each cell carries its padding on the right and below; the extra padding makes the left and
    // top margin. Two rows of 204 by 144 cells give a sheet of 1236 by 300.
    const int width = kColumns * cellW + kPad, height = rows * cellH + kPad;
    Sheet sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.setPixel(x, y, engine::Color4B{246, 242, 248, 255});
    std::shared_ptr<engine::FontFace> face = engine::FontFace::load(engine::FontFace::defaultFontFile());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        // Filled left to right, then down: index 7 lands in column 1 of row 1, at x 216 and y 156
        // with cells of 204 by 144.
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        const int x0 = kPad + col * cellW, y0 = kPad + row * cellH;
        // The same rounding as for thumbMax, so no thumbnail is taller than its cell allows. A
        // shorter one sits at the top of its cell.
        const int th = p.height * kThumbWidth / p.width;
        drawThumb(p, sheet, x0, y0, kThumbWidth, th);
        frame(sheet, x0, y0, kThumbWidth, th, engine::Color4B{190, 180, 200, 255});
        // The baseline is measured from the tallest thumbnail and not from this one, so the names
        // in a row line up; 17 lies within the 24 pixels kept for the label.
        drawName(face.get(), sheet, p.name, x0 + kThumbWidth / 2, y0 + thumbMax + 17, kThumbWidth);
    }
    engine::Image image;
    if (!image.initWithRawData(sheet.rgba.data(), width, height)) {
        error = "the contact sheet is too large";
        return false;
    }
    const std::vector<uint8_t> png = image.encodePNG();
    std::ofstream out(dir / "contact-sheet.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // An open that failed shows up here too, since writing to a failed stream leaves it failed.
    if (png.empty() || !out) {
        error = "cannot write " + (dir / "contact-sheet.png").string();
        return false;
    }
    return true;
}

}  // namespace lumo::host
