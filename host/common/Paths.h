#pragma once
// Where the desktop game keeps its files, following the XDG base-directory rules: progress
// in $XDG_DATA_HOME/lumo-salon (~/.local/share/lumo-salon), the screenshot being shared in
// $XDG_CACHE_HOME/lumo-salon (~/.cache/lumo-salon), saved pictures in $XDG_PICTURES_DIR
// (~/Pictures). Relative XDG values are ignored, as the rules say.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumo::host {

inline constexpr const char* kAppDirName = "lumo-salon";

// The folder for temporary files: $TMPDIR when it is an absolute path to a folder, else
// /tmp (a missing, relative or non-folder $TMPDIR is passed over, never an error).
std::filesystem::path tempDir();

// The user's home folder ($HOME, else the password database); empty when unknown.
std::filesystem::path homeDir();
std::filesystem::path defaultDataDir();
std::filesystem::path defaultCacheDir();
// $XDG_PICTURES_DIR, then the XDG user-dirs file, then ~/Pictures.
std::filesystem::path defaultPicturesDir();

// The folder holding the running executable; empty when it cannot be found.
std::filesystem::path executableDir();

// The file the asset generator writes at the root of a whole package.
inline constexpr const char* kPackageMarker = ".lumo-package";
// Whether `folder` holds an asset package (its marker file).
bool isAssetPackage(const std::filesystem::path& folder);

// Where the asset package is looked for when --assets is not given, in order: the build
// tree's generated package next to the binary (<exe>/../package), then the installed one.
std::vector<std::filesystem::path> assetCandidates();
// The first candidate that holds a package, else the first that is a folder; empty when
// none is.
std::filesystem::path findAssets();
// The folder given with --assets, else findAssets(); logs a hint when nothing is found.
std::filesystem::path assetsFolder(const std::optional<std::filesystem::path>& given);

}  // namespace lumo::host
