#pragma once
// Checks an app package against the screens' asset tables (app/AssetTable.h): every file a
// screen names exists (through the game's search folders), every file those files refer to
// exists (particle textures, atlas pictures, font pages, pictures inside layouts), every
// layout holds the nodes its screen looks up, and the package holds nothing no screen needs.
// Layouts, particle descriptions and bitmap fonts are read by the engine's own readers, so the
// check sees them as the game does.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/AssetTable.h"

namespace assetverify {

struct Report {
    std::vector<std::string> missing;  // one line each: "<layout>: <node path>: ..." or a file
    std::vector<std::string> extra;
    [[nodiscard]] bool ok() const { return missing.empty() && extra.empty(); }
};

struct VerifyOptions {
    bool reportExtraFiles = true;  // files of the package that no table reaches
};

Report verifyPackage(const std::filesystem::path& root,
                     std::span<const lumo::assets::ScreenNeeds* const> screens,
                     const VerifyOptions& options = {});

// "sanhua{1..3}.plist" -> sanhua1.plist, sanhua2.plist, sanhua3.plist; other names unchanged.
std::vector<std::string> expandRange(std::string_view name);

}  // namespace assetverify
