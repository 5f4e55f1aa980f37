/*
 * Turns the JSON text of a layout into a tree of node descriptions, and lists a node's children in
 * drawing order. parse() hands the text to a Reader; read() checks the top-level keys and the
 * timeline, then readNode() descends from the root, passing key-frame tracks to readFrames() and
 * embedded layouts to a further Reader. Nested Readers share one list of open file names, which
 * stops a layout from embedding itself. A mismatch ends the whole read through fail(), whose
 * exception parse() turns into a null result, so a half-filled tree is not returned. The timeline
 * must be read before the nodes, because key frames are checked against its duration.
 */
#include "engine/layout/LayoutReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

const char* layoutNodeTypeName(LayoutNodeType type) {
    switch (type) {
        case LayoutNodeType::Node:
            return "node";
        case LayoutNodeType::Sprite:
            return "sprite";
        case LayoutNodeType::Label:
            return "label";
        case LayoutNodeType::BMLabel:
            return "bmlabel";
        case LayoutNodeType::LoadingBar:
            return "loadingbar";
        case LayoutNodeType::Particle:
            return "particle";
        case LayoutNodeType::Layout:
            return "layout";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer. With no
    // default case in the switch, a compiler can still warn when a new type is left out.
    return "?";
}

// Merges the children of an embedded layout's root with the node's own children and sorts them by
// z. The entries point into `desc` and its embedded description, so they dangle once either is
// destroyed or its child vectors change. LayoutTimelineAction::bind() pairs this order with the
// node tree index by index, so changing it here changes which nodes the tracks drive.
std::vector<LayoutChildRef> layoutChildrenInDrawOrder(const LayoutNodeDesc& desc) {
    std::vector<LayoutChildRef> out;
    if (desc.type == LayoutNodeType::Layout && desc.embedded) {
        for (const auto& c : desc.embedded->root.children)
            out.push_back({&c, true});
    }
    for (const auto& c : desc.children)
        out.push_back({&c, false});
    // The sort must be stable: at equal z, embedded children stay before own ones and each group
    // keeps its file order. Embedded z 0 and 2 with own z 1 and 0 give embedded 0, own 0, own 1,
    // embedded 2.
    std::stable_sort(out.begin(), out.end(), [](const LayoutChildRef& a, const LayoutChildRef& b) {
        return a.desc->z < b.desc->z;
    });
    return out;
}

namespace {

using json = nlohmann::json;

// Thrown inside the reader only; parse() turns it into the message.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Escapes a key for use as one step of a JSON Pointer, where '/' separates steps and '~' starts an
// escape. The key "a/b~c" becomes "a~1b~0c". Going character by character keeps the '~' of an
// inserted "~1" from being escaped again.
std::string escapeToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string child(const std::string& pointer, const std::string& key) {
    return pointer + "/" + escapeToken(key);
}
// Array step of a pointer: "/root/children" and 2 give "/root/children/2". A literal 0 as the
// second argument also lands here, since an integer conversion ranks above building a string from
// a null pointer.
std::string child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

// Reads one file. Each embedded layout gets a Reader of its own, so its file name, timeline and
// duration are separate from those of the file that embeds it, while the loader and the list of
// open files are shared.
class Reader {
public:
    Reader(std::string fileName, const LayoutReader::FileLoader& loader,
           std::vector<std::string>& openFiles)
        : file_(std::move(fileName)), loader_(loader), openFiles_(openFiles) {}

    std::shared_ptr<LayoutDescription> read(std::string_view text) {
        // The last argument turns the parser's exceptions off; bad syntax then comes back as a
        // discarded value, which gets a message in this reader's own format.
        json doc = json::parse(text.begin(), text.end(), nullptr, false);
        if (doc.is_discarded())
            fail("", "not valid JSON");
        if (!doc.is_object())
            fail("", "expected an object");

        auto desc = std::make_shared<LayoutDescription>();
        desc->fileName = file_;
        // Unknown keys are rejected before any value is looked at, so a misspelt optional key such
        // as "desing" is an error instead of being silently ignored. Keys starting with '_' are
        // let through as comments.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            if (isComment(key))
                continue;
            if (key != "format" && key != "version" && key != "design" && key != "root" &&
                key != "timeline")
                fail(child("", key), "unknown key");
        }
        const json* format = find(doc, "format");
        if (!format)
            fail("/format", "missing required key");
        if (!format->is_string() || format->get<std::string>() != "lumo-layout")
            fail("/format", "expected \"lumo-layout\"");
        const json* version = find(doc, "version");
        if (!version)
            fail("/version", "missing required key");
        // readInt() runs first, so 1.5 is reported as not being an integer and 2 as not being the
        // expected version. The form 1.0 passes, because integers are judged by value.
        if (readInt(*version, "/version", 0, 1000000) != 1)
            fail("/version", "expected 1");
        if (const json* design = find(doc, "design")) {
            Vec2 d = readVec2(*design, "/design");
            if (d.x <= 0 || d.y <= 0)
                fail("/design", "expected two positive numbers");
            desc->design = Size(d.x, d.y);
        }
        if (const json* timeline = find(doc, "timeline")) {
            if (!timeline->is_object())
                fail("/timeline", "expected an object");
            for (auto it = timeline->begin(); it != timeline->end(); ++it) {
                if (!isComment(it.key()) && it.key() != "duration")
                    fail(child("/timeline", it.key()), "unknown key");
            }
            const json* duration = find(*timeline, "duration");
            if (!duration)
                fail("/timeline/duration", "missing required key");
            // The upper bound keeps frame numbers small enough for a float to hold each whole
            // frame exactly; sampling later converts them to float. A duration of 0 is accepted
            // and allows key frames at frame 0 alone.
            desc->duration = readInt(*duration, "/timeline/duration", 0, 1000000);
            desc->hasTimeline = true;
        }
        // Must be set before readNode(): readFrames() refuses tracks when there is no timeline,
        // and readTrack() limits frame numbers to duration_.
        timeline_ = desc->hasTimeline;
        duration_ = desc->duration;
        const json* root = find(doc, "root");
        if (!root)
            fail("/root", "missing required key");
        readNode(*root, "/root", desc->root, 1);
        return desc;
    }

    // Ends the read by throwing, with an empty pointer shown as "/". Being noreturn, it lets
    // callers use a value right after a failed check's branch and lets readEase() end without a
    // return.
    [[noreturn]] void fail(const std::string& pointer, const std::string& what) const {
        throw ReadError(file_ + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " +
                        what);
    }

private:
    static bool isComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

    // Gives null for an absent key, while a key holding JSON null gives a pointer to that value
    // and then fails the type check that follows. The pointer stays valid as long as the parsed
    // document does.
    static const json* find(const json& obj, const char* key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    // The limit of 1e9 in either direction also keeps the later narrowing to float within range.
    // Whole numbers and fractions are both accepted.
    double readNumber(const json& v, const std::string& ptr) const {
        if (!v.is_number())
            fail(ptr, "expected a number");
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e9)
            fail(ptr, "number out of range");
        return d;
    }

    // Takes the value through double, so 3.0 counts as 3 while 3.5 is refused. The range is
    // checked before the cast, because casting an out-of-range double to int is undefined; callers
    // must therefore pass bounds that fit in int. Both ends are inclusive, and 32-bit limits are
    // exact in a double.
    int readInt(const json& v, const std::string& ptr, long long lo, long long hi) const {
        if (!v.is_number())
            fail(ptr, "expected an integer");
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d))
            fail(ptr, "expected an integer");
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
            fail(ptr, "expected an integer in " + std::to_string(lo) + ".." + std::to_string(hi));
        return static_cast<int>(d);
    }

    bool readBool(const json& v, const std::string& ptr) const {
        if (!v.is_boolean())
            fail(ptr, "expected true or false");
        return v.get<bool>();
    }

    std::string readString(const json& v, const std::string& ptr) const {
        if (!v.is_string())
            fail(ptr, "expected a string");
        return v.get<std::string>();
    }

    Vec2 readVec2(const json& v, const std::string& ptr) const {
        // The shape is checked here and reported at the array itself; the range of each number is
        // checked by readNumber() and reported at its index, as in "/design/1".
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(ptr, "expected an array of 2 numbers");
        return {static_cast<float>(readNumber(v[0], child(ptr, 0))),
                static_cast<float>(readNumber(v[1], child(ptr, 1)))};
    }

    // A number sets both axes.
    Vec2 readScale(const json& v, const std::string& ptr) const {
        if (v.is_number()) {
            auto s = static_cast<float>(readNumber(v, ptr));
            return {s, s};
        }
        // Checked here although readVec2() would also refuse it, because the message must mention
        // that a single number is allowed too.
        if (!v.is_array())
            fail(ptr, "expected a number or an array of 2 numbers");
        return readVec2(v, ptr);
    }

    Color3B readColor(const json& v, const std::string& ptr) const {
        // The length is settled before any element is indexed. A bad component is then reported at
        // its own index, such as "/root/color/2" for a blue of 256.
        if (!v.is_array() || v.size() != 3)
            fail(ptr, "expected an array of 3 integers 0-255");
        return {static_cast<uint8_t>(readInt(v[0], child(ptr, 0), 0, 255)),
                static_cast<uint8_t>(readInt(v[1], child(ptr, 1), 0, 255)),
                static_cast<uint8_t>(readInt(v[2], child(ptr, 2), 0, 255))};
    }

    // The reverse of layoutNodeTypeName(); a new type has to be added to both. The match is exact
    // and case-sensitive, and `out` keeps its value when the name is unknown.
    static bool typeFromName(const std::string& s, LayoutNodeType& out) {
        static const std::pair<const char*, LayoutNodeType> kTypes[] = {
            {"node", LayoutNodeType::Node},
            {"sprite", LayoutNodeType::Sprite},
            {"label", LayoutNodeType::Label},
            {"bmlabel", LayoutNodeType::BMLabel},
            {"loadingbar", LayoutNodeType::LoadingBar},
            {"particle", LayoutNodeType::Particle},
            {"layout", LayoutNodeType::Layout},
        };
        for (const auto& [name, t] : kTypes) {
            if (s == name) {
                out = t;
                return true;
            }
        }
        return false;
    }

    // Fills `node` in place and recurses into its children. The root is depth 1, so with a limit
    // of 64 a node at depth 65 is refused before its contents are read. The count starts again in
    // each embedded file, where readEmbedded() applies a limit of its own.
    void readNode(const json& v, const std::string& ptr, LayoutNodeDesc& node, int depth) {
        if (depth > LayoutReader::kMaxDepth)
            fail(ptr, "nodes nested too deep");
        if (!v.is_object())
            fail(ptr, "expected a node object");
        // Kept after reading too: the timeline action quotes it when the node tree no longer fits
        // the file.
        node.pointer = ptr;

        // The type is looked up ahead of the loop because it decides which keys are allowed and
        // which anchor is the default. The loop can't supply it in time: the JSON library iterates
        // an object's keys in sorted order, so "align" and "text" come before "type".
        const json* type = find(v, "type");
        if (!type)
            fail(child(ptr, "type"), "missing required key");
        std::string typeName = readString(*type, child(ptr, "type"));
        if (!typeFromName(typeName, node.type))
            fail(child(ptr, "type"), "unknown node type \"" + typeName + "\"");
        const LayoutNodeType t = node.type;
        const bool centred = t == LayoutNodeType::Sprite || t == LayoutNodeType::Label ||
                             t == LayoutNodeType::BMLabel || t == LayoutNodeType::LoadingBar;
        // The default has to be in place before the loop, where an "anchor" key may overwrite it.
        node.anchor = centred ? Vec2(0.5f, 0.5f) : Vec2(0, 0);
        const bool hasText = t == LayoutNodeType::Label || t == LayoutNodeType::BMLabel;

        bool sawFile = false;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            const json& val = it.value();
            const std::string p = child(ptr, key);
            if (isComment(key) || key == "type")
                continue;
            if (key == "name") {
                node.name = readString(val, p);
                // givenKeys records that the file set the key itself, which can't be told from the
                // value when the file spells out the default. The bit is set after the value has
                // been read without error.
                node.givenKeys |= kKeyName;
            } else if (key == "tag") {
                node.tag = readInt(val, p, INT32_MIN, INT32_MAX);
                node.givenKeys |= kKeyTag;
            } else if (key == "position") {
                node.position = readVec2(val, p);
                node.givenKeys |= kKeyPosition;
            } else if (key == "anchor") {
                node.anchor = readVec2(val, p);
                node.givenKeys |= kKeyAnchor;
            } else if (key == "size") {
                Vec2 s = readVec2(val, p);
                if (s.x < 0 || s.y < 0)
                    fail(p, "expected a size of 2 numbers >= 0");
                node.size = Size(s.x, s.y);
                node.hasSize = true;
                node.givenKeys |= kKeySize;
            } else if (key == "scale") {
                node.scale = readScale(val, p);
                node.givenKeys |= kKeyScale;
            } else if (key == "rotation") {
                node.rotation = static_cast<float>(readNumber(val, p));
                node.givenKeys |= kKeyRotation;
            } else if (key == "opacity") {
                node.opacity = static_cast<uint8_t>(readInt(val, p, 0, 255));
                node.givenKeys |= kKeyOpacity;
            } else if (key == "visible") {
                node.visible = readBool(val, p);
                node.givenKeys |= kKeyVisible;
            } else if (key == "color") {
                node.color = readColor(val, p);
                node.givenKeys |= kKeyColor;
            } else if (key == "z") {
                node.z = readInt(val, p, INT32_MIN, INT32_MAX);
                node.givenKeys |= kKeyZ;
            } else if (key == "cascadeOpacity") {
                node.cascadeOpacity = readBool(val, p);
                node.givenKeys |= kKeyCascadeOpacity;
            } else if (key == "file" && t != LayoutNodeType::Node) {
                node.file = readString(val, p);
                if (node.file.empty())
                    fail(p, "expected a file name");
                sawFile = true;
            } else if (key == "text" && hasText) {
                node.text = readString(val, p);
            } else if (key == "fontSize" && t == LayoutNodeType::Label) {
                node.fontSize = static_cast<float>(readNumber(val, p));
                // Zero is refused although the message says 0-1000; 1000 itself is accepted.
                if (node.fontSize <= 0 || node.fontSize > 1000)
                    fail(p, "expected a size 0-1000");
            } else if (key == "align" && hasText) {
                std::string a = readString(val, p);
                if (a == "left")
                    node.align = LayoutAlign::Left;
                else if (a == "center")
                    node.align = LayoutAlign::Center;
                else if (a == "right")
                    node.align = LayoutAlign::Right;
                else
                    fail(p, "expected \"left\", \"center\" or \"right\"");
            } else if (key == "percent" && t == LayoutNodeType::LoadingBar) {
                // Out-of-range percentages are pulled in rather than refused: 130 becomes 100 and
                // -5 becomes 0. A value beyond readNumber()'s limit still fails.
                node.percent = std::clamp(static_cast<float>(readNumber(val, p)), 0.f, 100.f);
            } else if (key == "frames") {
                readFrames(val, p, node);
            } else if (key == "children") {
                if (!val.is_array())
                    fail(p, "expected an array of nodes");
                // The vector gets its full size before the recursion, so the references handed to
                // readNode() are not invalidated by a later reallocation. An empty array leaves
                // the node without children.
                node.children.resize(val.size());
                for (size_t i = 0; i < val.size(); ++i)
                    readNode(val[i], child(p, i), node.children[i], depth + 1);
            } else {
                fail(p, "unknown key for a " + typeName + " node");
            }
        }
        // Labels may omit the file and plain nodes can't have one; the other types need it. The
        // flag is enough as a test, since an empty name has already failed in the loop.
        if (!sawFile && t != LayoutNodeType::Node && t != LayoutNodeType::Label)
            fail(child(ptr, "file"), "missing required key");
        // Done after the loop, when node.file is known to be set. Errors about the reference
        // itself point at the "file" key of this node.
        if (t == LayoutNodeType::Layout)
            readEmbedded(node, child(ptr, "file"));
    }

    // Loads and parses the layout named by node.file. openFiles_ holds the chain from the
    // outermost file down to the current one, so a cycle such as A, B, A is caught at the second
    // A. Names are compared as plain text. The same layout may appear twice side by side, since
    // its name is removed after each use, and it is then parsed each time.
    void readEmbedded(LayoutNodeDesc& node, const std::string& ptr) {
        for (const auto& open : openFiles_) {
            if (open == node.file)
                fail(ptr, "layout \"" + node.file + "\" embeds itself");
        }
        if (openFiles_.size() >= static_cast<size_t>(LayoutReader::kMaxEmbedDepth))
            fail(ptr, "embedded layouts nested too deep");
        std::optional<std::string> text;
        if (loader_)
            text = loader_(node.file);
        else
            text = FileUtils::getInstance().readAll(node.file);
        if (!text)
            fail(ptr, "cannot read layout \"" + node.file + "\"");
        // Pushed before the inner read so that layouts nested inside can see this name. If that
        // read throws, the pop is skipped; this does no harm, as the list belongs to the parse()
        // call that is being abandoned.
        openFiles_.push_back(node.file);
        Reader inner(node.file, loader_, openFiles_);
        // An error inside the embedded file names that file; it propagates as it is.
        node.embedded = inner.read(*text);
        openFiles_.pop_back();
    }

    // Reads an array of key frames into `out`, with `readValue` checking and converting each
    // "value". Frames must rise strictly: 0, 10, 10 fails at the third entry. Sampling relies on
    // this, since it divides by the distance between neighbouring frames. An empty array is
    // accepted and leaves the track empty, which playback treats as no track.
    template <class V, class F>
    void readTrack(const json& v, const std::string& ptr, std::vector<LayoutKeyFrame<V>>& out,
                   F readValue) {
        if (!v.is_array())
            fail(ptr, "expected an array of key frames");
        // Starting at -1 lets frame 0 be the first key frame under the same "greater than the
        // last" test.
        int last = -1;
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string p = child(ptr, i);
            const json& k = v[i];
            if (!k.is_object())
                fail(p, "expected a key frame object");
            LayoutKeyFrame<V> key;
            bool sawFrame = false, sawValue = false;
            for (auto it = k.begin(); it != k.end(); ++it) {
                const std::string kp = child(p, it.key());
                if (isComment(it.key()))
                    continue;
                if (it.key() == "frame") {
                    key.frame = readInt(it.value(), kp, 0, duration_);
                    sawFrame = true;
                } else if (it.key() == "value") {
                    key.value = readValue(it.value(), kp);
                    sawValue = true;
                } else if (it.key() == "ease") {
                    // Optional, unlike frame and value: without it the key frame keeps the default
                    // ease of its type.
                    key.ease = readEase(it.value(), kp);
                } else {
                    fail(kp, "unknown key");
                }
            }
            if (!sawFrame)
                fail(child(p, "frame"), "missing required key");
            if (!sawValue)
                fail(child(p, "value"), "missing required key");
            if (key.frame <= last)
                fail(child(p, "frame"), "key frames out of order");
            last = key.frame;
            out.push_back(std::move(key));
        }
    }

    LayoutEase readEase(const json& v, const std::string& ptr) const {
        std::string e = readString(v, ptr);
        if (e == "linear")
            return LayoutEase::Linear;
        if (e == "easeIn")
            return LayoutEase::EaseIn;
        if (e == "easeOut")
            return LayoutEase::EaseOut;
        if (e == "easeInOut")
            return LayoutEase::EaseInOut;
        if (e == "hold")
            return LayoutEase::Hold;
        fail(ptr, "expected linear, easeIn, easeOut, easeInOut or hold");
    }

    // Sends each track to readTrack() with the reader for its value type, so a key frame's value
    // obeys the same rules as the node's plain key; a scale may again be one number. It needs
    // node.type, which readNode() sets beforehand.
    void readFrames(const json& v, const std::string& ptr, LayoutNodeDesc& node) {
        if (!v.is_object())
            fail(ptr, "expected an object of tracks");
        if (!timeline_)
            fail(ptr, "key frames need a timeline in the file");
        LayoutTracks& tr = node.frames;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            const std::string p = child(ptr, key);
            if (isComment(key))
                continue;
            if (key == "position") {
                readTrack(it.value(), p, tr.position,
                          [this](const json& j, const std::string& q) { return readVec2(j, q); });
            } else if (key == "scale") {
                readTrack(it.value(), p, tr.scale,
                          [this](const json& j, const std::string& q) { return readScale(j, q); });
            } else if (key == "rotation") {
                readTrack(it.value(), p, tr.rotation, [this](const json& j, const std::string& q) {
                    return static_cast<float>(readNumber(j, q));
                });
            } else if (key == "opacity") {
                // Whole numbers from 0 to 255 in the file, but stored as float so that values
                // between two key frames can be fractional; playback rounds them.
                readTrack(it.value(), p, tr.opacity, [this](const json& j, const std::string& q) {
                    return static_cast<float>(readInt(j, q, 0, 255));
                });
            } else if (key == "visible") {
                readTrack(it.value(), p, tr.visible,
                          [this](const json& j, const std::string& q) { return readBool(j, q); });
            } else if (key == "file") {
                if (node.type != LayoutNodeType::Sprite)
                    fail(p, "only sprites have a file track");
                readTrack(it.value(), p, tr.file, [this](const json& j, const std::string& q) {
                    std::string s = readString(j, q);
                    if (s.empty())
                        fail(q, "expected a file name");
                    return s;
                });
            } else {
                fail(p, "unknown track");
            }
        }
    }

    std::string file_;
    // This and openFiles_ are references to objects that live for the length of a parse() call, so
    // a Reader must not outlive that call.
    const LayoutReader::FileLoader& loader_;
    std::vector<std::string>& openFiles_;
    bool timeline_ = false;
    int duration_ = 0;
};

}  // namespace

// The boundary where exceptions become a null result, a log line and an optional message. On
// success `error` is left as it was, so callers should test the returned pointer, not the string.
std::shared_ptr<const LayoutDescription> LayoutReader::parse(std::string_view text,
                                                             const std::string& fileName,
                                                             std::string* error,
                                                             const FileLoader& loader) {
    // Seeded with the outermost name, so a file that embeds itself directly is caught at the first
    // step.
    std::vector<std::string> openFiles{fileName};
    try {
        Reader reader(fileName, loader, openFiles);
        return reader.read(text);
    } catch (const ReadError& e) {
        logError("layout", e.what());
        if (error)
            *error = e.what();
    } catch (const std::exception& e) {
        // Anything the JSON library throws on odd input is still this file's error.
        std::string msg = fileName + ": /: " + e.what();
        logError("layout", msg);
        if (error)
            *error = msg;
    }
    return nullptr;
}

std::shared_ptr<const LayoutDescription> LayoutReader::readFile(const std::string& fileName,
                                                                std::string* error) {
    auto text = FileUtils::getInstance().readAll(fileName);
    if (!text) {
        std::string msg = fileName + ": cannot read the file";
        logError("layout", msg);
        if (error)
            *error = msg;
        return nullptr;
    }
    // No loader is passed, so embedded layouts are also read through FileUtils.
    return parse(*text, fileName, error);
}

}  // namespace engine
