/*
 * Walks the parsed JSON depth first and registers every string starting with '#' under its dotted
 * key path, in the table that parseColor searches for "@path". Loading replaces the whole table,
 * so it has to finish before a recipe colour starting with '@' is parsed.
 */
#include "tools/assetgen/CharacterSheet.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "tools/assetgen/Color.h"

namespace assetgen {

namespace {

// Strings that start with '#' are colours; everything else (styles, notes, asset lists) is
// there for people and is skipped.
void defineFrom(const nlohmann::json& j, const std::string& path, const std::string& file) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Skipping here drops the whole subtree under such a key, colours included.
            if (it.key().starts_with("_"))
                continue;
            defineFrom(*it, path.empty() ? it.key() : path + "." + it.key(), file);
        }
        return;
    }
    if (!j.is_string())
        return;
    const std::string text = j.get<std::string>();
    if (!text.starts_with("#"))
        return;
    try {
        defineNamedColour(path, parseColor(text));
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": " + path + ": " + e.what());
    }
}

}  // namespace

void loadCharacterSheet(const std::filesystem::path& file) {
    // Cleared before the existence check, so a missing file also removes the colours of an earlier
    // load.
    clearNamedColours();
    if (!std::filesystem::exists(file))
        return;
    nlohmann::json doc;
    try {
        std::ifstream in(file);
        doc = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.filename().string() + ": " + e.what());
    }
    if (!doc.is_object())
        throw std::runtime_error(file.filename().string() + ": expected an object");
    defineFrom(doc, "", file.filename().string());
}

}  // namespace assetgen
