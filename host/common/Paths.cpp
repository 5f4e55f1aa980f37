/*
 * Works out the folders the program uses from the environment, the password database, the
 * user-dirs file and the disk. Each lookup is a chain that falls through to the next source when
 * one gives nothing, and an empty path means that no source had an answer. No state is kept, so
 * each call reads its sources anew, and no folder is created here.
 */
#include "host/common/Paths.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#ifndef LUMO_INSTALL_PACKAGE_DIR
#define LUMO_INSTALL_PACKAGE_DIR "/usr/local/share/lumo-salon/package"
#endif

namespace lumo::host {
namespace fs = std::filesystem;
namespace {

// An absolute path from the environment, or empty.
fs::path absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v)
        return {};
    fs::path p(v);
    return p.is_absolute() ? p : fs::path();
}

// The environment value wins, else the fallback under the home folder, else the temporary folder.
// With home /home/u and XDG_DATA_HOME unset or relative, the data folder is
// /home/u/.local/share/lumo-salon; with it set to /data, /data/lumo-salon.
fs::path xdgDir(const char* var, const char* fallback) {
    fs::path base = absoluteEnv(var);
    if (base.empty()) {
        const fs::path home = homeDir();
        if (home.empty())
            return tempDir() / kAppDirName;
        base = home / fallback;
    }
    return base / kAppDirName;
}

// The value of XDG_PICTURES_DIR in ~/.config/user-dirs.dirs: a line such as
//   XDG_PICTURES_DIR="$HOME/Pictures"
fs::path userDirsPictures(const fs::path& home) {
    fs::path config = absoluteEnv("XDG_CONFIG_HOME");
    if (config.empty())
        config = home / ".config";
    // A missing file needs no check: the stream fails to open, the loop never runs and the result
    // is empty.
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0)
            continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        // Only a leading $HOME is expanded: with home /home/u, "$HOME/Pictures" loses its first 5
        // characters and becomes /home/u/Pictures.
        if (v.rfind("$HOME", 0) == 0)
            v = home.string() + v.substr(5);
        fs::path p(v);
        // A value that is just the home folder is how user-dirs marks a folder as disabled, so it
        // is passed over and a later line may still answer.
        if (p.is_absolute() && p != home)
            return p;
    }
    return {};
}

}  // namespace

fs::path tempDir() {
    const fs::path given = absoluteEnv("TMPDIR");
    std::error_code ec;
    if (!given.empty() && fs::is_directory(given, ec))
        return given;
    return "/tmp";
}

fs::path homeDir() {
    if (const char* h = std::getenv("HOME"); h && *h)
        return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

fs::path defaultDataDir() {
    return xdgDir("XDG_DATA_HOME", ".local/share");
}
fs::path defaultCacheDir() {
    return xdgDir("XDG_CACHE_HOME", ".cache");
}

fs::path defaultPicturesDir() {
    if (fs::path p = absoluteEnv("XDG_PICTURES_DIR"); !p.empty())
        return p;
    const fs::path home = homeDir();
    if (home.empty())
        return tempDir();
    if (fs::path p = userDirsPictures(home); !p.empty())
        return p;
    return home / "Pictures";
}

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

std::vector<fs::path> assetCandidates() {
    std::vector<fs::path> out;
    if (const fs::path dir = executableDir(); !dir.empty()) {
        // For a binary in /opt/lumo/bin these are /opt/lumo/package and
        // /opt/lumo/share/lumo-salon/package.
        out.push_back((dir / ".." / "package").lexically_normal());
        out.push_back((dir / ".." / "share" / kAppDirName / "package").lexically_normal());
    }
    out.emplace_back(LUMO_INSTALL_PACKAGE_DIR);
    return out;
}

bool isAssetPackage(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / kPackageMarker, ec);
}

fs::path findAssets() {
    const std::vector<fs::path> candidates = assetCandidates();
    // Two passes, so that a marked package late in the list beats a plain folder early in it.
    for (const fs::path& p : candidates) {
        if (isAssetPackage(p))
            return p;
    }
    for (const fs::path& p : candidates) {
        std::error_code ec;
        if (fs::is_directory(p, ec))
            return p;
    }
    return {};
}

fs::path assetsFolder(const std::optional<fs::path>& given) {
    // Absolute: the engine resolves found files against the root once more, so a relative
    // root would lose every picture.
    if (given) {
        std::error_code ec;
        fs::path absolute = fs::absolute(*given, ec);
        // If no absolute path can be formed, the folder goes back as given; whether it exists is
        // not looked at here.
        return ec ? *given : absolute.lexically_normal();
    }
    fs::path found = findAssets();
    if (found.empty())
        engine::logWarn("host", "no asset package found; pass --assets DIR");
    return found;
}

}  // namespace lumo::host
