/*
 * Turns a picture recipe into an image: renderPicture checks the size and runs the drawing
 * operations on a new surface, and writePicture stores that surface in the package.
 */
#include <stdexcept>

#include "tools/assetgen/Painter.h"
#include "tools/assetgen/Writers.h"

namespace assetgen {

// The caller owns the returned surface and must destroy it; particles and skeleton parts use it
// this way too. If an operation throws, both cairo objects are released here first.
cairo_surface_t* renderPicture(const nlohmann::json& item) {
    if (!item.contains("size") || !item["size"].is_array() || item["size"].size() != 2)
        throw std::runtime_error("a picture needs \"size\": [w, h]");
    int w = item["size"][0].get<int>(), h = item["size"][1].get<int>();
    if (w < 1 || h < 1 || w > 4096 || h > 4096)
        throw std::runtime_error("picture size out of range 1..4096");
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    try {
        paintOps(cr, item.value("ops", nlohmann::json::array()));
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        throw;
    }
    cairo_destroy(cr);
    return s;
}

void writePicture(const nlohmann::json& item, Package& package) {
    cairo_surface_t* s = renderPicture(item);
    try {
        package.writePng(item.at("file").get<std::string>(), s);
    } catch (...) {
        cairo_surface_destroy(s);
        throw;
    }
    cairo_surface_destroy(s);
}

}  // namespace assetgen
