// Reading DragonBones skeleton and atlas JSON (versions 4.5 to 5.5).
//
// Sections: value helpers; key frames of the 5.5 layout (translateFrame, rotateFrame,
// scaleFrame, displayFrame, colorFrame); key frames of the 4.5 / 5.0 layout (frame[] with
// transform objects); armatures; atlases.

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Carries a message that already names the file and the place in the document, so guardedParse can
// pass it on unchanged while it prefixes the file name to other exceptions.
struct SkeletonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws in every case, and [[noreturn]] tells the compiler so. Callers rely on that: they go on
// to dereference pointers or use values right after a failed check, with no return of their own.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SkeletonError(where + ": " + what);
}

// A number, or the default when absent; null and "NaN" count as absent.
float num(const json& obj, const char* key, float def, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return def;
    // Booleans are accepted as 1 and 0. After this, the string "NaN" gives the default, and any
    // other string, array or object is an error.
    if (it->is_boolean())
        return it->get<bool>() ? 1.f : 0.f;
    if (it->is_string() && it->get<std::string>() == "NaN")
        return def;
    if (!it->is_number())
        fail(where + "/" + key, "expected a number");
    // Checked as a double before narrowing, so a huge value is rejected instead of overflowing the
    // float. The 1e8 limit also keeps the casts to int made by callers inside the range of a
    // 32-bit int.
    double d = it->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e8)
        fail(where + "/" + key, "number out of range");
    return static_cast<float>(d);
}

// More lenient than num: it never fails. Numbers count as true unless zero, while null, strings
// and other types give the default.
bool flag(const json& obj, const char* key, bool def) {
    auto it = obj.find(key);
    if (it == obj.end())
        return def;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number())
        return it->get<double>() != 0;
    return def;
}

// Absent and null give the default, but an empty string that is present is returned as it stands.
// Callers such as readBones treat both alike by testing for empty.
std::string str(const json& obj, const char* key, const std::string& where,
                const std::string& def = "") {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return def;
    if (!it->is_string())
        fail(where + "/" + key, "expected a string");
    return it->get<std::string>();
}

// Returns nullptr for an absent or null key, so optional sections can be skipped, and fails on any
// other type. The pointer refers into the parsed document and is valid only while that document
// lives.
const json* arrayOf(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return nullptr;
    if (!it->is_array())
        fail(where + "/" + key, "expected an array");
    return &*it;
}

// The caller must pass an array and an index below its size, because the const operator[] does no
// bounds check. The result is a reference into the document, not a copy.
const json& objectAt(const json& arr, size_t i, const std::string& where) {
    if (!arr[i].is_object())
        fail(where + "/" + std::to_string(i), "expected an object");
    return arr[i];
}

// Scales default to 1 and the other fields to 0, so a partial object changes only what it lists.
// With no transform at all, the default BoneTransform is returned.
BoneTransform readTransform(const json& obj, const std::string& where) {
    BoneTransform t;
    auto it = obj.find("transform");
    if (it == obj.end() || it->is_null())
        return t;
    if (!it->is_object())
        fail(where + "/transform", "expected an object");
    const std::string w = where + "/transform";
    t.x = num(*it, "x", 0, w);
    t.y = num(*it, "y", 0, w);
    t.skX = num(*it, "skX", 0, w);
    t.skY = num(*it, "skY", 0, w);
    t.scX = num(*it, "scX", 1, w);
    t.scY = num(*it, "scY", 1, w);
    return t;
}

// Multipliers are percentages: 50 becomes 0.5, a missing one counts as 100 and becomes 1, and 150
// is clamped to 1. A value that is not an object gives the default SlotColor instead of an error.
SlotColor readColor(const json& c, const std::string& where) {
    SlotColor out;
    if (!c.is_object())
        return out;
    out.a = std::clamp(num(c, "aM", 100, where) / 100.f, 0.f, 1.f);
    out.r = std::clamp(num(c, "rM", 100, where) / 100.f, 0.f, 1.f);
    out.g = std::clamp(num(c, "gM", 100, where) / 100.f, 0.f, 1.f);
    out.b = std::clamp(num(c, "bM", 100, where) / 100.f, 0.f, 1.f);
    return out;
}

// A curve of four or more entries wins over tweenEasing, and only its first four are used. A
// shorter curve, or one that is not an array, is passed over and tweenEasing decides.
TweenCurve readTween(const json& frame, const std::string& where) {
    TweenCurve c;
    if (auto it = frame.find("curve"); it != frame.end() && it->is_array() && it->size() >= 4) {
        c.kind = TweenCurve::Kind::Bezier;
        for (size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number())
                fail(where + "/curve", "expected numbers");
            c.points.push_back(std::clamp((*it)[i].get<float>(), -10.f, 10.f));
        }
        return c;
    }
    auto it = frame.find("tweenEasing");
    if (it == frame.end() || !it->is_number())
        return c;  // absent, null or "NaN": no tween
    // A number too large for a float may turn infinite here, so it is tested again and treated as
    // no tween.
    float e = it->get<float>();
    if (!std::isfinite(e))
        return c;
    // Exactly 0 means linear. Other values keep their strength within -1 to 2, so 3 is stored as
    // 2.
    if (e == 0) {
        c.kind = TweenCurve::Kind::Linear;
    } else {
        c.kind = TweenCurve::Kind::Eased;
        c.easing = std::clamp(e, -1.f, 2.f);
    }
    return c;
}

// Scales a duration by the animation's factor, so 4 with a scale of 0.5 lasts 2. Zero is allowed,
// but a negative length is refused because callers add up durations to get start times, and the
// next key would then start before this one.
float frameDuration(const json& f, float def, float timeScale, const std::string& where) {
    float d = num(f, "duration", def, where);
    if (d < 0)
        fail(where + "/duration", "negative duration");
    return d * timeScale;
}

// Turns one document into SkeletonData, going from armature to bones, slots, skins and animations.
// Names are resolved to indices on the way, so the order of these steps matters. Use one Reader
// per document: ignored_ is not cleared between reads, and a second read would also report the
// features found by the first.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    SkeletonData read(std::string_view text) {
        // With exceptions switched off, bad syntax yields a discarded value, which is turned into
        // an error that names the file.
        json doc = json::parse(text.begin(), text.end(), nullptr, false);
        if (doc.is_discarded())
            fail(file_, "not valid JSON");
        if (!doc.is_object())
            fail(file_ + ": /", "expected an object");
        SkeletonData data;
        const std::string w = file_ + ": ";
        data.name = str(doc, "name", w);
        // The version may be a string or a bare number, and dump() turns the latter into text. It
        // is only stored: readAnimation picks the key frame layout from the arrays it finds, not
        // from this value.
        if (auto v = doc.find("version"); v != doc.end()) {
            data.version = v->is_string() ? v->get<std::string>() : v->dump();
        }
        // A rate outside the range above 0 up to 1000 falls back to 24 without an error. The
        // result is also the fallback for armatures that have no usable rate of their own.
        data.frameRate = num(doc, "frameRate", 24, w);
        if (data.frameRate <= 0 || data.frameRate > 1000)
            data.frameRate = 24;
        if (flag(doc, "isGlobal", false))
            note("global (isGlobal) transforms");
        const json* arms = arrayOf(doc, "armature", w);
        if (!arms || arms->empty())
            fail(w + "/armature", "no armature");
        for (size_t i = 0; i < arms->size(); ++i) {
            const std::string aw = w + "/armature/" + std::to_string(i);
            data.armatures.push_back(
                readArmature(objectAt(*arms, i, w + "/armature"), aw, data.frameRate));
        }
        // Copied last, once every armature has added its notes. The set makes the list sorted and
        // free of duplicates, however many armatures use a feature.
        data.ignoredFeatures.assign(ignored_.begin(), ignored_.end());
        return data;
    }

private:
    void note(const std::string& feature) { ignored_.insert(feature); }

    ArmatureData readArmature(const json& a, const std::string& w, float frameRate) {
        ArmatureData arm;
        arm.name = str(a, "name", w);
        arm.frameRate = num(a, "frameRate", frameRate, w);
        if (arm.frameRate <= 0 || arm.frameRate > 1000)
            arm.frameRate = frameRate;
        if (auto box = a.find("aabb"); box != a.end() && box->is_object()) {
            const std::string bw = w + "/aabb";
            arm.bounds = Rect(num(*box, "x", 0, bw), num(*box, "y", 0, bw),
                              num(*box, "width", 0, bw), num(*box, "height", 0, bw));
            // A box with zero or negative width or height is stored but not reported as bounds.
            arm.hasBounds = arm.bounds.size.width > 0 && arm.bounds.size.height > 0;
        }
        // Keep this order. Slots look up their bone by name, skins look up slots, and animations
        // look up both. Slots are also sorted at the end of readSlots, so slot indices are final
        // only after it returns.
        readBones(a, w, arm);
        readSlots(a, w, arm);
        readSkins(a, w, arm);
        if (const json* ik = arrayOf(a, "ik", w); ik && !ik->empty())
            note("IK constraints");
        if (const json* anims = arrayOf(a, "animation", w)) {
            for (size_t i = 0; i < anims->size(); ++i) {
                const std::string anw = w + "/animation/" + std::to_string(i);
                arm.animations.push_back(
                    readAnimation(objectAt(*anims, i, w + "/animation"), anw, arm));
            }
        }
        // The first action holding a gotoAndPlay string sets the default animation, and later ones
        // are not looked at. The name is not compared with the animations that were read.
        if (const json* acts = arrayOf(a, "defaultActions", w)) {
            for (const auto& act : *acts) {
                if (act.is_object()) {
                    if (auto g = act.find("gotoAndPlay"); g != act.end() && g->is_string()) {
                        arm.defaultAnimation = g->get<std::string>();
                        break;
                    }
                }
            }
        }
        // With no such action, or with an empty name in it, the first animation in the file is
        // used. An armature without animations keeps an empty default.
        if (arm.defaultAnimation.empty() && !arm.animations.empty())
            arm.defaultAnimation = arm.animations.front().name;
        return arm;
    }

    // Reads all bones first, then moves them to arm.bones so that each parent has a lower index
    // than its children. Code that walks the array forwards can therefore rely on a parent having
    // been handled before its children.
    void readBones(const json& a, const std::string& w, ArmatureData& arm) {
        const json* bones = arrayOf(a, "bone", w);
        if (!bones)
            return;
        if (bones->size() > SkeletonReader::kMaxBones)
            fail(w + "/bone", "too many bones");
        // The parent is held by name here because its final index is not known until it has been
        // placed.
        struct Raw {
            BoneData bone;
            std::string parent;
        };
        std::vector<Raw> raw;
        for (size_t i = 0; i < bones->size(); ++i) {
            const std::string bw = w + "/bone/" + std::to_string(i);
            const json& b = objectAt(*bones, i, w + "/bone");
            Raw r;
            r.bone.name = str(b, "name", bw);
            r.parent = str(b, "parent", bw);
            r.bone.transform = readTransform(b, bw);
            r.bone.inheritTranslation = flag(b, "inheritTranslation", true);
            r.bone.inheritRotation = flag(b, "inheritRotation", true);
            r.bone.inheritScale = flag(b, "inheritScale", true);
            raw.push_back(std::move(r));
        }
        // Files may list a child before its parent: place parents first.
        std::set<std::string> names;
        for (const auto& r : raw)
            names.insert(r.bone.name);
        // Repeated passes place every bone whose parent is already placed. For the file order hand
        // (parent arm), arm (parent body), body, the first pass places body as 0, the second arm
        // as 1 and the third hand as 2. A file that lists parents first needs one pass.
        std::vector<bool> placed(raw.size(), false);
        std::map<std::string, int> placedIndex;
        size_t done = 0;
        while (done < raw.size()) {
            bool progress = false;
            for (size_t i = 0; i < raw.size(); ++i) {
                if (placed[i])
                    continue;
                // A bone without a parent name is a root and keeps -1.
                int parent = -1;
                if (!raw[i].parent.empty()) {
                    auto found = placedIndex.find(raw[i].parent);
                    parent = found == placedIndex.end() ? -1 : found->second;
                    if (parent < 0) {
                        // A name found nowhere in the file fails at once. Without this test the
                        // bone would wait for ever and be reported as part of a cycle.
                        if (!names.count(raw[i].parent))
                            fail(w + "/bone/" + std::to_string(i),
                                 "unknown parent bone \"" + raw[i].parent + "\"");
                        continue;  // its parent comes later
                    }
                }
                raw[i].bone.parent = parent;
                // The index is taken before push_back, while the size still equals the position
                // the bone is about to get. emplace keeps the first entry, so if two bones share a
                // name, children attach to the one placed first.
                placedIndex.emplace(raw[i].bone.name, static_cast<int>(arm.bones.size()));
                arm.bones.push_back(raw[i].bone);
                placed[i] = true;
                ++done;
                progress = true;
            }
            // A pass that places nothing means the remaining bones wait for each other, or one
            // names itself as parent. Without this check the outer loop would never end.
            if (!progress)
                fail(w + "/bone", "bones form a cycle of parents");
        }
    }

    // Needs the bones to be in place. An unknown bone is an error here, whereas readAnimation
    // skips timelines whose bone it can't find.
    void readSlots(const json& a, const std::string& w, ArmatureData& arm) {
        const json* slots = arrayOf(a, "slot", w);
        if (!slots)
            return;
        for (size_t i = 0; i < slots->size(); ++i) {
            const std::string sw = w + "/slot/" + std::to_string(i);
            const json& s = objectAt(*slots, i, w + "/slot");
            SlotData slot;
            slot.name = str(s, "name", sw);
            slot.bone = arm.findBone(str(s, "parent", sw));
            if (slot.bone < 0)
                fail(sw + "/parent", "unknown bone");
            slot.displayIndex = static_cast<int>(num(s, "displayIndex", 0, sw));
            // Without a z, the position in the file is used, so the fourth slot gets 3 and a file
            // with no z values keeps its order. Slots with z of 2, 0 and 2 end up as second,
            // first, third.
            slot.z = num(s, "z", static_cast<float>(i), sw);
            if (auto c = s.find("color"); c != s.end())
                slot.color = readColor(*c, sw + "/color");
            arm.slots.push_back(std::move(slot));
        }
        // Draw order: z, then file order.
        std::stable_sort(arm.slots.begin(), arm.slots.end(),
                         [](const SlotData& l, const SlotData& r) { return l.z < r.z; });
    }

    // Adds the displays of the first skin to the slots already read, so it must run after
    // readSlots. Entries for a slot the armature doesn't have are skipped.
    void readSkins(const json& a, const std::string& w, ArmatureData& arm) {
        auto it = a.find("skin");
        if (it == a.end())
            return;
        const json* skin = nullptr;
        if (it->is_array()) {
            if (it->empty())
                return;
            if (it->size() > 1)
                note("skins other than the first");
            skin = &(*it)[0];
        } else {
            skin = &*it;  // some 4.x files hold a single skin object
        }
        if (!skin->is_object())
            fail(w + "/skin", "expected an object");
        const json* slots = arrayOf(*skin, "slot", w + "/skin/0");
        if (!slots)
            return;
        for (size_t i = 0; i < slots->size(); ++i) {
            const std::string sw = w + "/skin/0/slot/" + std::to_string(i);
            const json& s = objectAt(*slots, i, w + "/skin/0/slot");
            int slot = arm.findSlot(str(s, "name", sw));
            if (slot < 0)
                continue;
            const json* displays = arrayOf(s, "display", sw);
            if (!displays)
                continue;
            for (size_t d = 0; d < displays->size(); ++d) {
                const std::string dw = sw + "/display/" + std::to_string(d);
                const json& dj = objectAt(*displays, d, sw + "/display");
                DisplayData disp;
                std::string type = str(dj, "type", dw, "image");
                disp.name = str(dj, "name", dw);
                // A path that is not empty replaces the name, so disp.name holds the path whenever
                // the file gives one.
                if (std::string path = str(dj, "path", dw); !path.empty())
                    disp.name = path;
                disp.transform = readTransform(dj, dw);
                // Each missing pivot coordinate counts as 0.5. With no pivot object, the default
                // of DisplayData stays.
                if (auto p = dj.find("pivot"); p != dj.end() && p->is_object()) {
                    disp.pivot = {num(*p, "x", 0.5f, dw), num(*p, "y", 0.5f, dw)};
                }
                if (type == "image") {
                    disp.type = DisplayData::Type::Image;
                } else if (type == "armature") {
                    disp.type = DisplayData::Type::Armature;
                } else {
                    disp.type = DisplayData::Type::Unsupported;
                    note(type + " displays");
                }
                // Unsupported displays are added too. Leaving one out would move the displays
                // after it to lower positions in the slot's list than they have in the file.
                arm.slots[static_cast<size_t>(slot)].displays.push_back(std::move(disp));
            }
        }
    }

    // 5.5 layout: one array per property.
    void readTrack5(const json& tl, const char* key, const std::string& w, float timeScale,
                    std::vector<BoneKeyFrame>& out, float def) {
        // A missing array leaves the track empty. The def argument is the value of an absent x or
        // y: readAnimation passes 0 for translation and 1 for scale, so an empty scale key does
        // not shrink the bone to nothing.
        const json* frames = arrayOf(tl, key, w);
        if (!frames)
            return;
        if (frames->size() > SkeletonReader::kMaxFrames)
            fail(w, "too many frames");
        // Files give lengths, not times, so starts are running sums: durations 5, 3 and 2 at a
        // time scale of 1 give starts 0, 5 and 8.
        float at = 0;
        const bool rotate = std::string_view(key) == "rotateFrame";
        for (size_t i = 0; i < frames->size(); ++i) {
            const std::string fw = w + "/" + key + "/" + std::to_string(i);
            const json& f = objectAt(*frames, i, w + "/" + key);
            BoneKeyFrame k;
            k.start = at;
            k.duration = frameDuration(f, 1, timeScale, fw);
            k.tween = readTween(f, fw);
            if (rotate) {
                // Rotation plus skew goes first and plain rotation second, the same order as skX
                // and skY in readTrackLegacy. A rotate of 30 with a skew of 10 is stored as 40 and
                // 30. The def argument is not used here.
                const float r = num(f, "rotate", 0, fw);
                k.v0 = r + num(f, "skew", 0, fw);
                k.v1 = r;
                k.extraTurns = num(f, "clockwise", 0, fw);
            } else {
                k.v0 = num(f, "x", def, fw);
                k.v1 = num(f, "y", def, fw);
            }
            at += k.duration;
            out.push_back(k);
        }
    }

    // 4.5 / 5.0 layout: frame[] with transform objects, split into the three tracks.
    void readTrackLegacy(const json& frames, const std::string& w, float timeScale,
                         BoneTimeline& tl) {
        // The limit applies to each bone's frame list, and is tested before the three tracks begin
        // to grow.
        if (frames.size() > SkeletonReader::kMaxFrames)
            fail(w, "too many frames");
        float at = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string fw = w + "/frame/" + std::to_string(i);
            const json& f = objectAt(frames, i, w + "/frame");
            BoneTransform t = readTransform(f, fw);
            BoneKeyFrame k;
            k.start = at;
            k.duration = frameDuration(f, 1, timeScale, fw);
            k.tween = readTween(f, fw);
            // One frame becomes three keys that share start, duration and tween and differ only in
            // their values. The three tracks therefore have equal length, unlike those of the 5.5
            // layout, where each property has its own timing.
            BoneKeyFrame tr = k, ro = k, sc = k;
            tr.v0 = t.x;
            tr.v1 = t.y;
            ro.v0 = t.skX;
            ro.v1 = t.skY;
            ro.extraTurns = num(f, "tweenRotate", 0, fw);
            sc.v0 = t.scX;
            sc.v1 = t.scY;
            tl.translate.push_back(tr);
            tl.rotate.push_back(ro);
            tl.scale.push_back(sc);
            at += k.duration;
        }
    }

    // Expects the armature's bones and slots to be complete, since timelines store indices found
    // by name. Timelines for unknown bones or slots are dropped without an error.
    AnimationData readAnimation(const json& a, const std::string& w, const ArmatureData& arm) {
        AnimationData an;
        an.name = str(a, "name", w);
        an.frameRate = arm.frameRate;
        // The scale stretches the total duration here and each key's duration in frameDuration, so
        // keys stay in step with the whole: a duration of 30 with a scale of 2 becomes 60. Values
        // outside the range above 0 up to 1000 count as 1.
        an.timeScale = num(a, "scale", 1, w);
        if (an.timeScale <= 0 || an.timeScale > 1000)
            an.timeScale = 1;
        an.duration = num(a, "duration", 1, w) * an.timeScale;
        if (an.duration < 0)
            fail(w + "/duration", "negative duration");
        // A missing count means 1, and negative counts are stored as 0.
        an.playTimes = static_cast<int>(num(a, "playTimes", 1, w));
        if (an.playTimes < 0)
            an.playTimes = 0;
        // Only timelines with content are noted, so an empty array left in the file is not
        // reported as an ignored feature.
        if (const json* ffd = arrayOf(a, "ffd", w); ffd && !ffd->empty())
            note("FFD (deform) timelines");
        if (const json* zo = arrayOf(a, "zOrder", w); zo && !zo->empty())
            note("draw-order timelines");

        if (const json* bones = arrayOf(a, "bone", w)) {
            for (size_t i = 0; i < bones->size(); ++i) {
                const std::string bw = w + "/bone/" + std::to_string(i);
                const json& b = objectAt(*bones, i, w + "/bone");
                BoneTimeline tl;
                tl.bone = arm.findBone(str(b, "name", bw));
                if (tl.bone < 0)
                    continue;
                tl.offset = num(b, "offset", 0, bw);
                // The bone's own offset and scale are only stored. The key times below are
                // multiplied by the animation's scale alone, so whoever plays the timeline has to
                // apply these two.
                tl.timeScale = num(b, "scale", 1, bw);
                if (tl.timeScale <= 0 || tl.timeScale > 1000)
                    tl.timeScale = 1;
                // The layout is chosen for each bone by the presence of a frame array, even an
                // empty one. When it is there, the separate property arrays are not read.
                if (const json* frames = arrayOf(b, "frame", bw)) {
                    readTrackLegacy(*frames, bw, an.timeScale, tl);
                } else {
                    readTrack5(b, "translateFrame", bw, an.timeScale, tl.translate, 0);
                    readTrack5(b, "rotateFrame", bw, an.timeScale, tl.rotate, 0);
                    readTrack5(b, "scaleFrame", bw, an.timeScale, tl.scale, 1);
                }
                an.bones.push_back(std::move(tl));
            }
        }
        if (const json* slots = arrayOf(a, "slot", w)) {
            for (size_t i = 0; i < slots->size(); ++i) {
                const std::string sw = w + "/slot/" + std::to_string(i);
                const json& s = objectAt(*slots, i, w + "/slot");
                SlotTimeline tl;
                tl.slot = arm.findSlot(str(s, "name", sw));
                if (tl.slot < 0)
                    continue;
                if (const json* frames = arrayOf(s, "frame", sw)) {
                    readSlotLegacy(*frames, sw, an.timeScale, tl);
                } else {
                    readSlot5(s, sw, an.timeScale, tl);
                }
                an.slots.push_back(std::move(tl));
            }
        }
        return an;
    }

    // Each frame goes into both the display and the color track, with the same timing. A frame
    // without a color keeps the default of SlotKeyFrame, and one without a displayIndex selects 0.
    void readSlotLegacy(const json& frames, const std::string& w, float timeScale,
                        SlotTimeline& tl) {
        if (frames.size() > SkeletonReader::kMaxFrames)
            fail(w, "too many frames");
        float at = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string fw = w + "/frame/" + std::to_string(i);
            const json& f = objectAt(frames, i, w + "/frame");
            SlotKeyFrame k;
            k.start = at;
            k.duration = frameDuration(f, 1, timeScale, fw);
            k.tween = readTween(f, fw);
            k.displayIndex = static_cast<int>(num(f, "displayIndex", 0, fw));
            if (auto c = f.find("color"); c != f.end())
                k.color = readColor(*c, fw + "/color");
            at += k.duration;
            tl.display.push_back(k);
            tl.color.push_back(k);
        }
    }

    // The two tracks are independent: each has its own running start from 0, and either may be
    // absent. No tween is read for display keys, because an index has no values in between.
    void readSlot5(const json& s, const std::string& w, float timeScale, SlotTimeline& tl) {
        if (const json* frames = arrayOf(s, "displayFrame", w)) {
            float at = 0;
            for (size_t i = 0; i < frames->size() && i < SkeletonReader::kMaxFrames; ++i) {
                const std::string fw = w + "/displayFrame/" + std::to_string(i);
                const json& f = objectAt(*frames, i, w + "/displayFrame");
                SlotKeyFrame k;
                k.start = at;
                k.duration = frameDuration(f, 1, timeScale, fw);
                // "value" comes first, then "displayIndex", then 0. The inner call runs in any
                // case, so a malformed displayIndex is an error even when value is present.
                k.displayIndex =
                    static_cast<int>(num(f, "value", num(f, "displayIndex", 0, fw), fw));
                at += k.duration;
                tl.display.push_back(k);
            }
        }
        if (const json* frames = arrayOf(s, "colorFrame", w)) {
            float at = 0;
            for (size_t i = 0; i < frames->size() && i < SkeletonReader::kMaxFrames; ++i) {
                const std::string fw = w + "/colorFrame/" + std::to_string(i);
                const json& f = objectAt(*frames, i, w + "/colorFrame");
                SlotKeyFrame k;
                k.start = at;
                k.duration = frameDuration(f, 1, timeScale, fw);
                k.tween = readTween(f, fw);
                if (auto c = f.find("value"); c != f.end())
                    k.color = readColor(*c, fw + "/value");
                at += k.duration;
                tl.color.push_back(k);
            }
        }
    }

    // Starts every error path, which is how messages come to name the file.
    std::string file_;
    std::set<std::string> ignored_;
};

// Runs a parse, turning any error into one log line (and *error) naming the file.
template <class Parse>
auto guardedParse(const std::string& fileName, std::string* error, Parse parse)
    -> std::optional<decltype(parse())> {
    std::string msg;
    try {
        return parse();
    } catch (const SkeletonError& e) {
        // This handler must stay ahead of the general one: SkeletonError derives from
        // std::exception, and caught below it would get the file name twice.
        msg = e.what();
    } catch (const std::exception& e) {
        msg = fileName + ": " + e.what();
    }
    logError("skeleton", msg);
    // The caller's string is written only on failure, so on success it keeps what it held before.
    // Test the returned optional, not the string.
    if (error)
        *error = msg;
    return std::nullopt;
}

}  // namespace

std::optional<SkeletonData> SkeletonReader::parseSkeleton(std::string_view text,
                                                          const std::string& fileName,
                                                          std::string* error) {
    return guardedParse(fileName, error, [&] {
        // A new Reader for each call keeps the ignored features of one file out of the next one's
        // list.
        Reader r(fileName);
        SkeletonData d = r.read(text);
        // Ignored features are no failure: the skeleton is still returned, and the same list stays
        // available in ignoredFeatures.
        if (!d.ignoredFeatures.empty()) {
            std::string list;
            for (const auto& f : d.ignoredFeatures)
                list += (list.empty() ? "" : ", ") + f;
            logInfo("skeleton", fileName + ": not played (left in the setup pose): " + list);
        }
        return d;
    });
}

// Works on its own, without the skeleton. One malformed entry rejects the whole atlas, so callers
// never get a partly filled one.
std::optional<TextureAtlasData> SkeletonReader::parseAtlas(std::string_view text,
                                                           const std::string& fileName,
                                                           std::string* error) {
    return guardedParse(fileName, error, [&] {
        json doc = json::parse(text.begin(), text.end(), nullptr, false);
        if (doc.is_discarded())
            fail(fileName, "not valid JSON");
        if (!doc.is_object())
            fail(fileName + ": /", "expected an object");
        const std::string w = fileName + ": ";
        TextureAtlasData atlas;
        atlas.name = str(doc, "name", w);
        atlas.imagePath = str(doc, "imagePath", w);
        atlas.width = static_cast<int>(num(doc, "width", 0, w));
        atlas.height = static_cast<int>(num(doc, "height", 0, w));
        // The array is required, but it may be empty, which gives an atlas without pictures.
        const json* subs = arrayOf(doc, "SubTexture", w);
        if (!subs)
            fail(w + "/SubTexture", "missing");
        for (size_t i = 0; i < subs->size(); ++i) {
            const std::string sw = w + "/SubTexture/" + std::to_string(i);
            const json& s = objectAt(*subs, i, w + "/SubTexture");
            SubTextureData st;
            st.name = str(s, "name", sw);
            st.x = static_cast<int>(num(s, "x", 0, sw));
            st.y = static_cast<int>(num(s, "y", 0, sw));
            st.width = static_cast<int>(num(s, "width", 0, sw));
            st.height = static_cast<int>(num(s, "height", 0, sw));
            if (st.x < 0 || st.y < 0 || st.width < 0 || st.height < 0)
                fail(sw, "negative rectangle");
            // The presence of frameWidth marks a picture as trimmed. Frame sizes that are missing
            // fall back to the size of the stored rectangle and offsets to 0. Without it, the
            // frame fields keep their defaults.
            if (s.contains("frameWidth")) {
                st.trimmed = true;
                st.frameX = num(s, "frameX", 0, sw);
                st.frameY = num(s, "frameY", 0, sw);
                st.frameWidth = num(s, "frameWidth", static_cast<float>(st.width), sw);
                st.frameHeight = num(s, "frameHeight", static_cast<float>(st.height), sw);
            }
            // Only logged: the rectangle is stored as read, and nothing in the entry records the
            // rotation.
            if (flag(s, "rotated", false))
                logWarn("skeleton", sw + ": rotated pictures are drawn unrotated");
            atlas.subTextures.push_back(std::move(st));
        }
        return atlas;
    });
}

}  // namespace engine
