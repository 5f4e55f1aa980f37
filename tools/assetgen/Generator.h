#pragma once
// Writes the whole app package from the recipes: every picture, font, particle, skeleton and
// sound, and the checked layouts. Stale files of an earlier run are removed.
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct GeneratorOptions {
    std::filesystem::path assetsDir;  // holds recipes/ and layouts/
    std::filesystem::path outDir;     // the package root
    std::filesystem::path tempDir = std::filesystem::temp_directory_path() / "assetgen";
    // When not empty, only recipes with an output name containing one of these are made
    // (a sample for tests); stale files are then left alone.
    std::vector<std::string> only;
};

struct GeneratorResult {
    int written = 0;
    int removed = 0;
    std::vector<std::string> errors;  // one line each, naming the recipe or file
};

GeneratorResult generate(const GeneratorOptions& options);

// The game's search order for names given without folder: the package root, then these.
const std::vector<std::string>& searchFolders();

}  // namespace assetgen
