/*
 * Turns a set of recipes into a package folder: load, check everything, then write. Two recipes
 * claiming one output, or badly defined icons and parts, end the run before the output folder is
 * touched. After that the icon and part tables go to the painter, and each selected recipe is
 * handed to the writer for its kind. An error in one recipe is collected and the others still run.
 * Markers and the removal of stale files come last, because they need the full list of what a
 * complete run without errors produced.
 */
#include "tools/assetgen/Generator.h"

#include "app/ShellAssets.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/CharacterSheet.h"
#include "tools/assetgen/LayoutCheck.h"
#include "tools/assetgen/Package.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/Writers.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetgen {

// The first entry is empty, so joining an entry and a name tries the package root before the
// folders; the others end in '/' to allow the same plain join.
const std::vector<std::string>& searchFolders() {
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> out{""};
        for (std::string_view f : lumo::assets::kSearchFolders)
            out.push_back(std::string(f) + "/");
        return out;
    }();
    return folders;
}

namespace {

// A plain substring test: "ditu" selects a recipe with the output "ui/ditu_bg.png". One matching
// output selects the whole recipe.
bool selected(const Recipe& r, const std::vector<std::string>& only) {
    if (only.empty())
        return true;
    for (const auto& o : r.outputs)
        for (const auto& f : only)
            if (o.find(f) != std::string::npos)
                return true;
    return false;
}

}  // namespace

GeneratorResult generate(const GeneratorOptions& options) {
    GeneratorResult result;
    std::vector<Recipe> recipes;
    try {
        loadCharacterSheet(options.assetsDir / "characters.json");
        recipes = loadRecipes(options.assetsDir);
    } catch (const std::exception& e) {
        result.errors.push_back(e.what());
        return result;
    }
    // Everything the recipes will write, for the layouts' references and clashes.
    std::map<std::string, std::string> declared;
    for (const auto& r : recipes)
        for (const auto& o : r.outputs) {
            // emplace keeps the first owner, so the message can name both recipes.
            auto [it, fresh] = declared.emplace(o, r.origin);
            if (!fresh)
                result.errors.push_back(r.origin + ": \"" + o + "\" is also made by " + it->second);
        }
    if (!result.errors.empty())
        return result;

    std::map<std::string, std::string> layouts;
    for (const auto& r : recipes) {
        if (r.kind != "layout")
            continue;
        std::ifstream in(r.item["source"].get<std::string>(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        layouts[r.outputs[0]] = text.str();
    }
    LayoutCheckContext ctx;
    // Looks at the declared outputs and not at the disk, so a layout may name a picture that is
    // made later in this run or left out by `only`.
    ctx.fileExists = [&](const std::string& name) {
        for (const auto& f : searchFolders())
            if (declared.count(f + name))
                return true;
        return false;
    };
    ctx.layoutText = [&](const std::string& name) -> std::optional<std::string> {
        for (const auto& f : searchFolders()) {
            auto it = layouts.find(f + name);
            if (it != layouts.end())
                return it->second;
        }
        return std::nullopt;
    };

    // Icons are drawn into whichever pictures name them, so all of them are known first.
    std::map<std::string, json> icons;
    for (const auto& r : recipes) {
        if (r.kind != "icon")
            continue;
        const std::string name = r.item["name"].get<std::string>();
        if (!icons.emplace(name, r.item).second)
            result.errors.push_back(r.origin + ": icon \"" + name + "\" is defined twice");
    }
    // Character parts likewise: one kit of named drawings that many pictures put together.
    std::map<std::string, json> parts;
    for (const auto& r : recipes) {
        if (r.kind != "part")
            continue;
        const std::string name = r.item["name"].get<std::string>();
        if (!r.item.contains("ops") || !r.item["ops"].is_array())
            result.errors.push_back(r.origin + ": part \"" + name + "\" needs \"ops\"");
        else if (!parts.emplace(name, r.item["ops"]).second)
            result.errors.push_back(r.origin + ": part \"" + name + "\" is defined twice");
    }
    if (!result.errors.empty())
        return result;
    // Must come before the first picture is written, since drawing an icon or part that is not in
    // the tables throws.
    setIcons(std::move(icons));
    setParts(std::move(parts));

    // Stale files are only ever removed from a folder this generator made.
    const bool owned = !fs::exists(options.outDir) || fs::is_empty(options.outDir) ||
                       fs::exists(options.outDir / ".assetgen");
    // `owned` has to be settled before this line: from here on the folder exists, and soon holds
    // files, whoever made it.
    fs::create_directories(options.outDir);
    Package package(options.outDir);
    for (const auto& r : recipes) {
        if (!selected(r, options.only))
            continue;
        try {
            if (r.kind == "picture")
                writePicture(r.item, package);
            else if (r.kind == "particle")
                writeParticle(r.item, package);
            else if (r.kind == "font")
                writeFont(r.item, package);
            else if (r.kind == "skeleton")
                writeSkeleton(r.item, package);
            else if (r.kind == "sound")
                writeSound(r.item, package, options.tempDir);
            else if (r.kind == "copy") {
                fs::path from = r.item.at("from").get<std::string>();
                if (from.is_relative())
                    from = options.assetsDir / from;
                package.copyFile(r.outputs[0], from);
            } else if (r.kind == "layout") {
                // The map was filled from these same recipes, so the lookup finds its entry. A
                // layout with problems is reported and not copied.
                auto it = layouts.find(r.outputs[0]);
                auto problems = checkLayout(r.outputs[0], it->second, ctx);
                result.errors.insert(result.errors.end(), problems.begin(), problems.end());
                if (problems.empty())
                    package.copyFile(r.outputs[0], r.item["source"].get<std::string>());
            }
        } catch (const std::exception& e) {
            result.errors.push_back(r.origin + ": " + e.what());
        }
    }
    result.written = static_cast<int>(package.produced().size());
    // After a partial or failed run, outputs that were merely not made this time would look stale,
    // so nothing is marked or removed.
    if (options.only.empty() && result.errors.empty()) {
        package.writePackageMarker();
        if (owned) {
            package.writeMarker();
            result.removed = package.removeStale();
        }
    }
    return result;
}

}  // namespace assetgen
