// Bitmap fonts in the BMFont text format: one page picture with every glyph drawn from the
// bold face (fill plus an outline), and a .fnt describing the cells. Glyph cells are laid out
// in rows in the order of "chars".
#include <cmath>
#include <stdexcept>
#include <vector>

#include "tools/assetgen/Color.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/Writers.h"

namespace assetgen {

namespace {

// Decodes UTF-8 into code points; the pack's fonts are ASCII, but the coin sign may not be.
std::vector<unsigned> codePoints(const std::string& s) {
    // Gathers the bytes of one character at a time; the size test in the inner loop keeps a
    // sequence cut off by the end of the string from reading past it.
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length: 110 means two bytes, 1110 three. For
        // E2 82 AC, 0xE2 >> 4 is 14, so the length is 3 and the low four bits start the value at
        // 2; the next two bytes add six bits each, giving 0x20AC.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        unsigned cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        for (int k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Turns a code point back into the bytes cairo's text calls take; 0x20AC gives E2 82 AC again.
std::string utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80)
        s += static_cast<char>(cp);
    else if (cp < 0x800) {
        s += static_cast<char>(0xc0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        s += static_cast<char>(0xe0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return s;
}

// One glyph's box on the page in pixels, with its placement numbers for the .fnt. The extents are
// kept from measuring so that the drawing pass starts from the same numbers.
struct Cell {
    unsigned id;
    int x, y, w, h, xoff, yoff, advance;
    cairo_text_extents_t ext;
};

}  // namespace

// Works in two passes, because the page height is known only once all cells are packed: measure
// and place on a scratch context, then draw on the real page.
void writeFont(const nlohmann::json& item, Package& package) {
    const std::string file = item.at("file").get<std::string>();
    const double size = item.value("size", 40.0);
    const std::string chars = item.value("chars", std::string("0123456789"));
    const Rgba fill = parseColor(item.value("fill", std::string("white")));
    const Rgba outline = parseColor(item.value("outline", std::string("#6b3f1d")));
    const double outlineWidth = item.value("outlineWidth", 3.0);
    const int pageW = item.value("pageWidth", 512);
    // "fonts/num.fnt" gives the picture "fonts/num.png", which the .fnt calls "num.png". Without a
    // folder rfind gives npos, and npos + 1 is 0, so the whole name is kept.
    const std::string pageName = file.substr(0, file.rfind('.')) + ".png";
    const std::string pageFile = pageName.substr(pageName.rfind('/') + 1);

    // Measure with a scratch context.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* m = cairo_create(scratch);
    FontFace::select(m, size);
    cairo_font_extents_t fe;
    cairo_font_extents(m, &fe);
    const int pad = static_cast<int>(std::ceil(outlineWidth)) + 1;
    const int base = static_cast<int>(std::lround(fe.ascent));
    std::vector<Cell> cells;
    int x = 1, y = 1, rowH = 0;
    for (unsigned cp : codePoints(chars)) {
        Cell c{};
        c.id = cp;
        cairo_text_extents(m, utf8(cp).c_str(), &c.ext);
        // The extra 1 covers ink that starts between pixels: 20.4 wide with a bearing of 1.7
        // starts 0.7 into its first pixel and ends at 21.1, past the 21 that ceil gives.
        c.w = static_cast<int>(std::ceil(c.ext.width)) + 2 * pad + 1;
        c.h = static_cast<int>(std::ceil(c.ext.height)) + 2 * pad + 1;
        // A space has no ink: drawing skips its empty cell, but it still gets a char line with its
        // advance.
        if (cp == ' ')
            c.w = c.h = 0;
        c.xoff = static_cast<int>(std::floor(c.ext.x_bearing)) - pad;
        // Counted from the top of the line; y_bearing is negative above the baseline. Base 40,
        // bearing -28.3 and pad 4 give 40 - 29 - 4 = 7.
        c.yoff = base + static_cast<int>(std::floor(c.ext.y_bearing)) - pad;
        c.advance = static_cast<int>(std::lround(c.ext.x_advance)) + static_cast<int>(outlineWidth);
        if (x + c.w + 1 > pageW) {
            x = 1;
            y += rowH + 1;
            rowH = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w + 1;
        rowH = std::max(rowH, c.h);
        cells.push_back(c);
    }
    cairo_destroy(m);
    cairo_surface_destroy(scratch);
    // Doubles until the last row and a margin fit: y 45 and rowH 40 need 86, so the page is 128
    // high.
    int pageH = 16;
    while (pageH < y + rowH + 1)
        pageH *= 2;

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    cairo_t* cr = cairo_create(page);
    FontFace::select(cr, size);
    for (const Cell& c : cells) {
        if (c.w == 0)
            continue;
        std::string t = utf8(c.id);
        // The pen origin sits so that the ink's whole-pixel box starts at the cell + padding.
        cairo_move_to(cr, c.x + pad - std::floor(c.ext.x_bearing),
                      c.y + pad - std::floor(c.ext.y_bearing));
        cairo_text_path(cr, t.c_str());
        cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, outline.a);
        // Half of the doubled stroke falls inside the glyph and is covered by the fill, leaving
        // outlineWidth outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
        cairo_fill(cr);
    }
    cairo_destroy(cr);

    std::string fnt;
    fnt += "info face=\"" + FontFace::name() + "\" size=" + std::to_string(static_cast<int>(size)) +
           " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
           "spacing=1,1 outline=" +
           std::to_string(static_cast<int>(outlineWidth)) + "\n";
    fnt += "common lineHeight=" + std::to_string(static_cast<int>(std::lround(fe.height))) +
           " base=" + std::to_string(base) + " scaleW=" + std::to_string(pageW) +
           " scaleH=" + std::to_string(pageH) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"" + pageFile + "\"\n";
    fnt += "chars count=" + std::to_string(cells.size()) + "\n";
    for (const Cell& c : cells)
        fnt += "char id=" + std::to_string(c.id) + " x=" + std::to_string(c.x) +
               " y=" + std::to_string(c.y) + " width=" + std::to_string(c.w) +
               " height=" + std::to_string(c.h) + " xoffset=" + std::to_string(c.xoff) +
               " yoffset=" + std::to_string(c.yoff) + " xadvance=" + std::to_string(c.advance) +
               " page=0 chnl=15\n";
    fnt += "kernings count=0\n";
    try {
        package.writePng(pageName, page);
    } catch (...) {
        cairo_surface_destroy(page);
        throw;
    }
    cairo_surface_destroy(page);
    package.writeBytes(file, fnt);
}

}  // namespace assetgen
