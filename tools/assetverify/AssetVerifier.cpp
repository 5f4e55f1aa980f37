/*
 * Checks a package folder against tables of what each screen needs and collects the findings in a
 * Report. verifyPackage() expands the file names of every screen and hands them to a Verifier,
 * which finds each file, marks it as reached and follows the names inside it to further files.
 * Layouts are parsed once and kept, since the same document serves both for following files and
 * for looking up nodes by path. The list of extra files is whatever was never marked, so it can be
 * made only after all screens have been walked.
 */
#include "tools/assetverify/AssetVerifier.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "app/ShellAssets.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/render/BMFont.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetverify {

// Turns "pic{3..5}.png" into pic3.png, pic4.png and pic5.png. A name without a well-formed range
// comes back unchanged as the only entry. Numbers are written without padding, so {01..03} gives
// 1, 2 and 3.
std::vector<std::string> expandRange(std::string_view name) {
    auto open = name.find('{'), dots = name.find(".."), close = name.find('}');
    if (open == std::string_view::npos || dots == std::string_view::npos ||
        close == std::string_view::npos || !(open < dots && dots < close))
        return {std::string(name)};
    // The token keeps its braces, such as "{3..5}", so the replacement below removes them too.
    const std::string token(name.substr(open, close - open + 1));
    int first = 0, last = -1;
    try {
        first = std::stoi(std::string(name.substr(open + 1, dots - open - 1)));
        last = std::stoi(std::string(name.substr(dots + 2, close - dots - 2)));
    } catch (const std::exception&) {
        // Bounds that are not numbers leave the name as it is; need() then reports it, because it
        // still contains "..".
        return {std::string(name)};
    }
    std::vector<std::string> out;
    // A range whose first number is above its last gives an empty list, so nothing is checked for
    // it.
    for (int n = first; n <= last; ++n) {
        // Every copy of the range takes the same number: "a{1..2}/a{1..2}.json" -> a1/a1.json.
        std::string s(name);
        const std::string v = std::to_string(n);
        // The search resumes after the inserted number, and goes on until no copy of the token is
        // left.
        for (size_t p = s.find(token); p != std::string::npos; p = s.find(token, p + v.size()))
            s.replace(p, token.size(), v);
        out.push_back(s);
    }
    return out;
}

namespace {

// A file that cannot be opened reads as empty text with no error here; the parser that receives it
// has to object.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Members of package JSON as the verifier reads them: a value of the wrong kind reads as
// absent, so a damaged file gives findings instead of stopping the whole check.
std::string textOf(const json& obj, const char* key, const std::string& def = "") {
    if (!obj.is_object())
        return def;
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : def;
}

// Returns a reference into `obj`, or to one shared empty array, so callers can loop without a
// check. `obj` must outlive the loop.
const json& listOf(const json& obj, const char* key) {
    static const json kNone = json::array();
    if (!obj.is_object())
        return kNone;
    auto it = obj.find(key);
    return it != obj.end() && it->is_array() ? *it : kNone;
}

// Keeps the trailing slash: "fonts/a.fnt" gives "fonts/", and a file at the root gives an empty
// string. Either can be put straight in front of a file name.
std::string dirOf(const std::string& name) {
    auto s = name.rfind('/');
    return s == std::string::npos ? std::string() : name.substr(0, s + 1);
}

// Holds the state of one check. The Report belongs to the caller and must outlive this object.
class Verifier {
public:
    Verifier(fs::path root, Report& report) : root_(std::move(root)), report_(report) {}

    // The package name a game name resolves to, or nothing.
    std::optional<std::string> resolve(const std::string& name) const {
        // The name as given, from the package root, wins over the search folders; after that the
        // first folder holding the file wins. The result is the name used as key in reached_ and
        // layouts_.
        if (fs::is_regular_file(root_ / name))
            return name;
        for (std::string_view f : lumo::assets::kSearchFolders) {
            std::string candidate = std::string(f) + "/" + name;
            if (fs::is_regular_file(root_ / candidate))
                return candidate;
        }
        return std::nullopt;
    }

    // Marks a file (and what it refers to) as needed; reports it when missing.
    void need(const std::string& name, const std::string& who) {
        // Joining an absolute path to root_ would discard root_ and test a file elsewhere on the
        // disk, and ".." could climb out of it, so both are refused before the lookup.
        if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
            report_.missing.push_back(who + ": " + name + ": names a file outside the package");
            return;
        }
        auto found = resolve(name);
        if (!found) {
            report_.missing.push_back(who + ": " + name + ": missing file");
            return;
        }
        // Marked before it is followed, so files that name each other, such as two layouts, cannot
        // recurse for ever. The resolved name is the key, so two ways of naming one file count
        // once. Missing files are not remembered: each user of one gets its own finding.
        if (!reached_.insert(*found).second)
            return;
        follow(*found);
    }

    // Package files that nothing reached.
    void reportExtra() {
        std::vector<std::string> unreached;
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            if (!e.is_regular_file())
                continue;
            // Written with forward slashes and relative to the root, to compare equal with the
            // names in reached_.
            std::string rel = fs::relative(e.path(), root_).generic_string();
            // Skips hidden files and everything inside hidden folders, at the top level or deeper.
            if (rel.starts_with(".") || rel.find("/.") != std::string::npos)
                continue;
            if (!reached_.count(rel))
                unreached.push_back(rel);
        }
        std::sort(unreached.begin(), unreached.end());  // the folder walk has no fixed order
        for (const auto& rel : unreached)
            report_.extra.push_back(rel + ": extra file, named by no screen");
    }

    // A layout of the package as the engine reads it (embedded layouts resolved through the
    // search folders); null, reported once, when the engine would refuse it.
    const engine::LayoutDescription* layout(const std::string& packageName) {
        auto it = layouts_.find(packageName);
        if (it != layouts_.end())
            return it->second.get();
        // Lets the parser fetch embedded layouts under the same name rules as need(), but it
        // neither reports nor marks anything. Marking happens when followLayoutNode() passes the
        // same names to need().
        auto loader = [this](const std::string& name) -> std::optional<std::string> {
            if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos)
                return std::nullopt;
            auto found = resolve(name);
            if (!found)
                return std::nullopt;
            return readAll(root_ / *found);
        };
        std::string error;
        std::shared_ptr<const engine::LayoutDescription> doc;
        {
            // The inner block limits the quiet log to the parse; the reason for a failure comes
            // back through `error` and goes into the report.
            engine::QuietLog quiet;
            doc = engine::LayoutReader::parse(readAll(root_ / packageName), packageName, &error,
                                              loader);
        }
        if (!doc)
            report_.missing.push_back(packageName + ": not a readable layout: " + error);
        // A failed parse is stored as null as well, so later calls return early and do not report
        // it again.
        auto& slot = layouts_[packageName];
        slot = std::move(doc);
        return slot.get();
    }

    // Walks the path down from `root` one level at a time, and each level must match exactly one
    // node. It stops at the first level that fails, so one need gives at most one finding.
    void checkNode(const std::string& file, const engine::LayoutNodeDesc& root,
                   const lumo::assets::NodeNeed& need, const std::string& who) {
        std::vector<std::string> parts;
        std::string path(need.path);
        // Splits at slashes: "a/b" gives "a" and "b". Setting `e` to the size for the last part
        // makes the next `s` pass the end, which stops the loop.
        for (size_t s = 0, e; s <= path.size(); s = e + 1) {
            e = path.find('/', s);
            if (e == std::string::npos)
                e = path.size();
            parts.push_back(path.substr(s, e - s));
        }
        std::string shown =
            "/" + path + (need.tag >= 0 ? "[tag " + std::to_string(need.tag) + "]" : "");
        const engine::LayoutNodeDesc* at = &root;
        for (size_t i = 0; i < parts.size(); ++i) {
            bool last = i + 1 == parts.size();
            std::vector<const engine::LayoutNodeDesc*> matches;
            // The children as the engine builds them: an embedded layout's root children
            // stand in the embedding node.
            for (const auto& ref : engine::layoutChildrenInDrawOrder(*at)) {
                const engine::LayoutNodeDesc* c = ref.desc;
                bool nameOk = parts[i] == "*" || c->name == parts[i];
                bool tagOk = !last || need.tag < 0 || c->tag == need.tag;
                if (nameOk && tagOk)
                    matches.push_back(c);
            }
            if (matches.empty()) {
                report_.missing.push_back(file + ": " + shown + ": missing node (" + who + ")");
                return;
            }
            // Several matches mean a lookup by this path is ambiguous. This goes into `extra` even
            // when the option for extra files is off.
            if (matches.size() > 1) {
                report_.extra.push_back(file + ": " + shown + ": " +
                                        std::to_string(matches.size()) + " nodes match where " +
                                        who + " looks up one");
                return;
            }
            at = matches[0];
        }
        // Types are compared by the engine's own names for them; an empty type in the need accepts
        // any node.
        const std::string type = engine::layoutNodeTypeName(at->type);
        if (!need.type.empty() && type != need.type)
            report_.missing.push_back(file + ": " + shown + ": is a " + type + ", " + who +
                                      " needs a " + std::string(need.type));
    }

    void checkLayout(const lumo::assets::LayoutNeed& l, const std::string& who) {
        std::string file(l.file);
        need(file, who);
        // need() has already reported a file that does not resolve, and layout() reports one that
        // does not parse, so both returns stay silent to avoid a second finding.
        auto name = resolve(file);
        if (!name)
            return;
        const engine::LayoutDescription* doc = layout(*name);
        if (!doc)
            return;
        // A missing timeline does not stop the check; the nodes are still looked up.
        if (l.timeline && !doc->hasTimeline)
            report_.missing.push_back(file + ": missing timeline (" + who + " plays it)");
        for (const auto& n : l.nodes)
            checkNode(file, doc->root, n, who);
    }

private:
    // The files a layout's own nodes name; an embedded layout's are followed with that file.
    void followLayoutNode(const std::string& file, const engine::LayoutNodeDesc& node) {
        if (!node.file.empty())
            need(node.file, file);
        for (const auto& k : node.frames.file)
            need(k.value, file);
        for (const auto& c : node.children)
            followLayoutNode(file, c);
    }

    // What a file refers to, relative to its own folder (particles, atlases, fonts) or through
    // the search folders (layouts).
    void follow(const std::string& name) {
        // The file's ending picks the reader. Kinds without a branch, such as pictures, name no
        // further files and end the walk.
        const std::string dir = dirOf(name);
        if (name.ends_with(".csb")) {
            if (const engine::LayoutDescription* doc = layout(name))
                followLayoutNode(name, doc->root);
        } else if (name.ends_with(".plist")) {
            // Read as the engine reads it; a picture embedded in the file needs no other.
            std::string error;
            std::optional<engine::ParticleDescription> particle;
            {
                engine::QuietLog quiet;
                particle = engine::ParticleReader::parse(readAll(root_ / name), name, &error);
            }
            // A texture name counts only when no picture is embedded, and an empty name asks for
            // nothing.
            if (!particle)
                report_.missing.push_back(name + ": not a readable particle description: " +
                                          error);
            else if (particle->embeddedTexture.empty() && !particle->textureFileName.empty())
                needRelative(dir + particle->textureFileName, name);
        } else if (name.ends_with(".fnt")) {
            // Read as the engine reads it: every page picture sits beside the font.
            std::string error;
            auto font = engine::parseBMFont(readAll(root_ / name), error);
            if (!font)
                report_.missing.push_back(name + ": not a readable bitmap font: " + error);
            else
                for (const auto& page : font->pageFiles)
                    needRelative(dir + page, name);
        } else if (name.ends_with("texture.json")) {
            // The branch for this ending has to stay ahead of the plain ".json" one, or atlases
            // would be checked as skeletons.
            try {
                json atlas = json::parse(readAll(root_ / name));
                // Without "imagePath" the picture is taken to be texture.png in the same folder. A
                // value of the wrong type throws a json exception too, so it is reported as an
                // unreadable atlas.
                needRelative(dir + atlas.value("imagePath", "texture.png"), name);
            } catch (const json::exception&) {
                report_.missing.push_back(name + ": not a readable atlas");
            }
        } else if (name.ends_with(".json")) {
            checkSkeleton(name);
        }
    }

    void needRelative(const std::string& name, const std::string& who) {
        // The name already includes the folder of the file that refers to it. A reference starting
        // with a slash shows up as a double one: "fx/" and "/a.png" join to "fx//a.png".
        if (name.find("..") != std::string::npos || name.find("//") != std::string::npos) {
            report_.missing.push_back(who + ": " + name + ": names a file outside the package");
            return;
        }
        // Looks only at this exact place and never in the search folders, unlike need().
        if (!fs::is_regular_file(root_ / name)) {
            report_.missing.push_back(who + ": " + name + ": missing file");
            return;
        }
        if (reached_.insert(name).second)
            follow(name);
    }

    // Every picture a skeleton shows must be in the atlas beside it.
    void checkSkeleton(const std::string& name) {
        const std::string atlasName = dirOf(name) + "texture.json";
        // Both documents are read as loose JSON through listOf() and textOf(), so a part of the
        // wrong kind is passed over.
        json ske, atlas;
        try {
            ske = json::parse(readAll(root_ / name));
        } catch (const json::exception&) {
            report_.missing.push_back(name + ": not a readable skeleton");
            return;
        }
        if (!fs::is_regular_file(root_ / atlasName))
            return;  // reported with its own table entry
        try {
            atlas = json::parse(readAll(root_ / atlasName));
        } catch (const json::exception&) {
            // Silent here because follow() reports an unreadable atlas when the atlas itself is
            // reached.
            return;
        }
        // Collected once as a set, since every display of every slot is looked up in it.
        std::set<std::string> pictures;
        for (const auto& s : listOf(atlas, "SubTexture"))
            pictures.insert(textOf(s, "name"));
        // Armature, skin, slot, display: a display without a type counts as an image, and other
        // types are skipped because they show no atlas picture of their own. Each display that
        // fails gives its own finding, even for the same picture.
        for (const auto& arm : listOf(ske, "armature"))
            for (const auto& skin : listOf(arm, "skin"))
                for (const auto& slot : listOf(skin, "slot"))
                    for (const auto& d : listOf(slot, "display"))
                        if (d.is_object() && textOf(d, "type", "image") == "image" &&
                            !pictures.count(textOf(d, "name")))
                            report_.missing.push_back(name + ": slot " + textOf(slot, "name", "?") +
                                                      ": picture " + textOf(d, "name") +
                                                      " missing from " + atlasName);
    }

    fs::path root_;
    Report& report_;
    // Package names, relative to the root, of files that exist and were asked for. Both need() and
    // needRelative() add to it.
    std::set<std::string> reached_;
    // Keyed by package name; a null entry is a layout that was tried and could not be read.
    std::map<std::string, std::shared_ptr<const engine::LayoutDescription>> layouts_;
};

}  // namespace

// The pointers in `screens` must not be null. Findings come in the order of the tables, with
// unreached files sorted at the end.
Report verifyPackage(const fs::path& root,
                     std::span<const lumo::assets::ScreenNeeds* const> screens,
                     const VerifyOptions& options) {
    Report report;
    // Without the folder every single need would be missing, so one finding stands for them all.
    if (!fs::is_directory(root)) {
        report.missing.push_back(root.string() + ": no package folder");
        return report;
    }
    Verifier v(root, report);
    for (const auto* s : screens) {
        std::string who(s->screen);
        // Plain files go first, then layouts. A layout listed in both is followed only once,
        // thanks to reached_.
        for (auto f : s->files)
            for (const auto& name : expandRange(f))
                v.need(name, who);
        for (const auto& l : s->layouts)
            v.checkLayout(l, who);
    }
    // Must stay behind the loop: files needed by screens not yet walked would otherwise count as
    // extra.
    if (options.reportExtraFiles)
        v.reportExtra();
    return report;
}

}  // namespace assetverify
