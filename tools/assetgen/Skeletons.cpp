// Skeletal animations in the DragonBones 5.5 JSON form: "<name>.json" with one armature
// (bones, slots, a default skin of image displays, looping animations with bone timelines)
// and the atlas "texture.json" + "texture.png" beside it. Armature space is y down with the
// origin at the armature's centre; parts are drawn centred on their display position.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "tools/assetgen/Writers.h"

namespace assetgen {

using nlohmann::json;
namespace {

struct Part {
    std::string name;
    cairo_surface_t* surface = nullptr;
    int w = 0, h = 0, x = 0, y = 0;
};

// Shelf packing, tallest first; returns the page size.
std::pair<int, int> pack(std::vector<Part*>& parts) {
    std::sort(parts.begin(), parts.end(), [](const Part* a, const Part* b) {
        return a->h != b->h ? a->h > b->h : a->name < b->name;
    });
    int maxW = 0;
    for (auto* p : parts)
        maxW = std::max(maxW, p->w + 2);
    for (int width = 256; width <= 4096; width *= 2) {
        if (width < maxW)
            continue;
        int x = 1, y = 1, rowH = 0;
        for (auto* p : parts) {
            if (x + p->w + 1 > width) {
                x = 1;
                y += rowH + 2;
                rowH = 0;
            }
            p->x = x;
            p->y = y;
            x += p->w + 2;
            rowH = std::max(rowH, p->h);
        }
        int height = 16;
        while (height < y + rowH + 1)
            height *= 2;
        if (height <= std::max(width * 2, 1024) && height <= 4096)
            return {width, height};
    }
    throw std::runtime_error("the parts do not fit a 4096 x 4096 atlas");
}

// [[frame, v...], ...] into 5.5 key frames: durations between keys, the last one 0.
json frames(const json& keys, const char* a, const char* b, double duration,
            const std::string& what) {
    if (!keys.is_array() || keys.empty())
        throw std::runtime_error(what + ": needs key frames");
    json out = json::array();
    for (size_t i = 0; i < keys.size(); ++i) {
        const json& k = keys[i];
        double f = k.at(0).get<double>();
        double next = i + 1 < keys.size() ? keys[i + 1].at(0).get<double>() : duration;
        if (next < f)
            throw std::runtime_error(what + ": key frames out of order");
        json fr = {{"duration", static_cast<int>(std::lround(next - f))}};
        if (b) {
            fr[a] = k.at(1).get<double>();
            fr[b] = k.at(2).get<double>();
        } else {
            fr[a] = k.at(1).get<double>();
        }
        if (i + 1 < keys.size())
            fr["curve"] = {0.42, 0, 0.58, 1};  // ease in and out
        out.push_back(fr);
    }
    if (keys.back().at(0).get<double>() != duration)
        throw std::runtime_error(what + ": the last key frame must sit on the animation's end");
    return out;
}

}  // namespace

void writeSkeleton(const json& item, Package& package) {
    const std::string dir = item.at("dir").get<std::string>();
    const std::string name = item.at("name").get<std::string>();
    const int frameRate = item.value("frameRate", 24);
    std::map<std::string, Part> parts;
    std::vector<Part*> order;
    auto cleanup = [&] {
        for (auto& [n, p] : parts)
            if (p.surface)
                cairo_surface_destroy(p.surface);
    };
    try {
        for (const auto& pj : item.at("parts")) {
            Part p;
            p.name = pj.at("name").get<std::string>();
            if (parts.count(p.name))
                throw std::runtime_error("part \"" + p.name + "\" twice");
            p.surface = renderPicture(pj);
            p.w = cairo_image_surface_get_width(p.surface);
            p.h = cairo_image_surface_get_height(p.surface);
            parts[p.name] = p;
        }
        for (auto& [n, p] : parts)
            order.push_back(&p);
        auto [pageW, pageH] = pack(order);

        // Owned here so that an error in the bones or animations below frees it too.
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> pageOwner(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH), cairo_surface_destroy);
        cairo_surface_t* page = pageOwner.get();
        cairo_t* cr = cairo_create(page);
        json sub = json::array();
        for (auto* p : order) {
            cairo_set_source_surface(cr, p->surface, p->x, p->y);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        for (auto& [n, p] : parts)
            sub.push_back(
                {{"name", p.name}, {"x", p.x}, {"y", p.y}, {"width", p.w}, {"height", p.h}});
        json atlas = {{"name", name},
                      {"imagePath", "texture.png"},
                      {"width", pageW},
                      {"height", pageH},
                      {"SubTexture", sub}};

        json bones = json::array({{{"name", "root"}}});
        std::map<std::string, bool> boneNames = {{"root", true}};
        for (const auto& b : item.value("bones", json::array())) {
            std::string bn = b.at("name").get<std::string>();
            std::string parent = b.value("parent", std::string("root"));
            if (!boneNames.count(parent))
                throw std::runtime_error("bone \"" + bn + "\": parent \"" + parent +
                                         "\" comes later or is missing");
            json t = {{"x", b.value("x", 0.0)}, {"y", b.value("y", 0.0)}};
            if (b.contains("rotate"))
                t["skX"] = t["skY"] = b["rotate"].get<double>();
            if (b.contains("scale"))
                t["scX"] = t["scY"] = b["scale"].get<double>();
            bones.push_back({{"name", bn}, {"parent", parent}, {"transform", t}});
            boneNames[bn] = true;
        }
        json slots = json::array(), skinSlots = json::array();
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (const auto& s : item.at("slots")) {
            std::string sn = s.at("name").get<std::string>();
            std::string bone = s.value("bone", std::string("root"));
            std::string part = s.value("part", sn);
            if (!boneNames.count(bone))
                throw std::runtime_error("slot \"" + sn + "\": no bone " + bone);
            if (!parts.count(part))
                throw std::runtime_error("slot \"" + sn + "\": no part " + part);
            slots.push_back({{"name", sn}, {"parent", bone}});
            json t = {{"x", s.value("x", 0.0)}, {"y", s.value("y", 0.0)}};
            if (s.contains("rotate"))
                t["skX"] = t["skY"] = s["rotate"].get<double>();
            if (s.contains("scale"))
                t["scX"] = t["scY"] = s["scale"].get<double>();
            if (s.contains("scaleX"))
                t["scX"] = s["scaleX"].get<double>();  // -1 mirrors
            skinSlots.push_back(
                {{"name", sn}, {"display", json::array({{{"name", part}, {"transform", t}}})}});
            const Part& p = parts[part];
            double bx = s.value("aabbX", s.value("x", 0.0)),
                   by = s.value("aabbY", s.value("y", 0.0));
            minX = std::min(minX, bx - p.w / 2.0);
            maxX = std::max(maxX, bx + p.w / 2.0);
            minY = std::min(minY, by - p.h / 2.0);
            maxY = std::max(maxY, by + p.h / 2.0);
        }
        json animations = json::array();
        for (const auto& a : item.at("animations")) {
            std::string an = a.value("name", std::string("animation"));
            double duration = a.at("duration").get<double>();
            json boneTimelines = json::array();
            const json& tl = a.at("bones");
            for (auto it = tl.begin(); it != tl.end(); ++it) {
                if (!boneNames.count(it.key()))
                    throw std::runtime_error("animation " + an + ": no bone " + it.key());
                json t = {{"name", it.key()}};
                std::string what = "animation " + an + " bone " + it.key();
                if (it->contains("translate"))
                    t["translateFrame"] = frames((*it)["translate"], "x", "y", duration, what);
                if (it->contains("rotate"))
                    t["rotateFrame"] = frames((*it)["rotate"], "rotate", nullptr, duration, what);
                if (it->contains("scale"))
                    t["scaleFrame"] = frames((*it)["scale"], "x", "y", duration, what);
                boneTimelines.push_back(t);
            }
            if (boneTimelines.empty())
                throw std::runtime_error("animation " + an + " moves nothing");
            animations.push_back({{"name", an},
                                  {"duration", static_cast<int>(duration)},
                                  {"playTimes", a.value("playTimes", 0)},
                                  {"bone", boneTimelines}});
        }
        std::string first = animations.at(0)["name"];
        json armature = {
            {"type", "Armature"},
            {"name", name},
            {"frameRate", frameRate},
            {"aabb", {{"x", minX}, {"y", minY}, {"width", maxX - minX}, {"height", maxY - minY}}},
            {"bone", bones},
            {"slot", slots},
            {"skin", json::array({{{"name", ""}, {"slot", skinSlots}}})},
            {"animation", animations},
            {"defaultActions", json::array({{{"gotoAndPlay", first}}})}};
        json ske = {{"frameRate", frameRate},
                    {"name", name},
                    {"version", "5.5"},
                    {"compatibleVersion", "5.5"},
                    {"armature", json::array({armature})}};
        package.writePng(dir + "/texture.png", page);
        pageOwner.reset();
        package.writeBytes(dir + "/texture.json", atlas.dump(1) + "\n");
        package.writeBytes(dir + "/" + name + ".json", ske.dump(1) + "\n");
    } catch (...) {
        cleanup();
        throw;
    }
    cleanup();
}

}  // namespace assetgen
