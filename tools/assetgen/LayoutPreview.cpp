#include "tools/assetgen/LayoutPreview.h"

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/SkeletonPreview.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetgen {

namespace {

class Previewer {
public:
    Previewer(fs::path package, cairo_t* cr, int height)
        : package_(std::move(package)), cr_(cr), height_(height) {}
    ~Previewer() {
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
        auto p = resolve(name);
        if (!p)
            throw std::runtime_error("no layout " + name);
        std::ifstream in(*p);
        json doc = json::parse(in);
        cairo_save(cr_);
        // Design space is y up from the bottom left; cairo is y down.
        cairo_translate(cr_, 0, height_);
        cairo_scale(cr_, 1, -1);
        node(doc.at("root"), 255);
        cairo_restore(cr_);
    }

private:
    static json first(const json& n, const char* track, const json& fallback) {
        if (n.contains("frames") && n["frames"].contains(track))
            return n["frames"][track][0]["value"];
        return n.contains(track) ? n[track] : fallback;
    }

    cairo_surface_t* picture(const std::string& name) {
        auto it = pictures_.find(name);
        if (it != pictures_.end())
            return it->second;
        auto p = resolve(name);
        cairo_surface_t* s = p ? cairo_image_surface_create_from_png(p->c_str()) : nullptr;
        if (s && cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        }
        pictures_[name] = s;
        return s;
    }

    void node(const json& n, double parentOpacity) {
        if (!first(n, "visible", true).get<bool>())
            return;
        std::string type = n.value("type", "node");
        bool centred =
            type == "sprite" || type == "label" || type == "bmlabel" || type == "loadingbar";
        json pos = first(n, "position", json::array({0, 0}));
        json sc = first(n, "scale", 1.0);
        double sx = sc.is_number() ? sc.get<double>() : sc[0].get<double>();
        double sy = sc.is_number() ? sc.get<double>() : sc[1].get<double>();
        json anchor = n.value("anchor", centred ? json::array({0.5, 0.5}) : json::array({0, 0}));
        double opacity = parentOpacity * first(n, "opacity", 255).get<double>() / 255;
        cairo_save(cr_);
        cairo_translate(cr_, pos[0].get<double>(), pos[1].get<double>());
        cairo_rotate(cr_, -first(n, "rotation", 0.0).get<double>() * std::numbers::pi / 180);
        cairo_scale(cr_, sx, sy);
        if (type == "sprite" || type == "loadingbar") {
            if (cairo_surface_t* s = picture(n.value("file", ""))) {
                double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
                cairo_save(cr_);
                cairo_translate(cr_, -anchor[0].get<double>() * w,
                                (1 - anchor[1].get<double>()) * h);
                cairo_scale(cr_, 1, -1);
                cairo_set_source_surface(cr_, s, 0, 0);
                cairo_paint_with_alpha(cr_, opacity / 255);
                cairo_restore(cr_);
            }
        } else if (type == "label" || type == "bmlabel") {
            cairo_save(cr_);
            cairo_scale(cr_, 1, -1);
            Rgba outline{0.42, 0.25, 0.11, 1};
            drawText(cr_, n.value("text", ""), 0, 0,
                     n.value("fontSize", type == "bmlabel" ? 40.0 : 24.0), {1, 1, 1, opacity / 255},
                     &outline, 3);
            cairo_restore(cr_);
        } else if (type == "layout") {
            auto p = resolve(n.value("file", ""));
            if (p) {
                std::ifstream in(*p);
                json inner = json::parse(in);
                node(inner.at("root"), opacity);
            }
        }
        std::vector<const json*> kids;
        if (n.contains("children"))
            for (const auto& c : n["children"])
                kids.push_back(&c);
        std::stable_sort(kids.begin(), kids.end(), [](const json* a, const json* b) {
            return a->value("z", 0) < b->value("z", 0);
        });
        for (const json* c : kids)
            node(*c, opacity);
        cairo_restore(cr_);
    }

    fs::path package_;
    cairo_t* cr_;
    int height_;
    std::map<std::string, cairo_surface_t*> pictures_;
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
                fs::path tmp = out;
                tmp += ".skeleton.png";
                writeSkeletonPreview(package / layer, 0, tmp, width, height, /*transparent=*/true);
                cairo_surface_t* s = cairo_image_surface_create_from_png(tmp.c_str());
                cairo_set_source_surface(cr, s, 0, 0);
                cairo_paint(cr);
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
