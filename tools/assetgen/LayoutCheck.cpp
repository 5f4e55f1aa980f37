#include "tools/assetgen/LayoutCheck.h"

#include <set>

namespace assetgen {

using nlohmann::json;
namespace {

const std::set<std::string> kTypes = {"node",       "sprite",   "label", "bmlabel",
                                      "loadingbar", "particle", "layout"};
const std::set<std::string> kNodeKeys = {
    "type",     "name",     "tag",     "position", "anchor", "size",           "scale",
    "rotation", "opacity",  "visible", "color",    "z",      "cascadeOpacity", "file",
    "text",     "fontSize", "align",   "percent",  "frames", "children"};
const std::set<std::string> kTracks = {"position", "scale",   "rotation",
                                       "opacity",  "visible", "file"};
const std::set<std::string> kEases = {"linear", "easeIn", "easeOut", "easeInOut", "hold"};

class Checker {
public:
    Checker(const std::string& name, const LayoutCheckContext& ctx, std::vector<std::string>& out,
            std::vector<std::string> embedding)
        : name_(name), ctx_(ctx), out_(out), embedding_(std::move(embedding)) {}

    void file(const json& doc) {
        if (!doc.is_object())
            return error("", "expected an object");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& k = it.key();
            if (k.starts_with("_"))
                continue;
            if (k != "format" && k != "version" && k != "design" && k != "root" && k != "timeline")
                error("/" + k, "unknown key");
        }
        if (!doc.contains("format") || doc["format"] != "lumo-layout")
            error("/format", "expected \"lumo-layout\"");
        if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != 1)
            error("/version", "expected 1");
        if (doc.contains("design"))
            numbers(doc["design"], 2, "/design");
        duration_ = -1;
        if (doc.contains("timeline")) {
            const json& t = doc["timeline"];
            if (!t.is_object() || !t.contains("duration") || !t["duration"].is_number() ||
                t["duration"].get<double>() < 0)
                error("/timeline/duration", "expected a number of frames of at least 0");
            else
                duration_ = t["duration"].get<double>();
            if (t.is_object())
                for (auto it = t.begin(); it != t.end(); ++it)
                    if (it.key() != "duration" && !it.key().starts_with("_"))
                        error("/timeline/" + it.key(), "unknown key");
        }
        if (!doc.contains("root"))
            return error("/root", "missing");
        node(doc["root"], "/root");
    }

private:
    void error(const std::string& where, const std::string& what) {
        out_.push_back(name_ + ": " + (where.empty() ? "/" : where) + ": " + what);
    }

    bool numbers(const json& v, size_t n, const std::string& where) {
        bool ok = v.is_array() && v.size() == n;
        if (ok)
            for (const auto& e : v)
                ok = ok && e.is_number();
        if (!ok)
            error(where, "expected an array of " + std::to_string(n) + " numbers");
        return ok;
    }

    void scaleValue(const json& v, const std::string& where) {
        if (v.is_number())
            return;
        numbers(v, 2, where);
    }

    void node(const json& n, const std::string& at) {
        if (!n.is_object())
            return error(at, "expected an object");
        for (auto it = n.begin(); it != n.end(); ++it)
            if (!it.key().starts_with("_") && !kNodeKeys.count(it.key()))
                error(at + "/" + it.key(), "unknown key");
        if (!n.contains("type") || !n["type"].is_string() ||
            !kTypes.count(n["type"].get<std::string>()))
            return error(at + "/type",
                         "expected one of node, sprite, label, bmlabel, loadingbar, "
                         "particle, layout");
        const std::string type = n["type"];
        auto str = [&](const char* k) {
            if (n.contains(k) && !n[k].is_string())
                error(at + "/" + k, "expected a string");
        };
        auto integer = [&](const char* k, long lo, long hi) {
            if (!n.contains(k))
                return;
            if (!n[k].is_number_integer() || n[k].get<long>() < lo || n[k].get<long>() > hi)
                error(at + "/" + k,
                      "expected an integer " + std::to_string(lo) + ".." + std::to_string(hi));
        };
        auto number = [&](const char* k) {
            if (n.contains(k) && !n[k].is_number())
                error(at + "/" + k, "expected a number");
        };
        auto boolean = [&](const char* k) {
            if (n.contains(k) && !n[k].is_boolean())
                error(at + "/" + k, "expected true or false");
        };
        str("name");
        str("text");
        str("file");
        integer("tag", -2147483647L - 1, 2147483647L);
        integer("z", -2147483647L - 1, 2147483647L);
        integer("opacity", 0, 255);
        for (const char* k : {"position", "anchor", "size"})
            if (n.contains(k))
                numbers(n[k], 2, at + "/" + k);
        if (n.contains("scale"))
            scaleValue(n["scale"], at + "/scale");
        number("rotation");
        number("fontSize");
        number("percent");
        boolean("visible");
        boolean("cascadeOpacity");
        if (n.contains("color")) {
            const json& c = n["color"];
            bool ok = c.is_array() && c.size() == 3;
            if (ok)
                for (const auto& e : c)
                    ok = ok && e.is_number_integer() && e.get<int>() >= 0 && e.get<int>() <= 255;
            if (!ok)
                error(at + "/color", "expected [r, g, b] integers 0..255");
        }
        if (n.contains("align") &&
            !(n["align"] == "left" || n["align"] == "center" || n["align"] == "right"))
            error(at + "/align", "expected left, center or right");
        bool needsFile = type != "node" && type != "label";
        if (needsFile && !n.contains("file"))
            error(at + "/file", "missing");
        if (n.contains("file") && n["file"].is_string())
            fileRef(type, n["file"], at + "/file");
        if (n.contains("frames"))
            frames(n["frames"], at + "/frames", type);
        if (n.contains("children")) {
            if (!n["children"].is_array())
                return error(at + "/children", "expected an array");
            for (size_t i = 0; i < n["children"].size(); ++i)
                node(n["children"][i], at + "/children/" + std::to_string(i));
        }
    }

    void fileRef(const std::string& type, const std::string& file, const std::string& at) {
        if (file.empty())
            return error(at, "empty file name");
        if (file.find("..") != std::string::npos || file.front() == '/')
            return error(at, "\"" + file + "\" leaves the package");
        if (ctx_.fileExists && !ctx_.fileExists(file))
            return error(at, "\"" + file + "\" is not in the package");
        if (type != "layout" || !ctx_.findLayout)
            return;
        for (const auto& e : embedding_)
            if (e == file)
                return error(at, "\"" + file + "\" embeds itself");
        if (const json* inner = ctx_.findLayout(file)) {
            auto chain = embedding_;
            chain.push_back(file);
            std::vector<std::string> innerErrors;
            Checker(file, ctx_, innerErrors, chain).file(*inner);
            for (auto& e : innerErrors)
                if (e.find("embeds itself") != std::string::npos)
                    out_.push_back(name_ + ": " + e);
        } else {
            error(at, "\"" + file + "\" is not a layout");
        }
    }

    void frames(const json& f, const std::string& at, const std::string& type) {
        if (!f.is_object())
            return error(at, "expected an object");
        for (auto it = f.begin(); it != f.end(); ++it) {
            const std::string track = it.key();
            const std::string where = at + "/" + track;
            if (!kTracks.count(track)) {
                error(where, "unknown track");
                continue;
            }
            if (track == "file" && type != "sprite")
                error(where, "only sprites change pictures");
            if (!it->is_array() || it->empty()) {
                error(where, "expected an array of key frames");
                continue;
            }
            double last = -1;
            for (size_t i = 0; i < it->size(); ++i) {
                const json& k = (*it)[i];
                const std::string kw = where + "/" + std::to_string(i);
                if (!k.is_object() || !k.contains("frame") || !k["frame"].is_number() ||
                    !k.contains("value")) {
                    error(kw, "expected {\"frame\": n, \"value\": v}");
                    continue;
                }
                for (auto kk = k.begin(); kk != k.end(); ++kk)
                    if (kk.key() != "frame" && kk.key() != "value" && kk.key() != "ease" &&
                        !kk.key().starts_with("_"))
                        error(kw + "/" + kk.key(), "unknown key");
                double frame = k["frame"].get<double>();
                if (frame <= last)
                    error(kw + "/frame", "key frames out of order");
                if (duration_ < 0)
                    error(kw + "/frame", "key frames need a timeline");
                else if (frame < 0 || frame > duration_)
                    error(kw + "/frame",
                          "outside 0.." + std::to_string(static_cast<int>(duration_)));
                last = frame;
                if (k.contains("ease") &&
                    !(k["ease"].is_string() && kEases.count(k["ease"].get<std::string>())))
                    error(kw + "/ease", "expected linear, easeIn, easeOut, easeInOut or hold");
                const json& v = k["value"];
                if (track == "position")
                    numbers(v, 2, kw + "/value");
                else if (track == "scale")
                    scaleValue(v, kw + "/value");
                else if (track == "rotation" && !v.is_number())
                    error(kw + "/value", "expected a number");
                else if (track == "opacity" &&
                         !(v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 255))
                    error(kw + "/value", "expected 0..255");
                else if (track == "visible" && !v.is_boolean())
                    error(kw + "/value", "expected true or false");
                else if (track == "file") {
                    if (!v.is_string())
                        error(kw + "/value", "expected a picture name");
                    else
                        fileRef("sprite", v.get<std::string>(), kw + "/value");
                }
            }
        }
    }

    const std::string& name_;
    const LayoutCheckContext& ctx_;
    std::vector<std::string>& out_;
    std::vector<std::string> embedding_;
    double duration_ = -1;
};

}  // namespace

std::vector<std::string> checkLayout(const std::string& name, const json& doc,
                                     const LayoutCheckContext& context) {
    std::vector<std::string> out;
    Checker(name, context, out, {name}).file(doc);
    return out;
}

}  // namespace assetgen
