/*
 * Paints layers one over another on a single cairo surface and saves it as a PNG. Previewer finds
 * names through the generator's search folders, parses each layout with the engine's reader and
 * walks its nodes recursively; cairo's save and restore carry position, turn and scale, while
 * opacity is passed down as an argument. Loaded pictures are cached and shared by all layouts of
 * one preview. Skeleton layers take another way: each is rendered to a temporary PNG, which is
 * then painted onto the surface.
 */
#include "tools/assetgen/LayoutPreview.h"

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "engine/layout/LayoutReader.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/SkeletonPreview.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

class Previewer {
public:
    // The context is borrowed. writeScreenPreview keeps the Previewer in an inner block, so it is
    // gone before the context is destroyed.
    Previewer(fs::path package, cairo_t* cr, int height)
        : package_(std::move(package)), cr_(cr), height_(height) {}
    ~Previewer() {
        // Entries can be null for pictures that were not found; cairo_surface_destroy accepts
        // null.
        for (auto& [k, s] : pictures_)
            cairo_surface_destroy(s);
    }

    std::optional<fs::path> resolve(const std::string& name) const {
        for (const auto& f : searchFolders())
            if (fs::is_regular_file(package_ / (f + name)))
                return package_ / (f + name);
        return std::nullopt;
    }

    void layout(const std::string& name) {
        auto desc = read(name);
        if (!desc)
            throw std::runtime_error(error_);
        cairo_save(cr_);
        // Design space is y up from the bottom left; cairo is y down.
        cairo_translate(cr_, 0, height_);
        // Together with the translation this maps y to height - y: in a frame 1024 high, a node at
        // y = 100 lands on pixel row 924.
        cairo_scale(cr_, 1, -1);
        node(desc->root, 255);
        cairo_restore(cr_);
    }

private:
    // The layout as the engine's reader gives it; embedded layouts come from the package.
    std::shared_ptr<const engine::LayoutDescription> read(const std::string& name) {
        // One loader serves both the layout itself and, handed on to the parser, the layouts
        // embedded in it.
        auto text = [this](const std::string& n) -> std::optional<std::string> {
            auto p = resolve(n);
            if (!p)
                return std::nullopt;
            std::ifstream in(*p, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        };
        auto t = text(name);
        if (!t) {
            error_ = "no layout " + name;
            return nullptr;
        }
        return engine::LayoutReader::parse(*t, name, &error_, text);
    }

    // The value a track shows at its first key frame, else the node's own.
    template <class V, class T>
    static T first(const std::vector<engine::LayoutKeyFrame<V>>& track, T own) {
        return track.empty() ? own : static_cast<T>(track.front().value);
    }

    cairo_surface_t* picture(const std::string& name) {
        // Failures are cached as null too, so a missing picture is searched for once and its nodes
        // then paint nothing.
        auto it = pictures_.find(name);
        if (it != pictures_.end())
            return it->second;
        auto p = resolve(name);
        cairo_surface_t* s = p ? cairo_image_surface_create_from_png(p->c_str()) : nullptr;
        // On a failed load cairo returns a surface in an error state rather than null, so the
        // status has to be asked and that surface released.
        if (s && cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        }
        pictures_[name] = s;
        return s;
    }

    void node(const engine::LayoutNodeDesc& n, double parentOpacity) {
        using engine::LayoutNodeType;
        // Returning here hides the children and any embedded layout along with the node.
        if (!first(n.frames.visible, n.visible))
            return;
        const LayoutNodeType type = n.type;
        const engine::Vec2 pos = first(n.frames.position, n.position);
        const engine::Vec2 sc = first(n.frames.scale, n.scale);
        // Opacities run from 0 to 255 and multiply down the tree: a node at 128 under a parent at
        // 128 gives 128 * 128 / 255, about 64.
        const double opacity =
            parentOpacity * first(n.frames.opacity, static_cast<double>(n.opacity)) / 255;
        const double rotation = first(n.frames.rotation, static_cast<double>(n.rotation));
        cairo_save(cr_);
        cairo_translate(cr_, pos.x, pos.y);
        // The order of the three calls matters: a point is scaled first, then turned, then moved.
        // In y-up space a positive cairo angle turns counter-clockwise, so the minus makes a
        // rotation of 90 a clockwise quarter turn on screen.
        cairo_rotate(cr_, -rotation * std::numbers::pi / 180);
        cairo_scale(cr_, sc.x, sc.y);
        if (type == LayoutNodeType::Sprite || type == LayoutNodeType::LoadingBar) {
            if (cairo_surface_t* s = picture(n.file)) {
                double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
                cairo_save(cr_);
                // Moves to the picture's top left corner and then flips y back, or the image would
                // stand on its head. A 100 x 40 picture with anchor (0.5, 0.5) starts at (-50,
                // 20).
                cairo_translate(cr_, -n.anchor.x * w, (1 - n.anchor.y) * h);
                cairo_scale(cr_, 1, -1);
                cairo_set_source_surface(cr_, s, 0, 0);
                cairo_paint_with_alpha(cr_, opacity / 255);
                cairo_restore(cr_);
            }
        } else if (type == LayoutNodeType::Label || type == LayoutNodeType::BMLabel) {
            cairo_save(cr_);
            // Text needs the same flip back to y down. drawText centres it on the node's origin;
            // the anchor is not used.
            cairo_scale(cr_, 1, -1);
            Rgba outline{0.42, 0.25, 0.11, 1};
            drawText(cr_, n.text, 0, 0, type == LayoutNodeType::BMLabel ? 40.0 : n.fontSize,
                     {1, 1, 1, opacity / 255}, &outline, 3);
            cairo_restore(cr_);
        } else if (type == LayoutNodeType::Layout && n.embedded) {
            // Drawn before the node's own children, which therefore lie on top of the embedded
            // layout.
            node(n.embedded->root, opacity);
        }
        std::vector<const engine::LayoutNodeDesc*> kids;
        for (const auto& c : n.children)
            kids.push_back(&c);
        // The description is const, so pointers are sorted instead of nodes. The stable sort keeps
        // file order among equals: z values 0, 5, 0 are drawn first, third, second.
        std::stable_sort(kids.begin(), kids.end(),
                         [](const auto* a, const auto* b) { return a->z < b->z; });
        for (const auto* c : kids)
            node(*c, opacity);
        cairo_restore(cr_);
    }

    fs::path package_;
    cairo_t* cr_;
    int height_;
    std::map<std::string, cairo_surface_t*> pictures_;
    std::string error_;
};

}  // namespace

void writeScreenPreview(const fs::path& package, const std::vector<std::string>& layers,
                        const fs::path& out, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.88);
    cairo_paint(cr);
    {
        Previewer p(package, cr, height);
        for (const auto& layer : layers) {
            if (layer.ends_with(".json")) {
                // The temporary file sits beside the output: "a.png" gives "a.png.skeleton.png".
                // It is removed once painted.
                fs::path tmp = out;
                tmp += ".skeleton.png";
                writeSkeletonPreview(package / layer, 0, tmp, width, height, /*transparent=*/true);
                cairo_surface_t* s = cairo_image_surface_create_from_png(tmp.c_str());
                cairo_set_source_surface(cr, s, 0, 0);
                cairo_paint(cr);
                // The context holds its own reference to its source surface, so this only gives up
                // ours.
                cairo_surface_destroy(s);
                fs::remove(tmp);
            } else {
                p.layout(layer);
            }
        }
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + out.string());
}

}  // namespace assetgen
