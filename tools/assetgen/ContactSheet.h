#pragma once
// A contact sheet: every picture under a folder laid out on one PNG, each over a checker
// board (so transparency shows) with its name below, for looking at the pack at a glance.
#include <filesystem>

namespace assetgen {

// Returns the number of pictures placed; throws when the folder holds none or on write errors.
int writeContactSheet(const std::filesystem::path& folder, const std::filesystem::path& out,
                      int columns = 8, int cell = 180, bool recursive = true);

// One sheet per top-level folder of a package ("<out>/ditu.png", ...) and one of the pictures
// at its root ("<out>/root.png"). Returns the number of sheets.
int writeContactSheets(const std::filesystem::path& package, const std::filesystem::path& outDir);

}  // namespace assetgen
