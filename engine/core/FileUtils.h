#pragma once
// Asset lookup: an asset root plus search folders. A relative name is tried in the root
// itself first, then in each search folder in order ("common", "sound", "particle" for the
// game). Absolute names are used as they are.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetRoot(std::string root);
    [[nodiscard]] const std::string& assetRoot() const { return root_; }

    // Appends a folder (relative to the root, or absolute) at the end of the search list.
    void addSearchPath(std::string folder);
    void setSearchPaths(std::vector<std::string> folders);
    [[nodiscard]] const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The full path of the first existing candidate, or an empty string. A name that no
    // path resolves is logged once with the name and every folder tried.
    [[nodiscard]] std::string fullPath(const std::string& name) const;
    // Like fullPath, but silent when nothing is found.
    [[nodiscard]] std::string findPath(const std::string& name) const;
    [[nodiscard]] bool exists(const std::string& name) const;
    // The whole file; nullopt (and one log line naming the file) when it cannot be read.
    [[nodiscard]] std::optional<std::string> readAll(const std::string& name) const;
    // Every candidate path fullPath would try, in order.
    [[nodiscard]] std::vector<std::string> candidates(const std::string& name) const;

    // Back to an empty root and no search folders.
    void reset();

private:
    FileUtils() = default;
    std::string root_;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
