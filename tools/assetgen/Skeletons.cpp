// Skeletal animations in the DragonBones 5.5 JSON form: "<name>.json" with one armature
// (bones, slots, a default skin of image displays, looping animations with bone timelines)
// and the atlas "texture.json" + "texture.png" beside it. Armature space is y down with the
// origin at the armature's centre; parts are drawn centred on their display position.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "tools/assetgen/Writers.h"

namespace assetgen {

using nlohmann::json;
namespace {

// x and y are the place on the atlas page and hold no meaning until pack() has run. The surface is
// owned by the PartSet, not by the Part.
struct Part {
    std::string name;
    cairo_surface_t* surface = nullptr;
    int w = 0, h = 0, x = 0, y = 0;
};

// Shelf packing, tallest first; returns the page size.
std::pair<int, int> pack(std::vector<Part*>& parts) {
    // Equal heights fall back on the name, so the same parts get the same places on every run.
    std::sort(parts.begin(), parts.end(), [](const Part* a, const Part* b) {
        return a->h != b->h ? a->h > b->h : a->name < b->name;
    });
    int maxW = 0;
    // The 2 stands for one free pixel on either side, so that a page narrower than the widest part
    // is skipped.
    for (auto* p : parts)
        maxW = std::max(maxW, p->w + 2);
    for (int width = 256; width <= 4096; width *= 2) {
        if (width < maxW)
            continue;
        // Every width starts over and overwrites the places of the failed try. Parts 100 wide and
        // 50 high on a 256 page sit at x = 1 and 103; the third would need 205 + 100 + 1 = 306, so
        // it opens a new shelf at y = 1 + 50 + 2 = 53.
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
        // Height grows in powers of two: three such parts need 53 + 50 + 1 = 104 rows and get 128.
        int height = 16;
        while (height < y + rowH + 1)
            height *= 2;
        // A page may be at most twice as high as wide, though 1024 is allowed for narrow ones;
        // otherwise the next width is tried.
        if (height <= std::max(width * 2, 1024) && height <= 4096)
            return {width, height};
    }
    throw std::runtime_error("the parts do not fit a 4096 x 4096 atlas");
}

// [[frame, v...], ...] into 5.5 key frames: durations between keys, the last one 0.
json frames(const json& keys, const char* a, const char* b, double duration,
            const std::string& what) {
    // A null b selects keys with a single value, as rotation uses; otherwise each key carries two
    // values after its frame.
    if (!keys.is_array() || keys.empty())
        throw std::runtime_error(what + ": needs key frames");
    json out = json::array();
    for (size_t i = 0; i < keys.size(); ++i) {
        const json& k = keys[i];
        double f = k.at(0).get<double>();
        // The last key measures up to the animation's end. For a duration of 24, keys at 0, 12 and
        // 24 give the lengths 12, 12 and 0. Two keys on the same frame are accepted and give a
        // length of 0.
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
        // The last key has no successor to ease towards, so it gets no curve.
        if (i + 1 < keys.size())
            fr["curve"] = {0.42, 0, 0.58, 1};  // ease in and out
        out.push_back(fr);
    }
    // A last key beyond the end has already failed the order check, so this catches one that stops
    // too early. Together they ensure that the final length is 0.
    if (keys.back().at(0).get<double>() != duration)
        throw std::runtime_error(what + ": the last key frame must sit on the animation's end");
    return out;
}

// The parts drawn from their recipes, by name; the surfaces are freed with the set.
class PartSet {
public:
    PartSet() = default;
    // The destructor frees the surfaces, so a copied set would free them a second time.
    PartSet(const PartSet&) = delete;
    PartSet& operator=(const PartSet&) = delete;
    ~PartSet() {
        for (auto& [n, p] : parts_)
            if (p.surface)
                cairo_surface_destroy(p.surface);
    }

    void draw(const json& recipes) {
        for (const auto& pj : recipes) {
            const std::string name = pj.at("name").get<std::string>();
            if (parts_.count(name))
                throw std::runtime_error("part \"" + name + "\" twice");
            // The entry exists before its picture is drawn. If renderPicture throws, the surface
            // is still null and the destructor passes over it, while the parts already drawn are
            // freed.
            Part& p = parts_[name];
            p.name = name;
            p.surface = renderPicture(pj);
            p.w = cairo_image_surface_get_width(p.surface);
            p.h = cairo_image_surface_get_height(p.surface);
        }
    }
    [[nodiscard]] bool has(const std::string& name) const { return parts_.count(name) != 0; }
    [[nodiscard]] const Part& at(const std::string& name) const { return parts_.at(name); }
    std::map<std::string, Part>& all() { return parts_; }

private:
    std::map<std::string, Part> parts_;
};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Packs the parts into one page and draws them there; the atlas JSON names each part's place.
Surface drawAtlas(PartSet& parts, const std::string& name, json& atlas) {
    // Pointers into the set's map, which stay valid because map entries do not move. pack()
    // reorders this list and writes the places through the pointers into the set itself.
    std::vector<Part*> order;
    for (auto& [n, p] : parts.all())
        order.push_back(&p);
    auto [pageW, pageH] = pack(order);
    Surface page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH),
                 cairo_surface_destroy);
    cairo_t* cr = cairo_create(page.get());
    for (auto* p : order) {
        // The source offset puts the part's top left corner at its packed place; beyond the part's
        // own edges the source is transparent, so neighbours are left alone.
        cairo_set_source_surface(cr, p->surface, p->x, p->y);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    json sub = json::array();
    // Walks the map again instead of the packing order, so the atlas lists its parts by name.
    for (auto& [n, p] : parts.all())
        sub.push_back({{"name", p.name}, {"x", p.x}, {"y", p.y}, {"width", p.w}, {"height", p.h}});
    atlas = {{"name", name},
             {"imagePath", "texture.png"},
             {"width", pageW},
             {"height", pageH},
             {"SubTexture", sub}};
    return page;
}

// A bone's or a display's transform from its recipe: position, rotation, uniform scale.
json transformOf(const json& r) {
    // Rotation and scale are left out when the recipe has none, so a reader must assume 0 and 1.
    // Equal skX and skY mean a plain rotation without skew.
    json t = {{"x", r.value("x", 0.0)}, {"y", r.value("y", 0.0)}};
    if (r.contains("rotate"))
        t["skX"] = t["skY"] = r["rotate"].get<double>();
    if (r.contains("scale"))
        t["scX"] = t["scY"] = r["scale"].get<double>();
    return t;
}

// The bone list under "root", parents before children; `names` gets every bone's name.
json bonesOf(const json& item, std::set<std::string>& names) {
    // "root" is always present and has no transform, so bones and slots that name no parent have
    // something to hang from.
    json bones = json::array({{{"name", "root"}}});
    names = {"root"};
    for (const auto& b : item.value("bones", json::array())) {
        std::string bn = b.at("name").get<std::string>();
        std::string parent = b.value("parent", std::string("root"));
        if (!names.count(parent))
            throw std::runtime_error("bone \"" + bn + "\": parent \"" + parent +
                                     "\" comes later or is missing");
        bones.push_back({{"name", bn}, {"parent", parent}, {"transform", transformOf(b)}});
        // The name is added after the parent check, so a bone cannot name itself as its parent.
        names.insert(bn);
    }
    return bones;
}

struct SlotsAndSkin {
    json slots = json::array();
    json skinSlots = json::array();
    json aabb;  // the box around every display at its rest place
};

// Needs the finished bone names and the drawn parts, because each slot is checked against both. A
// slot without "bone" hangs from root, and one without "part" shows the part with its own name.
// The order of the slots is kept, since it decides what covers what.
SlotsAndSkin slotsOf(const json& item, const std::set<std::string>& bones,
                     const PartSet& parts) {
    SlotsAndSkin out;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& s : item.at("slots")) {
        std::string sn = s.at("name").get<std::string>();
        std::string bone = s.value("bone", std::string("root"));
        std::string part = s.value("part", sn);
        if (!bones.count(bone))
            throw std::runtime_error("slot \"" + sn + "\": no bone " + bone);
        if (!parts.has(part))
            throw std::runtime_error("slot \"" + sn + "\": no part " + part);
        out.slots.push_back({{"name", sn}, {"parent", bone}});
        json t = transformOf(s);
        // Replaces the horizontal factor that "scale" may have set and leaves the vertical one:
        // scale 2 with scaleX -1 gives scX -1 and scY 2.
        if (s.contains("scaleX"))
            t["scX"] = s["scaleX"].get<double>();  // -1 mirrors
        out.skinSlots.push_back(
            {{"name", sn}, {"display", json::array({{{"name", part}, {"transform", t}}})}});
        const Part& p = parts.at(part);
        // A slot's x and y are relative to its bone, so aabbX and aabbY let the recipe name
        // another centre for the box. A part 100 wide centred at 40 spans -10 to 90. The limits
        // start at 0, so the box always contains the origin.
        double bx = s.value("aabbX", s.value("x", 0.0)), by = s.value("aabbY", s.value("y", 0.0));
        minX = std::min(minX, bx - p.w / 2.0);
        maxX = std::max(maxX, bx + p.w / 2.0);
        minY = std::min(minY, by - p.h / 2.0);
        maxY = std::max(maxY, by + p.h / 2.0);
    }
    out.aabb = {{"x", minX}, {"y", minY}, {"width", maxX - minX}, {"height", maxY - minY}};
    return out;
}

// Turns each animation's per-bone tracks into timelines through frames(), so every track must end
// exactly on the animation's duration. A track for an unknown bone throws, as does an animation
// without tracks.
json animationsOf(const json& item, const std::set<std::string>& bones) {
    json animations = json::array();
    for (const auto& a : item.at("animations")) {
        std::string an = a.value("name", std::string("animation"));
        double duration = a.at("duration").get<double>();
        json boneTimelines = json::array();
        const json& tl = a.at("bones");
        for (auto it = tl.begin(); it != tl.end(); ++it) {
            if (!bones.count(it.key()))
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
        // A playTimes of 0, the default, makes DragonBones repeat the animation endlessly.
        animations.push_back({{"name", an},
                              {"duration", static_cast<int>(duration)},
                              {"playTimes", a.value("playTimes", 0)},
                              {"bone", boneTimelines}});
    }
    return animations;
}

}  // namespace

// Builds and checks the whole skeleton before the first write, so a malformed recipe throws
// without leaving some of the three files in the package. bonesOf must run before slotsOf and
// animationsOf, since it fills the names they check against.
void writeSkeleton(const json& item, Package& package) {
    const std::string dir = item.at("dir").get<std::string>();
    const std::string name = item.at("name").get<std::string>();
    const int frameRate = item.value("frameRate", 24);
    PartSet parts;
    parts.draw(item.at("parts"));
    json atlas;
    Surface page = drawAtlas(parts, name, atlas);

    std::set<std::string> boneNames;
    json bones = bonesOf(item, boneNames);
    SlotsAndSkin slots = slotsOf(item, boneNames, parts);
    json animations = animationsOf(item, boneNames);
    // at(0) throws when the recipe lists no animation. The first one is started by default and is
    // also the one the preview shows.
    std::string first = animations.at(0)["name"];
    json armature = {{"type", "Armature"},
                     {"name", name},
                     {"frameRate", frameRate},
                     {"aabb", slots.aabb},
                     {"bone", bones},
                     {"slot", slots.slots},
                     {"skin", json::array({{{"name", ""}, {"slot", slots.skinSlots}}})},
                     {"animation", animations},
                     {"defaultActions", json::array({{{"gotoAndPlay", first}}})}};
    json ske = {{"frameRate", frameRate},
                {"name", name},
                {"version", "5.5"},
                {"compatibleVersion", "5.5"},
                {"armature", json::array({armature})}};
    package.writePng(dir + "/texture.png", page.get());
    package.writeBytes(dir + "/texture.json", atlas.dump(1) + "\n");
    package.writeBytes(dir + "/" + name + ".json", ske.dump(1) + "\n");
}

}  // namespace assetgen
