// Sections: json helpers · fonts and text · paths and styles · icons · composite helpers
// (button, panel, hand, characters, sea life) · the operation table.
#include "tools/assetgen/Painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>

namespace assetgen {

using nlohmann::json;
namespace {

constexpr double kPi = std::numbers::pi;
// Recipe angles are in degrees. The y axis points down, so a positive angle turns clockwise: 90
// points straight down from the x axis.
double rad(double deg) {
    return deg * kPi / 180.0;
}

// ---- json helpers -------------------------------------------------------------------------

double num(const json& j, const char* key, double fallback) {
    // A missing key gives the fallback, but a key of the wrong type throws, so "line": "3" is
    // reported and not quietly drawn with the default width.
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    if (!it->is_number())
        throw std::runtime_error(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

// Presence is checked here and the type in num(), so the fallback of 0 is not reached.
double needNum(const json& j, const char* key) {
    if (!j.contains(key))
        throw std::runtime_error(std::string("missing \"") + key + "\"");
    return num(j, key, 0);
}

struct P {
    double x, y;
};
struct R {
    double x, y, w, h;
};

// Takes exactly two elements. An element that is not a number throws a json exception from get,
// which paintOne turns into an error naming the operation.
P point(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2)
        throw std::runtime_error(std::string("\"") + key + "\" must be [x, y]");
    return {(*it)[0].get<double>(), (*it)[1].get<double>()};
}

R rect(const json& j, const char* key = "rect") {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 4)
        throw std::runtime_error(std::string("\"") + key + "\" must be [x, y, w, h]");
    return {(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>(),
            (*it)[3].get<double>()};
}

// A value that is not a text counts as no colour, unlike the strict num() and str(): "stroke":
// false simply leaves the outline out.
bool hasColor(const json& j, const char* key) {
    return j.contains(key) && j[key].is_string();
}

Rgba color(const json& j, const char* key, const Rgba& fallback) {
    if (!hasColor(j, key))
        return fallback;
    return parseColor(j[key].get<std::string>());
}

std::string str(const json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    if (!it->is_string())
        throw std::runtime_error(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

void setSource(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Fills (and keeps) the current path lit from the upper left: the fill colour there and over
// the first half, running to the shade colour at the far lower edge.
void fillLit(cairo_t* cr, const Rgba& fill, const Rgba& shade) {
    // The light's centre lies 36% across and 30% down the path's box, and the radius reaches the
    // farther side and the lower edge. A 100 x 100 box gives centre (36, 30) and radius hypot(64,
    // 70), about 94.8, so the plain fill colour holds for the first 52 pixels. The minimum of 1
    // keeps the gradient usable for a path with no extent.
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    const double cx = x0 + (x1 - x0) * 0.36, cy = y0 + (y1 - y0) * 0.3;
    const double r = std::max(1.0, std::hypot(std::max(x1 - cx, cx - x0), y1 - cy));
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, fill.r, fill.g, fill.b, fill.a);
    cairo_pattern_add_color_stop_rgba(g, 0.55, fill.r, fill.g, fill.b, fill.a);
    cairo_pattern_add_color_stop_rgba(g, 1, shade.r, shade.g, shade.b, shade.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this gives up just the one taken
    // here.
    cairo_pattern_destroy(g);
}

// Fills and outlines the current path with the "fill", "stroke" and "line" of an operation.
// With a "shade" colour the fill is lit from the upper left: the fill colour there, running
// to the shade colour at the far lower edge, the way the characters and props are modelled.
void style(cairo_t* cr, const json& op, const Rgba& defaultFill = {0, 0, 0, 0}) {
    // With no "fill" and the transparent default nothing is filled and "shade" has no effect; an
    // operation with just a "stroke" draws an outline.
    Rgba fill = color(op, "fill", defaultFill);
    if (fill.a > 0 && hasColor(op, "shade")) {
        fillLit(cr, fill, color(op, "shade", fill));
    } else if (fill.a > 0) {
        setSource(cr, fill);
        cairo_fill_preserve(cr);
    }
    if (hasColor(op, "stroke")) {
        setSource(cr, color(op, "stroke", {}));
        cairo_set_line_width(cr, num(op, "line", 3));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
    }
    // The preserving calls above leave the path in place, and cairo's save and restore do not
    // cover it, so without this it would become part of the next operation's shape.
    cairo_new_path(cr);
}

// Fill plus a darker outline: the house style of every shape with a soft colour.
void fillOutlined(cairo_t* cr, const Rgba& fill, double line) {
    // The outline goes on after the fill and is centred on the edge, so half of `line` lies
    // outside the shape. Callers that must stay inside a box have to leave that room. The final
    // stroke also clears the path.
    setSource(cr, fill);
    cairo_fill_preserve(cr);
    setSource(cr, fill.darker(0.45));
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Like fillOutlined, lit from the upper left and falling to a darker tone at the far edge.
void fillShaded(cairo_t* cr, const Rgba& fill, double line, double depth = 0.18) {
    fillLit(cr, fill, fill.darker(depth));
    setSource(cr, fill.darker(0.45));
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Adds a unit circle under a stretched transform, then restores the transform so that a later
// stroke keeps an even width all round. The new sub-path keeps cairo from drawing a line from the
// previous point to the circle. Both radii must be non-zero: a zero scale puts the context into an
// error state, which paintOps reports.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

}  // namespace

// ---- fonts and text -----------------------------------------------------------------------

namespace {
// The font shared by all text in the run. The face is loaded at first use and cached; gFaceName is
// filled at the same time, so it is read through FontFace::name().
std::string gFontFile = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
cairo_font_face_t* gFace = nullptr;
std::string gFaceName;
}  // namespace

// Opens nothing itself: a path that cannot be read is reported at the next get(). Setting the same
// path again keeps the loaded face.
void FontFace::setFile(const std::string& ttfPath) {
    if (ttfPath != gFontFile) {
        gFontFile = ttfPath;
        gFace = nullptr;  // the old face stays alive for the run; faces are few
    }
}

const std::string& FontFace::file() {
    return gFontFile;
}

const std::string& FontFace::name() {
    get();
    return gFaceName;
}

// Loads the face once and hands out the cached one afterwards. A failed load throws with gFace
// still null, so the next call tries again. The FreeType library and face are not released,
// because the cairo face keeps using them for as long as it is drawn with.
cairo_font_face_t* FontFace::get() {
    if (gFace)
        return gFace;
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("cannot start FreeType");
    FT_Face face = nullptr;
    if (FT_New_Face(library, gFontFile.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot read the font " + gFontFile);
    // Either name may be null in a font file. Family "Quicksand" and style "Bold" give "Quicksand
    // Bold".
    gFaceName = std::string(face->family_name ? face->family_name : "") +
                (face->style_name ? std::string(" ") + face->style_name : std::string());
    // Hinting off so glyph shapes do not depend on the FreeType build's defaults.
    gFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    return gFace;
}

// Outline hinting and metric hinting are both off, so extents are not rounded to whole pixels.
// writeFont relies on this: it measures on one context and draws on another, and both must be set
// up here to agree.
void FontFace::select(cairo_t* cr, double size) {
    cairo_set_font_face(cr, get());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
              const Rgba& fill, const Rgba* outline, double outlineWidth) {
    cairo_save(cr);
    FontFace::select(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the ink and not the advance, so a text looks centred whatever its side bearings.
    // With cx 100, width 40 and x_bearing 2 the pen starts at 78 and the ink covers 80 to 120.
    cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2, cy - ext.y_bearing - ext.height / 2);
    cairo_text_path(cr, text.c_str());
    if (outline && outlineWidth > 0) {
        setSource(cr, *outline);
        // The stroke is centred on the contour and the fill then covers its inner half, so
        // doubling it leaves outlineWidth visible outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setSource(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---- paths --------------------------------------------------------------------------------

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capped at half the shorter side, so a large radius gives a pill: 200 x 70 with r 40 uses 35.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    // Four quarter circles, clockwise from the upper right corner. The straight sides are not
    // drawn explicitly: cairo joins the end of one arc to the start of the next with a line.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Places twice `points` corners at equal angles, outer and inner in turn. The -kPi / 2 puts the
// first outer corner straight above the centre; a five-pointed star then steps 36 degrees per
// corner.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rad(rotationDeg) - kPi / 2 + i * kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

namespace {

// A tiny subset of SVG path data: M L C Q Z, absolute coordinates, separated by spaces or
// commas.
void svgPath(cairo_t* cr, const std::string& d) {
    size_t i = 0;
    auto skip = [&] {
        while (i < d.size() && (d[i] == ' ' || d[i] == ',' || d[i] == '\n'))
            ++i;
    };
    // stod reads the longest number at the cursor and reports its length, so i moves past exactly
    // what was read. It throws when no number is there.
    auto number = [&]() -> double {
        skip();
        size_t used = 0;
        double v = std::stod(d.substr(i), &used);
        i += used;
        return v;
    };
    // The last command stays in force while more numbers follow, and M turns into L after its
    // first pair: "M 0 0 10 0 10 10 Z" moves once, draws two lines and closes. The last end point
    // is remembered because Q needs its start.
    char cmd = 0;
    double lx = 0, ly = 0;
    while (true) {
        skip();
        if (i >= d.size())
            break;
        if (std::isalpha(static_cast<unsigned char>(d[i])))
            cmd = d[i++];
        switch (cmd) {
            case 'M':
                lx = number();
                ly = number();
                cairo_move_to(cr, lx, ly);
                cmd = 'L';
                break;
            case 'L':
                lx = number();
                ly = number();
                cairo_line_to(cr, lx, ly);
                break;
            case 'C': {
                double a = number(), b = number(), c = number(), e = number();
                lx = number();
                ly = number();
                cairo_curve_to(cr, a, b, c, e, lx, ly);
                break;
            }
            // Cairo has no quadratic curve, so this one is raised to a cubic, with both controls
            // two thirds of the way to the quadratic's control. From (0, 0) by (30, 60) to (60, 0)
            // they are (20, 40) and (40, 40).
            case 'Q': {
                double qx = number(), qy = number(), x = number(), y = number();
                cairo_curve_to(cr, lx + 2.0 / 3 * (qx - lx), ly + 2.0 / 3 * (qy - ly),
                               x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), x, y);
                lx = x;
                ly = y;
                break;
            }
            case 'Z':
            case 'z':
                cairo_close_path(cr);
                break;
            // Relative commands such as "l" end here, and so does data that starts with a number,
            // since cmd is still 0 then.
            default:
                throw std::runtime_error(std::string("path: unknown command ") + cmd);
        }
    }
}

// Only builds the path; filling and stroking are up to the caller. With `close` the last point is
// joined back to the first, so the first need not be repeated.
void polyPath(cairo_t* cr, const json& pts, bool close) {
    if (!pts.is_array() || pts.size() < 2)
        throw std::runtime_error("\"pts\" needs two points");
    bool first = true;
    for (const auto& p : pts) {
        double x = p.at(0).get<double>(), y = p.at(1).get<double>();
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    if (close)
        cairo_close_path(cr);
}

// ---- icons: unit-square shapes from the icon recipes, filled and outlined darker ----------

void ucircle(cairo_t* cr, double x, double y, double r, bool reverse = false) {
    // Under cairo's default winding rule a circle drawn the other way round inside a shape cancels
    // that shape's winding, which makes it a hole.
    cairo_new_sub_path(cr);
    if (reverse)
        cairo_arc_negative(cr, x, y, r, 2 * kPi, 0);
    else
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

std::pair<double, double> pairOf(const json& j, const char* key) {
    const json& v = j.at(key);
    return {v.at(0).get<double>(), v.at(1).get<double>()};
}

// A thick stroke turned into a fillable quad, so icons stay single filled shapes.
void ubar(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    // (nx, ny) is the bar's normal, half a width long. From (0, 0) to (10, 0) with width 4 it is
    // (0, 2), so the corners lie at y 2 and -2. The two ends must differ, as the normal is divided
    // by their distance.
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    cairo_move_to(cr, x0 + nx, y0 + ny);
    cairo_line_to(cr, x1 + nx, y1 + ny);
    cairo_line_to(cr, x1 - nx, y1 - ny);
    cairo_line_to(cr, x0 - nx, y0 - ny);
    cairo_close_path(cr);
}

void ubar(cairo_t* cr, const json& bar) {
    auto [x0, y0] = pairOf(bar, "from");
    auto [x1, y1] = pairOf(bar, "to");
    ubar(cr, x0, y0, x1, y1, bar.at("width").get<double>());
}

// A contour of lines and arcs (degrees, clockwise in y-down space; arcBack the other way).
void contourPath(cairo_t* cr, const json& steps) {
    // After a new sub-path there is no current point, so the first "line" acts as a move and a
    // first "arc" starts on its own. Later arcs are joined to the contour by a straight line. An
    // arc step holds centre x, centre y, radius, start and end angle.
    cairo_new_sub_path(cr);
    for (const auto& step : steps) {
        const std::string what = step.at(0).get<std::string>();
        auto n = [&](size_t i) { return step.at(i).get<double>(); };
        auto angle = [&](size_t i) { return kPi * (n(i) / 180); };
        if (what == "line")
            cairo_line_to(cr, n(1), n(2));
        else if (what == "arc")
            cairo_arc(cr, n(1), n(2), n(3), angle(4), angle(5));
        else if (what == "arcBack")
            cairo_arc_negative(cr, n(1), n(2), n(3), angle(4), angle(5));
        else if (what == "close")
            cairo_close_path(cr);
        else
            throw std::runtime_error("contour: unknown step \"" + what + "\"");
    }
}

// Only adds to the current path, in the icon's unit square; drawIcon fills all shapes of an icon
// together afterwards. That is what lets a "hole" circle cut into the shape listed before it.
void iconShape(cairo_t* cr, const json& s) {
    const std::string shape = s.at("shape").get<std::string>();
    if (shape == "poly") {
        polyPath(cr, s.at("pts"), true);
    } else if (shape == "circle") {
        auto [x, y] = pairOf(s, "c");
        ucircle(cr, x, y, s.at("r").get<double>(), s.value("hole", false));
    } else if (shape == "bar") {
        ubar(cr, s);
    } else if (shape == "ellipse") {
        auto [x, y] = pairOf(s, "c");
        auto [rx, ry] = pairOf(s, "r");
        ellipsePath(cr, x, y, rx, ry);
    } else if (shape == "rrect") {
        const json& r = s.at("rect");
        roundedRectPath(cr, r.at(0).get<double>(), r.at(1).get<double>(), r.at(2).get<double>(),
                        r.at(3).get<double>(), s.at("r").get<double>());
    } else if (shape == "star") {
        auto [x, y] = pairOf(s, "c");
        auto [outer, inner] = pairOf(s, "r");
        starPath(cr, x, y, outer, inner, s.at("points").get<int>(), s.value("rotation", 0.0));
    } else if (shape == "gear") {
        auto [x, y] = pairOf(s, "c");
        auto [outer, inner] = pairOf(s, "r");
        const int teeth = s.at("teeth").get<int>();
        cairo_new_sub_path(cr);
        // Four corners per tooth, two on the outer radius and two on the inner, which gives flat
        // tops and flat gaps. Eight teeth make 32 corners, 11.25 degrees apart.
        for (int i = 0; i < teeth * 4; ++i) {
            double a = i * 2 * kPi / (teeth * 4);
            double r = (i % 4 < 2) ? outer : inner;
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
        cairo_close_path(cr);
    } else if (shape == "path") {
        svgPath(cr, s.at("d").get<std::string>());
    } else if (shape == "contour") {
        contourPath(cr, s.at("steps"));
    } else {
        throw std::runtime_error("unknown icon shape \"" + shape + "\"");
    }
}

std::map<std::string, json>& iconTable() {
    static std::map<std::string, json> table;
    return table;
}

}  // namespace

// Replaces the whole table that drawIcon reads, so icons have to be set before a picture that
// names them is painted.
void setIcons(std::map<std::string, nlohmann::json> icons) {
    iconTable() = std::move(icons);
}

namespace {
std::map<std::string, json>& partTable() {
    static std::map<std::string, json> table;
    return table;
}
}  // namespace

// Maps a part's name to its list of operations. The list is not examined here; mistakes inside it
// show up when a picture uses the part.
void setParts(std::map<std::string, nlohmann::json> parts) {
    partTable() = std::move(parts);
}

void drawIcon(cairo_t* cr, const std::string& name, double x, double y, double w, double h,
              const Rgba& c) {
    auto it = iconTable().find(name);
    if (it == iconTable().end())
        throw std::runtime_error("unknown icon \"" + name + "\"");
    const json& icon = it->second;
    if (icon.contains("like")) {  // another icon with a bar across, e.g. the sound turned off
        // The base icon is looked up and drawn completely by the same function, so it may itself
        // be a "like" icon. The bar then goes on top.
        drawIcon(cr, icon["like"].get<std::string>(), x, y, w, h, c);
        const json& strike = icon.at("strike");
        cairo_save(cr);
        cairo_new_path(cr);
        // This inner save covers only the unit-square transform. Cairo's restore brings back the
        // transform but leaves the path, so the shape is built in icon units and outlined in
        // picture pixels. Stroked under the scale, the outline would be as wide as the picture or
        // wider, and uneven where w and h differ.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, w, h);
        ubar(cr, strike);
        cairo_restore(cr);
        setSource(cr, parseColor(strike.value("fill", "#e5484d")));
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, std::max(1.5, w * 0.03));
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w, h);
    for (const auto& shape : icon.at("shapes"))
        iconShape(cr, shape);
    cairo_restore(cr);  // the path stays, in picture pixels
    // Most icons are unions of shapes with holes cut by reversed paths; those whose holes
    // are drawn the same way round as their outline use the even-odd rule.
    if (icon.value("evenOdd", false))
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setSource(cr, c);
    cairo_fill_preserve(cr);
    // The outline's alpha follows the icon's, so a faded icon fades as a whole. The stroke runs
    // along each sub-path, so edges show where shapes overlap inside the icon too.
    setSource(cr, c.darker(0.6).withAlpha(0.55 * c.a));
    cairo_set_line_width(cr, std::max(1.5, w * 0.035));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace {

// ---- composite helpers --------------------------------------------------------------------

void shapePath(cairo_t* cr, const std::string& shape, double x, double y, double w, double h,
               double radius) {
    // Any name other than "circle" gives a rounded rectangle. A circle in a box that is not square
    // becomes an ellipse, and `radius` is ignored for it.
    if (shape == "circle")
        ellipsePath(cr, x + w / 2, y + h / 2, w / 2, h / 2);
    else
        roundedRectPath(cr, x, y, w, h, radius);
}

// A pressable button: drop shadow, a body lit from above, a dark rim, a gloss and the icon.
void drawButton(cairo_t* cr, const json& op) {
    R r = rect(op);
    std::string shape = str(op, "shape", "circle");
    Rgba base = color(op, "color", parseColor("#7ec8e3"));
    // The inset keeps the rim inside `rect`, and the body leaves space below for its shadow. A 100
    // x 100 button gets a line of 4.5, an inset of 3.25 and a body 89.75 high that ends at y 93;
    // the shadow, moved down by 6, ends at 99.
    double line = num(op, "line", std::max(3.0, std::min(r.w, r.h) * 0.045));
    double inset = line / 2 + 1;
    double bodyH = r.h * 0.93 - inset;
    double x = r.x + inset, y = r.y + inset, w = r.w - 2 * inset;
    double radius = num(op, "radius", std::min(w, bodyH) * 0.28);
    cairo_save(cr);
    // The shadow is the same shape, lower down. The body painted over it leaves just a dark lip at
    // the bottom.
    shapePath(cr, shape, x, y + r.h * 0.06, w, bodyH, radius);
    setSource(cr, base.darker(0.45).withAlpha(0.9));
    cairo_fill(cr);
    shapePath(cr, shape, x, y, w, bodyH, radius);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + bodyH);
    Rgba top = base.lighter(0.35), bottom = base;
    // Both stops use alpha 1, so the body is opaque even when the colour carries an alpha;
    // otherwise the shadow would show through it.
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, base.darker(0.5));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    ellipsePath(cr, x + w / 2, y + bodyH * 0.27, w * 0.34, bodyH * 0.14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    std::string icon = str(op, "icon", "");
    std::string text = str(op, "text", "");
    Rgba ink = color(op, "ink", {1, 1, 1, 1});
    // An icon alone is centred at 58% of the body. With a text it shrinks to 42% and moves up to
    // 38% of the height, leaving the text at 78%.
    double iconScale = num(op, "iconScale", text.empty() ? 0.58 : 0.42);
    if (!icon.empty()) {
        double s = std::min(w, bodyH) * iconScale;
        double cy = text.empty() ? y + bodyH / 2 : y + bodyH * 0.38;
        drawIcon(cr, icon, x + w / 2 - s / 2, cy - s / 2, s, s, ink);
    }
    if (!text.empty()) {
        double size = num(op, "textSize", bodyH * 0.3);
        double cy = icon.empty() ? y + bodyH / 2 : y + bodyH * 0.78;
        Rgba rim = base.darker(0.55);
        drawText(cr, text, x + w / 2, cy, size, ink, &rim, std::max(1.5, size * 0.08));
    }
    cairo_restore(cr);
}

// A pop-up frame: a thick coloured border, a cream inside and a title ribbon on the top edge.
void drawPanel(cairo_t* cr, const json& op) {
    R r = rect(op);
    Rgba frame = color(op, "color", parseColor("#f4a6d7"));
    Rgba inside = color(op, "fill", parseColor("#fff8ec"));
    double radius = num(op, "radius", 40);
    double border = num(op, "border", 14);
    cairo_save(cr);
    // The shadow runs to the bottom of `rect` while the frame ends 10 pixels higher, so that strip
    // of shadow stays visible. The frame's 2 pixel margin takes up the outer half of its 4 pixel
    // outline.
    roundedRectPath(cr, r.x + 4, r.y + 10, r.w - 8, r.h - 10, radius);
    setSource(cr, frame.darker(0.5).withAlpha(0.6));
    cairo_fill(cr);
    roundedRectPath(cr, r.x + 2, r.y + 2, r.w - 4, r.h - 12, radius);
    fillOutlined(cr, frame, 4);
    // The inner corners are rounder by less than the outer ones, 33 for a radius of 40 and a
    // border of 14, so the border keeps a similar width around them.
    roundedRectPath(cr, r.x + border, r.y + border, r.w - 2 * border, r.h - 12 - 2 * border,
                    radius - border / 2);
    fillOutlined(cr, inside, 3);
    std::string title = str(op, "title", "");
    if (!title.empty()) {
        double tw = num(op, "titleWidth", r.w * 0.6), th = num(op, "titleHeight", 70);
        // The ribbon sticks out above `rect` by 35% of its height, 24.5 pixels at the default 70,
        // so a recipe has to leave that room above the panel.
        double tx = r.x + (r.w - tw) / 2, ty = r.y - th * 0.35;
        Rgba ribbon = color(op, "titleColor", frame.darker(0.15));
        roundedRectPath(cr, tx, ty, tw, th, th / 2);
        fillOutlined(cr, ribbon, 4);
        Rgba rim = ribbon.darker(0.55);
        drawText(cr, title, tx + tw / 2, ty + th / 2, th * 0.5, {1, 1, 1, 1}, &rim, 3);
    }
    cairo_restore(cr);
}

// A cartoon hand whose index fingertip sits at `tip`; `angle` turns the finger (0: pointing
// up, 90: pointing right, 180: pointing down). `size` is the hand's length in pixels.
void drawHand(cairo_t* cr, const json& op) {
    P tip = point(op, "tip");
    double size = needNum(op, "size");
    double angle = num(op, "angle", 0);
    Rgba skin = color(op, "skin", parseColor("#ffd9b8"));
    double line = std::max(2.5, size * 0.035);
    if (op.value("rings", false)) {
        cairo_save(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, line * 1.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 2; ++i) {
            // Two arcs ahead of the fingertip, at 14% and 24% of the hand's length. They are drawn
            // before the transform below, so the hand's angle goes into the arc's ends: at angle 0
            // they run from -160 to -20, over the top.
            double rr = size * (0.14 + 0.1 * i);
            cairo_new_path(cr);
            cairo_arc(cr, tip.x, tip.y, rr, rad(angle - 160), rad(angle - 20));
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    cairo_save(cr);
    // From here on the fingertip is the origin and the hand extends down the y axis. Turning about
    // the tip keeps it on the target at any angle.
    cairo_translate(cr, tip.x, tip.y);
    cairo_rotate(cr, rad(angle));
    double s = size;
    // Finger, then the palm with curled fingers and the thumb, all below the tip (y down).
    roundedRectPath(cr, -0.09 * s, 0, 0.18 * s, 0.5 * s, 0.09 * s);
    fillOutlined(cr, skin, line);
    // The order hides the joints: the palm covers the lower end of the finger, the curled fingers
    // and thumb lie over the palm, and the cuff closes its bottom edge. The cuff ends at 1.0 * s,
    // which makes `size` the full length.
    roundedRectPath(cr, -0.1 * s, 0.36 * s, 0.5 * s, 0.5 * s, 0.16 * s);
    fillOutlined(cr, skin, line);
    for (int i = 0; i < 3; ++i) {
        roundedRectPath(cr, (0.08 + i * 0.105) * s, 0.36 * s, 0.11 * s, 0.2 * s, 0.055 * s);
        fillOutlined(cr, skin, line * 0.8);
    }
    ellipsePath(cr, -0.12 * s, 0.6 * s, 0.08 * s, 0.16 * s);
    fillOutlined(cr, skin, line);
    roundedRectPath(cr, -0.05 * s, 0.04 * s, 0.1 * s, 0.08 * s, 0.04 * s);  // nail
    setSource(cr, skin.lighter(0.6));
    cairo_fill(cr);
    roundedRectPath(cr, -0.06 * s, 0.84 * s, 0.42 * s, 0.16 * s, 0.05 * s);  // cuff
    fillOutlined(cr, color(op, "cuff", parseColor("#7ec8e3")), line);
    cairo_restore(cr);
}

// A child-like face: head, cheeks, big eyes (or closed lids), a small smile.
void drawFace(cairo_t* cr, const json& op) {
    P c = point(op, "c");
    double r = needNum(op, "r");
    Rgba skin = color(op, "skin", parseColor("#ffe0c8"));
    double line = std::max(2.0, r * 0.04);
    // `r` is half the head's height; the head is slightly narrower, at 92%. The features below are
    // placed in shares of r, so a face scales as one piece.
    ellipsePath(cr, c.x, c.y, r * 0.92, r);
    fillShaded(cr, skin, line, 0.08);
    Rgba blush = parseColor("#ff9fb0").withAlpha(0.55);
    for (int side : {-1, 1}) {
        ellipsePath(cr, c.x + side * r * 0.52, c.y + r * 0.32, r * 0.16, r * 0.1);
        setSource(cr, blush);
        cairo_fill(cr);
    }
    std::string eyes = str(op, "eyes", "open");
    Rgba iris = color(op, "eyeColor", parseColor("#4a7fc1"));
    for (int side : {-1, 1}) {
        double ex = c.x + side * r * 0.36, ey = c.y + r * 0.02;
        if (eyes == "open") {
            // White, iris, pupil and highlight are stacked, so their order matters. The
            // highlight's offset is not multiplied by `side`: it falls to the right in both eyes,
            // as from one light.
            ellipsePath(cr, ex, ey, r * 0.17, r * 0.22);
            fillOutlined(cr, {1, 1, 1, 1}, line);
            ellipsePath(cr, ex, ey + r * 0.03, r * 0.12, r * 0.16);
            setSource(cr, iris);
            cairo_fill(cr);
            ellipsePath(cr, ex, ey + r * 0.04, r * 0.06, r * 0.08);
            cairo_set_source_rgb(cr, 0.15, 0.1, 0.2);
            cairo_fill(cr);
            ellipsePath(cr, ex + r * 0.04, ey - r * 0.04, r * 0.035, r * 0.035);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        } else {
            cairo_new_path(cr);
            // With y pointing down, 20 to 160 degrees is the lower part of the circle, so the lid
            // hangs downward. The mouth below uses the same trick for its smile.
            cairo_arc(cr, ex, ey, r * 0.14, rad(20), rad(160));
            cairo_set_source_rgb(cr, 0.3, 0.2, 0.25);
            cairo_set_line_width(cr, line * 1.3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y + r * 0.36, r * 0.2, rad(25), rad(155));
    cairo_set_source_rgb(cr, 0.75, 0.3, 0.35);
    cairo_set_line_width(cr, line * 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Hair around a face of radius r at c: "back" (behind the head) or "front" (the fringe);
// style "long" (the princess) or "short" (the prince).
void drawHair(cairo_t* cr, const json& op) {
    // The two parts need separate operations with the face between them: "back" must be painted
    // before the head and "front" after it. With the same c and r they line up.
    P c = point(op, "c");
    double r = needNum(op, "r");
    Rgba hair = color(op, "color", parseColor("#f9c74f"));
    std::string part = str(op, "part", "front");
    std::string hairStyle = str(op, "style", "long");
    double line = std::max(2.0, r * 0.04);
    cairo_new_path(cr);
    if (part == "back") {
        if (hairStyle == "long") {
            // Runs from the left side over the head to the right, down to a tip 2.3 r below the
            // centre, along a hem that rises in the middle, and back up the mirrored side.
            cairo_move_to(cr, c.x - r * 1.05, c.y);
            cairo_curve_to(cr, c.x - r * 1.25, c.y - r * 1.4, c.x + r * 1.25, c.y - r * 1.4,
                           c.x + r * 1.05, c.y);
            cairo_curve_to(cr, c.x + r * 1.3, c.y + r * 1.2, c.x + r * 1.1, c.y + r * 2.0,
                           c.x + r * 0.7, c.y + r * 2.3);
            cairo_curve_to(cr, c.x + r * 0.3, c.y + r * 1.6, c.x - r * 0.3, c.y + r * 1.6,
                           c.x - r * 0.7, c.y + r * 2.3);
            cairo_curve_to(cr, c.x - r * 1.1, c.y + r * 2.0, c.x - r * 1.3, c.y + r * 1.2,
                           c.x - r * 1.05, c.y);
        } else {
            // Wider than the face (1.05 r against 0.92 r) and moved up, so a rim of hair shows at
            // the top and sides of the head.
            ellipsePath(cr, c.x, c.y - r * 0.15, r * 1.05, r * 1.0);
        }
        cairo_close_path(cr);
        fillShaded(cr, hair, line, 0.14);
        return;
    }
    // Fringe: a cap over the forehead with a scalloped lower edge.
    cairo_move_to(cr, c.x - r * 0.98, c.y + r * 0.05);
    cairo_curve_to(cr, c.x - r * 1.05, c.y - r * 1.25, c.x + r * 1.05, c.y - r * 1.25,
                   c.x + r * 0.98, c.y + r * 0.05);
    int waves = hairStyle == "long" ? 4 : 5;
    double x0 = c.x + r * 0.98, x1 = c.x - r * 0.98;
    // The lower edge goes back from right to left in equal waves; with four, each is 0.49 r wide.
    // Waves end 0.42 r above the centre, except the last, whose extra 0.47 r brings it to 0.05 r
    // below. That is the height where the outline began, so the closing line has no length.
    for (int i = 1; i <= waves; ++i) {
        double xa = x0 + (x1 - x0) * (i - 0.5) / waves, xb = x0 + (x1 - x0) * i / waves;
        cairo_curve_to(cr, xa, c.y - r * 0.2, xa, c.y - r * 0.5, xb,
                       c.y - r * 0.42 + (i == waves ? r * 0.47 : 0));
    }
    cairo_close_path(cr);
    fillShaded(cr, hair, line, 0.14);
    ellipsePath(cr, c.x - r * 0.35, c.y - r * 0.75, r * 0.25, r * 0.08);
    setSource(cr, hair.lighter(0.5).withAlpha(0.7));
    cairo_fill(cr);
}

void drawCrown(cairo_t* cr, const json& op) {
    P c = point(op, "c");  // the middle of the crown's base
    double w = needNum(op, "w");
    Rgba gold = color(op, "color", parseColor("#ffd166"));
    // Height follows from width. At w 100 the middle point is 55 high, the outer points 33 and the
    // dips 13.75.
    double h = w * 0.55;
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - w / 2, c.y);
    cairo_line_to(cr, c.x - w / 2, c.y - h * 0.6);
    cairo_line_to(cr, c.x - w / 4, c.y - h * 0.25);
    cairo_line_to(cr, c.x, c.y - h);
    cairo_line_to(cr, c.x + w / 4, c.y - h * 0.25);
    cairo_line_to(cr, c.x + w / 2, c.y - h * 0.6);
    cairo_line_to(cr, c.x + w / 2, c.y);
    cairo_close_path(cr);
    fillOutlined(cr, gold, std::max(2.0, w * 0.04));
    ellipsePath(cr, c.x, c.y - h * 0.35, w * 0.07, w * 0.07);
    fillOutlined(cr, parseColor("#ff8fb1"), 2);
}

// The prince's legs under his jacket's hem: trousers that taper from the hip to the ankle
// with a crease, and brown riding boots with a gold cuff whose rounded toes turn outwards,
// standing on a soft contact shadow at the bottom of `r`.
void drawSuitLegs(cairo_t* cr, const R& r, const Rgba& trousers, double line) {
    // Heights are shares of `r`. The legs start at 0.58, although the jacket ends at 0.65:
    // drawBody paints the jacket afterwards, and the overlap hides the legs' upper edge.
    const double cx = r.x + r.w / 2;
    auto y = [&](double f) { return r.y + r.h * f; };
    const Rgba boot = parseColor("#7a4a2e");
    cairo_new_path(cr);
    ellipsePath(cr, cx, y(0.985), r.w * 0.36, r.h * 0.018);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.2, 0.18);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        // Distances are counted outwards from the middle and `side` mirrors them, so one set of
        // numbers draws both legs.
        auto x = [&](double f) { return cx + side * r.w * f; };
        cairo_new_path(cr);
        cairo_move_to(cr, x(0.015), y(0.58));
        cairo_line_to(cr, x(0.27), y(0.58));
        cairo_curve_to(cr, x(0.29), y(0.7), x(0.25), y(0.8), x(0.235), y(0.89));
        cairo_line_to(cr, x(0.055), y(0.89));
        cairo_curve_to(cr, x(0.05), y(0.8), x(0.01), y(0.7), x(0.015), y(0.58));
        cairo_close_path(cr);
        fillShaded(cr, trousers, line);
        cairo_new_path(cr);  // the crease
        cairo_move_to(cr, x(0.15), y(0.69));
        cairo_curve_to(cr, x(0.155), y(0.75), x(0.15), y(0.8), x(0.145), y(0.86));
        setSource(cr, trousers.darker(0.3));
        cairo_set_line_width(cr, line * 0.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_new_path(cr);  // the boot, its toe turned outwards
        // The boot starts at 0.86, above the trousers' end at 0.89, to cover their hem. The gold
        // cuff, painted later, covers the boot's own top edge in turn.
        cairo_move_to(cr, x(0.04), y(0.86));
        cairo_line_to(cr, x(0.245), y(0.86));
        cairo_curve_to(cr, x(0.25), y(0.9), x(0.27), y(0.925), x(0.33), y(0.94));
        cairo_curve_to(cr, x(0.38), y(0.955), x(0.37), y(0.985), x(0.32), y(0.985));
        cairo_line_to(cr, x(0.05), y(0.985));
        cairo_curve_to(cr, x(0.025), y(0.95), x(0.03), y(0.9), x(0.04), y(0.86));
        cairo_close_path(cr);
        fillShaded(cr, boot, line);
        cairo_new_path(cr);  // the sole
        cairo_move_to(cr, x(0.05), y(0.975));
        cairo_line_to(cr, x(0.33), y(0.975));
        setSource(cr, boot.darker(0.45));
        cairo_set_line_width(cr, line * 1.1);
        cairo_stroke(cr);
        // A rectangle needs its left edge: that is the inner end of the cuff on the right leg and
        // the outer end on the mirrored one, hence the min.
        roundedRectPath(cr, std::min(x(0.025), x(0.26)), y(0.845), r.w * 0.235, r.h * 0.035,
                        r.h * 0.015);
        fillOutlined(cr, parseColor("#ffd166"), line * 0.7);
        cairo_new_path(cr);  // a shine on the toe
        cairo_move_to(cr, x(0.27), y(0.945));
        cairo_curve_to(cr, x(0.3), y(0.945), x(0.32), y(0.95), x(0.335), y(0.96));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_set_line_width(cr, line * 0.8);
        cairo_stroke(cr);
    }
}

// Body below a neck at the top middle of `rect`: "dress" (a bell skirt), "tail" (a mermaid
// tail with fins) or "suit" (the prince's jacket).
void drawBody(cairo_t* cr, const json& op) {
    // Paints from back to front: neck, arms, the suit's legs, the body, shoulders, hands and then
    // the trim. Moving a step changes what covers what; the body, for one, has to hide the inner
    // ends of the arms.
    R r = rect(op);
    Rgba cloth = color(op, "color", parseColor("#c3a6ff"));
    Rgba skin = color(op, "skin", parseColor("#ffe0c8"));
    std::string kind = str(op, "style", "dress");
    double line = std::max(2.0, r.w * 0.02);
    double cx = r.x + r.w / 2;
    roundedRectPath(cr, cx - r.w * 0.07, r.y, r.w * 0.14, r.h * 0.12, r.w * 0.04);  // neck
    fillOutlined(cr, skin, line);
    // Arms bent at the elbow, behind the body: the outline, then the skin over it.
    auto arm = [&](int side) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * r.w * 0.22, r.y + r.h * 0.16);
        cairo_curve_to(cr, cx + side * r.w * 0.4, r.y + r.h * 0.22, cx + side * r.w * 0.42,
                       r.y + r.h * 0.36, cx + side * r.w * 0.36, r.y + r.h * 0.44);
        cairo_line_to(cr, cx + side * r.w * 0.3, r.y + r.h * 0.5);
    };
    for (int side : {-1, 1}) {
        // The path is built twice because the stroke uses it up. The wider dark line under the
        // skin line leaves an outline of `line` on both sides: a body 200 wide gets strokes of 32
        // and 24, so 4 pixels show on each edge.
        arm(side);
        setSource(cr, skin.darker(0.45));
        cairo_set_line_width(cr, r.w * 0.12 + line * 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        arm(side);
        setSource(cr, skin);
        cairo_set_line_width(cr, r.w * 0.12);
        cairo_stroke(cr);
    }
    if (kind == "suit")
        drawSuitLegs(cr, r, cloth.darker(0.35), line);
    cairo_new_path(cr);
    if (kind == "tail") {
        // Down the right side to the narrow ankle, out to the fin's tip, back to a notch at 0.9 of
        // the height, then the same points mirrored up the left side. Changing one half means
        // changing the other.
        cairo_move_to(cr, cx - r.w * 0.26, r.y + r.h * 0.1);
        cairo_line_to(cr, cx + r.w * 0.26, r.y + r.h * 0.1);
        cairo_curve_to(cr, cx + r.w * 0.34, r.y + r.h * 0.45, cx + r.w * 0.18, r.y + r.h * 0.7,
                       cx + r.w * 0.06, r.y + r.h * 0.82);
        cairo_curve_to(cr, cx + r.w * 0.3, r.y + r.h * 0.86, cx + r.w * 0.42, r.y + r.h * 0.98,
                       cx + r.w * 0.4, r.y + r.h);
        cairo_curve_to(cr, cx + r.w * 0.2, r.y + r.h * 0.92, cx, r.y + r.h * 0.9, cx,
                       r.y + r.h * 0.9);
        cairo_curve_to(cr, cx, r.y + r.h * 0.9, cx - r.w * 0.2, r.y + r.h * 0.92, cx - r.w * 0.4,
                       r.y + r.h);
        cairo_curve_to(cr, cx - r.w * 0.42, r.y + r.h * 0.98, cx - r.w * 0.3, r.y + r.h * 0.86,
                       cx - r.w * 0.06, r.y + r.h * 0.82);
        cairo_curve_to(cr, cx - r.w * 0.18, r.y + r.h * 0.7, cx - r.w * 0.34, r.y + r.h * 0.45,
                       cx - r.w * 0.26, r.y + r.h * 0.1);
    } else if (kind == "suit") {
        // Ends at 65% of the height, leaving the rest to the legs already painted.
        roundedRectPath(cr, cx - r.w * 0.3, r.y + r.h * 0.1, r.w * 0.6, r.h * 0.55, r.w * 0.1);
    } else {
        // Any style other than "tail" and "suit" gets the dress: a narrow waist flaring to almost
        // the full width at the bottom edge.
        cairo_move_to(cr, cx - r.w * 0.2, r.y + r.h * 0.1);
        cairo_line_to(cr, cx + r.w * 0.2, r.y + r.h * 0.1);
        cairo_curve_to(cr, cx + r.w * 0.25, r.y + r.h * 0.5, cx + r.w * 0.5, r.y + r.h * 0.8,
                       cx + r.w * 0.48, r.y + r.h);
        cairo_line_to(cr, cx - r.w * 0.48, r.y + r.h);
        cairo_curve_to(cr, cx - r.w * 0.5, r.y + r.h * 0.8, cx - r.w * 0.25, r.y + r.h * 0.5,
                       cx - r.w * 0.2, r.y + r.h * 0.1);
    }
    cairo_close_path(cr);
    fillShaded(cr, cloth, line);
    for (int side : {-1, 1}) {  // rounded shoulders over the arms' tops
        ellipsePath(cr, cx + side * r.w * 0.24, r.y + r.h * 0.15, r.w * 0.1, r.h * 0.05);
        fillShaded(cr, cloth, line);
    }
    for (int side : {-1, 1}) {  // hands resting at the waist
        // Placed exactly where the arm path ends. Both radii depend on the width, so a hand stays
        // nearly round in a tall, narrow body.
        ellipsePath(cr, cx + side * r.w * 0.3, r.y + r.h * 0.5, r.w * 0.075, r.w * 0.07);
        fillOutlined(cr, skin, line);
    }
    if (kind == "suit") {  // legs, buttons and a sash
        ubar(cr, cx - r.w * 0.28, r.y + r.h * 0.16, cx + r.w * 0.28, r.y + r.h * 0.5, r.w * 0.08);
        setSource(cr, parseColor("#ffd166"));
        cairo_fill(cr);
    } else {
        for (int i = 0; i < 3; ++i) {  // sparkles on the cloth
            // i % 2 lowers the middle star, so the three sit at 0.45, 0.57 and 0.45 of the height.
            starPath(cr, cx + (i - 1) * r.w * 0.16, r.y + r.h * (0.45 + 0.12 * (i % 2)), r.w * 0.04,
                     r.w * 0.018, 4, 0);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
            cairo_fill(cr);
        }
    }
}

void drawJellyfish(cairo_t* cr, const json& op) {
    P c = point(op, "c");
    double r = needNum(op, "r");
    Rgba body = color(op, "color", parseColor("#f4a6d7"));
    double line = std::max(2.0, r * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The tentacles come first so that the bell covers their tops, faintly visible through its
    // alpha of 0.85. They hang at steps of 0.35 r around the middle and reach 1.5 r below c.
    for (int i = 0; i < 5; ++i) {  // tentacles
        double x = c.x + (i - 2) * r * 0.35;
        cairo_new_path(cr);
        cairo_move_to(cr, x, c.y);
        cairo_curve_to(cr, x - r * 0.25, c.y + r * 0.6, x + r * 0.25, c.y + r * 1.0, x,
                       c.y + r * 1.5);
        setSource(cr, body.darker(0.2));
        cairo_set_line_width(cr, line * 1.6);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The half circle from 180 to 360 degrees passes over the top and ends at the right; the curve
    // then returns to the left with a slight sag, about 0.22 r at its lowest.
    cairo_arc(cr, c.x, c.y, r, kPi, 2 * kPi);
    cairo_curve_to(cr, c.x + r, c.y + r * 0.3, c.x - r, c.y + r * 0.3, c.x - r, c.y);
    cairo_close_path(cr);
    setSource(cr, body.withAlpha(0.85));
    cairo_fill_preserve(cr);
    setSource(cr, body.darker(0.4));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    ellipsePath(cr, c.x - r * 0.35, c.y - r * 0.5, r * 0.22, r * 0.14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        ellipsePath(cr, c.x + side * r * 0.3, c.y - r * 0.15, r * 0.08, r * 0.11);
        cairo_set_source_rgb(cr, 0.25, 0.15, 0.3);
        cairo_fill(cr);
    }
}

void drawFish(cairo_t* cr, const json& op) {
    P c = point(op, "c");
    double r = needNum(op, "r");
    Rgba body = color(op, "color", parseColor("#ffa07a"));
    // Multiplies each sideways offset, so "flip" mirrors the fish about c and turns it to face
    // left. The tail reaches 1.5 r behind c and the body r ahead, so c is the middle of the body
    // and not of the whole fish.
    double dir = op.value("flip", false) ? -1 : 1;
    double line = std::max(2.0, r * 0.07);
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - dir * r * 0.8, c.y);
    cairo_line_to(cr, c.x - dir * r * 1.5, c.y - r * 0.55);
    cairo_line_to(cr, c.x - dir * r * 1.5, c.y + r * 0.55);
    cairo_close_path(cr);
    fillOutlined(cr, body.darker(0.15), line);
    ellipsePath(cr, c.x, c.y, r, r * 0.7);
    fillOutlined(cr, body, line);
    ellipsePath(cr, c.x + dir * r * 0.45, c.y - r * 0.15, r * 0.16, r * 0.16);
    fillOutlined(cr, {1, 1, 1, 1}, line * 0.6);
    ellipsePath(cr, c.x + dir * r * 0.5, c.y - r * 0.15, r * 0.08, r * 0.08);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.2);
    cairo_fill(cr);
}

void drawSeaweed(cairo_t* cr, const json& op) {
    P b = point(op, "base");
    // `base` is the middle of the foot. Two curves rise from its ends and meet h above it; their
    // controls differ, which gives the blade its sway. Without "w", a height of 100 gives a width
    // of 18.
    double h = needNum(op, "h"), w = num(op, "w", h * 0.18);
    Rgba green = color(op, "color", parseColor("#6cc58a"));
    cairo_new_path(cr);
    cairo_move_to(cr, b.x - w / 2, b.y);
    cairo_curve_to(cr, b.x - w * 1.4, b.y - h * 0.35, b.x + w * 0.6, b.y - h * 0.6, b.x, b.y - h);
    cairo_curve_to(cr, b.x + w * 1.4, b.y - h * 0.6, b.x - w * 0.2, b.y - h * 0.35, b.x + w / 2,
                   b.y);
    cairo_close_path(cr);
    fillOutlined(cr, green, std::max(2.0, w * 0.12));
}

void drawBubble(cairo_t* cr, const json& op) {
    P c = point(op, "c");
    double r = needNum(op, "r");
    ellipsePath(cr, c.x, c.y, r, r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    // The 1.5 minimum keeps small bubbles visible: at r 10 the share would be 1.2.
    cairo_set_line_width(cr, std::max(1.5, r * 0.12));
    cairo_stroke(cr);
    ellipsePath(cr, c.x - r * 0.35, c.y - r * 0.35, r * 0.2, r * 0.14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

void drawCastle(cairo_t* cr, const json& op) {
    R r = rect(op);
    Rgba wall = color(op, "color", parseColor("#f4c6e0"));
    Rgba roof = color(op, "roof", parseColor("#c3a6ff"));
    double line = std::max(2.0, r.w * 0.012);
    // `top` is the upper edge of the wall, which runs from there to the bottom of `rect`. The roof
    // rises 1.1 tower widths above it, so the middle tower of a castle 200 wide gets a roof of 66
    // pixels.
    auto tower = [&](double cx, double w, double top) {
        roundedRectPath(cr, cx - w / 2, top, w, r.y + r.h - top, w * 0.1);
        fillOutlined(cr, wall, line);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - w * 0.62, top + 2);
        cairo_line_to(cr, cx, top - w * 1.1);
        cairo_line_to(cr, cx + w * 0.62, top + 2);
        cairo_close_path(cr);
        fillOutlined(cr, roof, line);
        roundedRectPath(cr, cx - w * 0.14, top + w * 0.35, w * 0.28, w * 0.42, w * 0.14);
        fillOutlined(cr, parseColor("#6fa8dc"), line * 0.8);
    };
    // The side towers go first, then the taller middle one. The wall after them hides their lower
    // halves, and the gate goes on last.
    tower(r.x + r.w * 0.15, r.w * 0.2, r.y + r.h * 0.3);
    tower(r.x + r.w * 0.85, r.w * 0.2, r.y + r.h * 0.3);
    tower(r.x + r.w * 0.5, r.w * 0.3, r.y + r.h * 0.18);
    roundedRectPath(cr, r.x + r.w * 0.2, r.y + r.h * 0.5, r.w * 0.6, r.h * 0.5, r.w * 0.03);
    fillOutlined(cr, wall, line);
    cairo_new_path(cr);
    cairo_move_to(cr, r.x + r.w * 0.42, r.y + r.h);
    cairo_line_to(cr, r.x + r.w * 0.42, r.y + r.h * 0.78);
    // The arc starts at 0.5 - 0.08 = 0.42 of the width, where the left post ended, and stops at
    // 0.58 above the right post, so the outline has no step.
    cairo_arc(cr, r.x + r.w * 0.5, r.y + r.h * 0.78, r.w * 0.08, kPi, 2 * kPi);
    cairo_line_to(cr, r.x + r.w * 0.58, r.y + r.h);
    cairo_close_path(cr);
    fillOutlined(cr, roof.darker(0.2), line);
}

void drawCoin(cairo_t* cr, const json& op) {
    P c = point(op, "c");
    double r = needNum(op, "r");
    Rgba gold = color(op, "color", parseColor("#ffd166"));
    // A darker disc set slightly lower shows as the coin's thickness, so the drawing reaches 1.08
    // r below c.
    ellipsePath(cr, c.x, c.y + r * 0.08, r, r);
    setSource(cr, gold.darker(0.35));
    cairo_fill(cr);
    ellipsePath(cr, c.x, c.y, r, r);
    fillOutlined(cr, gold, std::max(2.0, r * 0.1));
    ellipsePath(cr, c.x, c.y, r * 0.7, r * 0.7);
    setSource(cr, gold.darker(0.15));
    cairo_set_line_width(cr, std::max(1.5, r * 0.07));
    cairo_stroke(cr);
    starPath(cr, c.x, c.y + r * 0.04, r * 0.45, r * 0.2, 5, 0);
    setSource(cr, gold.lighter(0.5));
    cairo_fill(cr);
}

void drawRadial(cairo_t* cr, const json& op) {
    P c = point(op, "c");
    double r = needNum(op, "r");
    // Both defaults are white and differ in alpha alone, so with no colours given this is a white
    // glow fading to nothing at r.
    Rgba in = color(op, "inner", {1, 1, 1, 1}), out = color(op, "outer", {1, 1, 1, 0});
    cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, in.r, in.g, in.b, in.a);
    cairo_pattern_add_color_stop_rgba(g, 1, out.r, out.g, out.b, out.a);
    ellipsePath(cr, c.x, c.y, r, r);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// ---- the operation table ------------------------------------------------------------------

void paintOne(cairo_t* cr, const json& op);

// Paints `list` moved to the point `moveKey`, turned, scaled and faded as `op` says.
void paintPlaced(cairo_t* cr, const json& op, const char* moveKey, const json& list) {
    // Cairo applies the last transform first, so a child is scaled, then turned, then moved, and
    // the move itself is not scaled. With a move to [100, 50], rotate 90 and scale 2, the point
    // (10, 0) becomes (20, 0), then (0, 20), and ends at (100, 70).
    cairo_save(cr);
    if (op.contains(moveKey)) {
        P t = point(op, moveKey);
        cairo_translate(cr, t.x, t.y);
    }
    cairo_rotate(cr, rad(num(op, "rotate", 0)));
    double s = num(op, "scale", 1);
    // "sx" and "sy" multiply "scale", so "sx": -1 mirrors the drawing left to right at the same
    // size.
    cairo_scale(cr, s * num(op, "sx", 1), s * num(op, "sy", 1));
    double alpha = num(op, "alpha", 1);
    // The children are painted together into a group and faded once. Fading them one by one would
    // let overlapping children show through each other. At full alpha the group is not needed.
    if (alpha < 1)
        cairo_push_group(cr);
    for (const auto& child : list)
        paintOne(cr, child);
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

// Maps the "op" names of recipes to their painters; built at the first call. Handlers are called
// through paintOne, which saves and restores the context around them, so they may change the
// transform, line and font settings freely.
const std::map<std::string, std::function<void(cairo_t*, const json&)>>& ops() {
    static const std::map<std::string, std::function<void(cairo_t*, const json&)>> table = {
        {"fill",
         [](cairo_t* cr, const json& op) {
             setSource(cr, color(op, "color", {1, 1, 1, 1}));
             cairo_paint(cr);
         }},
        {"vgrad",
         [](cairo_t* cr, const json& op) {
             R r = op.contains("rect") ? rect(op) : R{0, 0, 0, 0};
             // Without a "rect" the gradient takes the surface's size in pixels, measured from the
             // origin of the current transform, so it fills the picture when no group has moved or
             // scaled it.
             if (!op.contains("rect")) {
                 cairo_surface_t* s = cairo_get_target(cr);
                 r = {0, 0, static_cast<double>(cairo_image_surface_get_width(s)),
                      static_cast<double>(cairo_image_surface_get_height(s))};
             }
             Rgba a = color(op, "top", {1, 1, 1, 1}), b = color(op, "bottom", {0, 0, 0, 1});
             cairo_pattern_t* g = cairo_pattern_create_linear(0, r.y, 0, r.y + r.h);
             cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, a.a);
             cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, b.a);
             roundedRectPath(cr, r.x, r.y, r.w, r.h, num(op, "r", 0));
             cairo_set_source(cr, g);
             cairo_fill(cr);
             cairo_pattern_destroy(g);
         }},
        {"rrect",
         [](cairo_t* cr, const json& op) {
             R r = rect(op);
             roundedRectPath(cr, r.x, r.y, r.w, r.h, num(op, "r", 0));
             style(cr, op);
         }},
        {"circle",
         [](cairo_t* cr, const json& op) {
             P c = point(op, "c");
             double r = needNum(op, "r");
             ellipsePath(cr, c.x, c.y, r, r);
             style(cr, op);
         }},
        {"ellipse",
         [](cairo_t* cr, const json& op) {
             R r = rect(op);
             ellipsePath(cr, r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2);
             style(cr, op);
         }},
        {"star",
         [](cairo_t* cr, const json& op) {
             P c = point(op, "c");
             double r = needNum(op, "r");
             // "inner" is a share of the outer radius here, so r 100 gives 45 by default; the star
             // among the icon shapes takes both radii outright.
             starPath(cr, c.x, c.y, r, r * num(op, "inner", 0.45),
                      static_cast<int>(num(op, "points", 5)), num(op, "rot", 0));
             style(cr, op);
         }},
        {"poly",
         [](cairo_t* cr, const json& op) {
             // "close": false matters for the stroke, which then stays open between the last point
             // and the first; a fill closes the shape either way.
             polyPath(cr, op.at("pts"), op.value("close", true));
             style(cr, op);
         }},
        {"path",
         [](cairo_t* cr, const json& op) {
             svgPath(cr, str(op, "d", ""));
             style(cr, op);
         }},
        {"text",
         [](cairo_t* cr, const json& op) {
             P c = point(op, "c");
             // drawText takes the outline by pointer, and null means none, so the colour is kept
             // in a local that outlives the call.
             Rgba outline = color(op, "stroke", {0, 0, 0, 0});
             drawText(cr, str(op, "text", ""), c.x, c.y, num(op, "size", 24),
                      color(op, "fill", {1, 1, 1, 1}), hasColor(op, "stroke") ? &outline : nullptr,
                      num(op, "line", 3));
         }},
        {"icon",
         [](cairo_t* cr, const json& op) {
             R r = rect(op);
             drawIcon(cr, str(op, "name", ""), r.x, r.y, r.w, r.h,
                      color(op, "color", {1, 1, 1, 1}));
         }},
        {"button", drawButton},
        {"panel", drawPanel},
        {"hand", drawHand},
        {"face", drawFace},
        {"hair", drawHair},
        {"crown", drawCrown},
        {"body", drawBody},
        {"jellyfish", drawJellyfish},
        {"fish", drawFish},
        {"seaweed", drawSeaweed},
        {"bubble", drawBubble},
        {"castle", drawCastle},
        {"coin", drawCoin},
        {"radial", drawRadial},
        {"group",
         [](cairo_t* cr, const json& op) { paintPlaced(cr, op, "translate", op.at("ops")); }},
        {"part",
         [](cairo_t* cr, const json& op) {
             // Counts the parts open at this moment. A part's operations may name other parts,
             // which come back here through paintPlaced and paintOne; eight may be open at once
             // and the ninth throws, so a part that contains itself ends in an error and not in
             // endless recursion. The count is shared by all calls and has to go down on the error
             // path too, or later pictures would start with a part of the allowance used up.
             static int depth = 0;
             const std::string name = str(op, "name", "");
             auto it = partTable().find(name);
             if (it == partTable().end())
                 throw std::runtime_error("unknown part \"" + name + "\"");
             if (depth >= 8)
                 throw std::runtime_error("part \"" + name + "\" nests too deep");
             ++depth;
             try {
                 paintPlaced(cr, op, "at", it->second);
             } catch (...) {
                 --depth;
                 throw;
             }
             --depth;
         }},
    };
    return table;
}

void paintOne(cairo_t* cr, const json& op) {
    if (!op.is_object() || !op.contains("op") || !op["op"].is_string())
        throw std::runtime_error("an operation needs \"op\"");
    const std::string name = op["op"].get<std::string>();
    auto it = ops().find(name);
    if (it == ops().end())
        throw std::runtime_error("unknown operation \"" + name + "\"");
    cairo_save(cr);
    // Puts the context back before passing an error on, and adds the operation's name in front.
    // Nested groups build up a trail such as "group: circle: missing "r"". The json errors need
    // their own handler because they do not derive from std::runtime_error; both kinds leave here
    // as one, which is what paintOps expects.
    try {
        it->second(cr, op);
    } catch (const std::runtime_error& e) {
        cairo_restore(cr);
        throw std::runtime_error(name + ": " + e.what());
    } catch (const json::exception& e) {
        cairo_restore(cr);
        throw std::runtime_error(name + ": " + e.what());
    }
    cairo_restore(cr);
}

}  // namespace

// Paints the list in order, later operations over earlier ones, and stops at the first error. The
// message adds the index in this outermost list: ops[3] circle: "c" must be [x, y].
void paintOps(cairo_t* cr, const json& list) {
    if (!list.is_array())
        throw std::runtime_error("\"ops\" must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            paintOne(cr, list[i]);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("ops[" + std::to_string(i) + "] " + e.what());
        }
        // Cairo does not throw: after an error the context keeps its status and ignores further
        // drawing. Checking after each operation ties the error to the one that caused it.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("ops[" + std::to_string(i) +
                                     "]: cairo: " + cairo_status_to_string(cairo_status(cr)));
    }
}

}  // namespace assetgen
