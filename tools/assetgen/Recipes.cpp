/*
 * Expands the recipe files and the layout folder into one flat list of Recipe entries. Each JSON
 * file is parsed, its sections are mapped to a kind through kSections, and "for" ranges are
 * unrolled with substitute. outputsOf then checks the fields that name an item and lists the
 * package files it will produce. Sorting the paths keeps the list the same from run to run,
 * whatever order the file system reports.
 */
#include "tools/assetgen/Recipes.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetgen {

// Builds a changed copy recursively; object keys and values that are not text are kept as they
// are. With n = 12, "home_{n}.png" becomes "home_12.png", and the search resumes behind the
// inserted digits.
json substitute(const json& j, int n) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        const std::string key = "{n}", value = std::to_string(n);
        for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + value.size()))
            s.replace(p, key.size(), value);
        return s;
    }
    if (j.is_array()) {
        json out = json::array();
        for (const auto& e : j)
            out.push_back(substitute(e, n));
        return out;
    }
    if (j.is_object()) {
        json out = json::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            out[it.key()] = substitute(*it, n);
        return out;
    }
    return j;
}

namespace {

// An item that is not an object fails here as well, because contains() is false for it, so the
// message still carries the origin.
std::string need(const json& item, const char* key, const std::string& origin) {
    if (!item.contains(key) || !item[key].is_string())
        throw std::runtime_error(origin + ": needs the text \"" + key + "\"");
    return item[key].get<std::string>();
}

// "fonts/main.fnt" gives "fonts/main", to which outputsOf adds the extension of the glyph page.
std::string stem(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The names must match what the writers really store: the three skeleton files repeat the paths
// built in writeSkeleton, and the particle pair those in writeParticle. Change both places
// together.
std::vector<std::string> outputsOf(const std::string& kind, const json& item,
                                   const std::string& origin) {
    if (kind == "skeleton") {
        std::string dir = need(item, "dir", origin), name = need(item, "name", origin);
        return {dir + "/" + name + ".json", dir + "/texture.json", dir + "/texture.png"};
    }
    if (kind == "icon" || kind == "part") {
        need(item, "name", origin);
        return {};  // drawn into the pictures that show it
    }
    std::string file = need(item, "file", origin);
    if (kind == "particle") {
        if (!item.contains("texture") || !item["texture"].is_object())
            throw std::runtime_error(origin + ": needs a \"texture\" picture");
        return {file, need(item["texture"], "file", origin)};
    }
    if (kind == "font")
        return {file, stem(file) + ".png"};
    return {file};
}

// Section name in the file to recipe kind. A new section needs an entry here, and a branch in
// outputsOf unless its items write just the one "file".
const std::map<std::string, std::string> kSections = {
    {"pictures", "picture"},   {"particles", "particle"}, {"fonts", "font"},
    {"skeletons", "skeleton"}, {"sounds", "sound"},       {"copies", "copy"},
    {"icons", "icon"},         {"parts", "part"}};

}  // namespace

std::vector<Recipe> loadRecipes(const fs::path& assetsDir) {
    std::vector<Recipe> out;
    std::vector<fs::path> files;
    // A missing recipes folder is not an error; it simply adds no entries.
    if (fs::is_directory(assetsDir / "recipes"))
        for (const auto& e : fs::directory_iterator(assetsDir / "recipes"))
            if (e.is_regular_file() && e.path().extension() == ".json")
                files.push_back(e.path());
    // directory_iterator gives no promised order, so the paths are sorted before use.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string rel = fs::relative(f, assetsDir).generic_string();
        json doc;
        try {
            std::ifstream in(f);
            // A file that cannot be opened reads as empty input, which also ends as a parse error
            // and is reported with the file's name.
            doc = json::parse(in, nullptr, true, /*ignore_comments=*/true);
        } catch (const json::exception& e) {
            throw std::runtime_error(rel + ": " + e.what());
        }
        if (!doc.is_object())
            throw std::runtime_error(rel + ": expected an object");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            // Keys with a leading underscore are passed over before the section check, which
            // leaves room for notes in a recipe file.
            if (it.key().starts_with("_"))
                continue;
            auto kind = kSections.find(it.key());
            if (kind == kSections.end())
                throw std::runtime_error(rel + ": unknown section \"" + it.key() + "\"");
            if (!it->is_array())
                throw std::runtime_error(rel + ": " + it.key() + " must be an array");
            for (size_t i = 0; i < it->size(); ++i) {
                std::string origin = rel + ": " + it.key() + "[" + std::to_string(i) + "]";
                const json& raw = (*it)[i];
                std::vector<json> items;
                if (raw.contains("for")) {
                    const json& range = raw["for"];
                    if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() ||
                        !range[1].is_number_integer())
                        throw std::runtime_error(origin + ": \"for\" must be [first, last]");
                    // "for" is removed so that the expanded items look like handwritten ones.
                    json body = raw;
                    body.erase("for");
                    // Both ends are included: [1, 3] gives three items, and [3, 1] gives none.
                    // Each item also gets its number as the integer "n".
                    for (int n = range[0].get<int>(); n <= range[1].get<int>(); ++n) {
                        json one = substitute(body, n);
                        one["n"] = n;
                        items.push_back(std::move(one));
                    }
                } else {
                    items.push_back(raw);
                }
                for (auto& item : items) {
                    // outputsOf runs on the expanded item, so "{n}" is already resolved in the
                    // file names. Items from one range share the same origin.
                    Recipe r{kind->second, item, origin, outputsOf(kind->second, item, origin)};
                    out.push_back(std::move(r));
                }
            }
        }
    }
    fs::path layouts = assetsDir / "layouts";
    if (fs::is_directory(layouts)) {
        std::vector<fs::path> found;
        for (const auto& e : fs::recursive_directory_iterator(layouts))
            if (e.is_regular_file())
                found.push_back(e.path());
        std::sort(found.begin(), found.end());
        for (const auto& p : found) {
            std::string name = fs::relative(p, layouts).generic_string();
            json item = {{"file", name}, {"source", p.string()}};
            out.push_back({"layout", item, "layouts/" + name, {name}});
        }
    }
    return out;
}

}  // namespace assetgen
