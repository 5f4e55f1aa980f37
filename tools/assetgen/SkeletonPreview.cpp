/*
 * Poses the first armature of a skeleton file and paints it from its atlas into a PNG. Bone
 * matrices are worked out first, from the rest transforms plus the sampled timelines of the first
 * animation. The slots are then drawn in file order, each cutting its part out of the atlas page
 * and placing it with its bone's matrix. Bones must be listed after their parents, as the skeleton
 * writer does.
 */
#include "tools/assetgen/SkeletonPreview.h"

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetgen {

namespace {

json readJson(const fs::path& p) {
    std::ifstream in(p);
    if (!in)
        throw std::runtime_error("cannot read " + p.string());
    return json::parse(in);
}

// Linear sampling of 5.5 key frames (durations) at `frame`; the preview ignores easing.
double sample(const json& frames, const char* key, double frame, double fallback) {
    // t is the frame at which key i starts. With durations 12, 12, 0 and values 0, 10, 0, frame 6
    // gives 0 + 10 * 6 / 12 = 5, and frame 18 gives 10 - 10 * 6 / 12 = 5.
    double t = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        double d = frames[i].value("duration", 0.0);
        double v0 = frames[i].value(key, fallback);
        if (i + 1 == frames.size() || frame < t + d) {
            // The last key holds its value for later frames, and a key without length returns its
            // own value instead of dividing by zero.
            if (i + 1 == frames.size() || d <= 0)
                return v0;
            double v1 = frames[i + 1].value(key, fallback);
            return v0 + (v1 - v0) * (frame - t) / d;
        }
        t += d;
    }
    // Reached only when there are no key frames at all.
    return fallback;
}

}  // namespace

void writeSkeletonPreview(const fs::path& skeleton, double frame, const fs::path& out, int width,
                          int height, bool transparent) {
    json ske = readJson(skeleton);
    json atlas = readJson(skeleton.parent_path() / "texture.json");
    fs::path pagePath = skeleton.parent_path() / atlas.value("imagePath", "texture.png");
    cairo_surface_t* page = cairo_image_surface_create_from_png(pagePath.c_str());
    // cairo reports a failed load through the surface's status, not through a null pointer.
    if (cairo_surface_status(page) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read " + pagePath.string());
    std::map<std::string, json> subs;
    for (const auto& s : atlas["SubTexture"])
        subs[s["name"]] = s;
    const json& arm = ske.at("armature").at(0);
    // Without an "animation" entry the empty object yields no timelines, and the skeleton is drawn
    // in its rest pose.
    const json anim = arm.contains("animation") ? arm["animation"].at(0) : json::object();
    std::map<std::string, json> timelines;
    for (const auto& b : anim.value("bone", json::array()))
        timelines[b["name"]] = b;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    if (!transparent) {
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.88);
        cairo_paint(cr);
    }
    std::map<std::string, cairo_matrix_t> world;
    // One pass is enough because a parent's matrix is already in world when its child looks it up;
    // world.at throws if it is not.
    for (const auto& b : arm.at("bone")) {
        std::string name = b["name"];
        json t = b.value("transform", json::object());
        double x = t.value("x", 0.0), y = t.value("y", 0.0), rot = t.value("skY", 0.0);
        double sx = t.value("scX", 1.0), sy = t.value("scY", 1.0);
        if (timelines.count(name)) {
            const json& tl = timelines[name];
            if (tl.contains("translateFrame")) {
                // Timeline values are relative to the rest pose: movement and rotation are added,
                // scale is multiplied. That is why the fallbacks are 0 and 1.
                x += sample(tl["translateFrame"], "x", frame, 0);
                y += sample(tl["translateFrame"], "y", frame, 0);
            }
            if (tl.contains("rotateFrame"))
                rot += sample(tl["rotateFrame"], "rotate", frame, 0);
            if (tl.contains("scaleFrame")) {
                sx *= sample(tl["scaleFrame"], "x", frame, 1);
                sy *= sample(tl["scaleFrame"], "y", frame, 1);
            }
        }
        cairo_matrix_t local;
        // cairo applies the step added last first, so a point is scaled, then rotated, then moved.
        cairo_matrix_init_translate(&local, x, y);
        cairo_matrix_rotate(&local, rot * std::numbers::pi / 180);
        cairo_matrix_scale(&local, sx, sy);
        cairo_matrix_t parent;
        if (b.contains("parent"))
            parent = world.at(b["parent"]);
        else
            cairo_matrix_init_translate(&parent, width / 2.0, height / 2.0);
        cairo_matrix_t m;
        // The product applies local first and parent second; swapping the operands would move
        // children wrongly.
        cairo_matrix_multiply(&m, &local, &parent);
        world[name] = m;
    }
    std::map<std::string, json> displays;
    for (const auto& s : arm.at("skin").at(0).at("slot"))
        displays[s["name"]] = s["display"].at(0);
    // Slot order is paint order, so later slots cover earlier ones.
    for (const auto& slot : arm.at("slot")) {
        const json& d = displays.at(slot["name"]);
        const json& sub = subs.at(d["name"]);
        json t = d.value("transform", json::object());
        cairo_save(cr);
        cairo_matrix_t m = world.at(slot.value("parent", "root"));
        cairo_set_matrix(cr, &m);
        cairo_translate(cr, t.value("x", 0.0), t.value("y", 0.0));
        cairo_rotate(cr, t.value("skY", 0.0) * std::numbers::pi / 180);
        cairo_scale(cr, t.value("scX", 1.0), t.value("scY", 1.0));
        double w = sub["width"], h = sub["height"];
        // The clip keeps neighbouring parts of the page out; cairo_restore lifts it again for the
        // next slot.
        cairo_rectangle(cr, -w / 2, -h / 2, w, h);
        cairo_clip(cr);
        // Shifts the page so that the part's corner meets the rectangle's corner. A part 64 wide
        // at x = 65 gets the offset -32 - 65 = -97, which brings page column 65 to -32.
        cairo_set_source_surface(cr, page, -w / 2 - sub["x"].get<double>(),
                                 -h / 2 - sub["y"].get<double>());
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // The status is kept so that both surfaces can be released before the error is thrown.
    cairo_status_t st = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    cairo_surface_destroy(page);
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + out.string());
}

}  // namespace assetgen
