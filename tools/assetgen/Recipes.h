#pragma once
// Recipes: what the generator makes. assets/recipes/*.json hold arrays of items per kind
// ("pictures", "particles", "fonts", "skeletons", "sounds", "copies", and "icons", the shapes
// that pictures draw by name and that make no file of their own); assets/layouts/ holds
// the layout files, mirrored into the package under the same names.
//
// An item with "for": [first, last] stands for one item per number n in that range, with
// "{n}" replaced by n in every text of the item (file names, captions, "pal:{n}" colours).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

struct Recipe {
    std::string kind;                  // picture, particle, font, skeleton, sound, copy, layout, icon
    nlohmann::json item;               // the expanded recipe item
    std::string origin;                // "recipes/home.json: pictures[3]" for messages
    std::vector<std::string> outputs;  // package names this recipe writes
};

// Throws std::runtime_error naming the file and item on a malformed recipe.
std::vector<Recipe> loadRecipes(const std::filesystem::path& assetsDir);

// Replaces "{n}" in every string of `j`.
nlohmann::json substitute(const nlohmann::json& j, int n);

}  // namespace assetgen
