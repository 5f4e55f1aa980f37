#pragma once
// Draws the picture recipes: a list of drawing operations interpreted onto a cairo context,
// built from a small set of shared helpers (rounded panel, button, star, hand, character
// parts, sea creatures) so every screen shares one look.
//
// Coordinates are picture pixels, origin at the top left, y down (cairo's own space).
#include <cairo.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/assetgen/Color.h"

namespace assetgen {

// The rounded bold face every text of the pack is drawn with (Quicksand Bold). Loaded once.
struct FontFace {
    static void setFile(const std::string& ttfPath);
    static const std::string& file();
    static const std::string& name();  // family and style, as the font file tells them
    static cairo_font_face_t* get();  // throws when the file cannot be read
    // Draws cr's text in this face at `size` pixels, unhinted so that glyph shapes do not
    // depend on the FreeType build's defaults.
    static void select(cairo_t* cr, double size);
};

// Interprets `ops` (an array of operation objects) onto `cr`. Throws std::runtime_error
// naming the operation index and what is wrong.
void paintOps(cairo_t* cr, const nlohmann::json& ops);

// Shared helpers, also used by the font, particle and contact-sheet writers.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg);
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
              const Rgba& fill, const Rgba* outline, double outlineWidth);
// Draws the icon `name` into the box x, y, w, h. Icons come from the "icons" section of the
// recipes (assets/recipes/icons.json), handed over by the generator; an unknown name throws.
void drawIcon(cairo_t* cr, const std::string& name, double x, double y, double w, double h,
              const Rgba& color);
void setIcons(std::map<std::string, nlohmann::json> icons);
// The named drawings of the "parts" sections (a character kit: head, eyes, hair styles, ...),
// each an array of operations; a picture draws one with {"op": "part", "name", "at": [x, y],
// "scale", "sx", "sy", "rotate", "alpha"}. A part may draw other parts, up to 8 deep.
void setParts(std::map<std::string, nlohmann::json> parts);

}  // namespace assetgen
