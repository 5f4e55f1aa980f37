/*
 * Turns an asset name into an ordered list of possible paths and picks the first that is a regular
 * file. Lookup, existence checks and reading all go through that list, so they agree on which file
 * a name means. Nothing is cached: a changed root or search folder takes effect on the next call.
 */
#include "engine/core/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(std::string root) {
    root_ = std::move(root);
}

void FileUtils::addSearchPath(std::string folder) {
    searchPaths_.push_back(std::move(folder));
}

void FileUtils::setSearchPaths(std::vector<std::string> folders) {
    searchPaths_ = std::move(folders);
}

void FileUtils::reset() {
    root_.clear();
    searchPaths_.clear();
}

std::vector<std::string> FileUtils::candidates(const std::string& name) const {
    std::vector<std::string> out;
    if (name.empty())
        return out;
    fs::path p(name);
    if (p.is_absolute()) {
        out.push_back(name);
        return out;
    }
    // An empty root means the current working directory.
    const fs::path root = root_.empty() ? fs::path(".") : fs::path(root_);
    out.push_back((root / p).string());
    for (const auto& folder : searchPaths_) {
        fs::path f(folder);
        // With root "assets" and folder "sound", "a.ogg" is tried as assets/a.ogg, then
        // assets/sound/a.ogg. An absolute folder ignores the root.
        fs::path base = f.is_absolute() ? f : root / f;
        out.push_back((base / p).string());
    }
    return out;
}

std::string FileUtils::findPath(const std::string& name) const {
    std::error_code ec;
    for (const auto& c : candidates(name)) {
        // The error_code overload makes a path that cannot be examined count as not found instead
        // of throwing. Directories are passed over.
        if (fs::is_regular_file(c, ec))
            return c;
    }
    return {};
}

std::string FileUtils::fullPath(const std::string& name) const {
    std::string found = findPath(name);
    if (!found.empty())
        return found;
    std::ostringstream msg;
    msg << "cannot find \"" << name << "\"; tried:";
    for (const auto& c : candidates(name))
        msg << " " << c;
    logWarn("files", msg.str());
    return {};
}

bool FileUtils::exists(const std::string& name) const {
    return !findPath(name).empty();
}

std::optional<std::string> FileUtils::readAll(const std::string& name) const {
    std::string path = fullPath(name);
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logWarn("files", "cannot open \"" + path + "\"");
        return std::nullopt;
    }
    std::ostringstream data;
    // For an empty file this sets failbit on data, not badbit on in, so the result is an empty
    // string and not nullopt.
    data << in.rdbuf();
    if (in.bad()) {
        logWarn("files", "cannot read \"" + path + "\"");
        return std::nullopt;
    }
    return data.str();
}

}  // namespace engine
