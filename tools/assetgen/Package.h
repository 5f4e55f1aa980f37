#pragma once
// The app package being written: a folder of assets named as the game names them. Every
// writer goes through here so the generator knows what it produced and can drop stale files.
#include <cairo.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace assetgen {

class Package {
public:
    explicit Package(std::filesystem::path root) : root_(std::move(root)) {}

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    // Package names are relative, '/'-separated and stay inside the package; throws otherwise.
    [[nodiscard]] std::filesystem::path pathOf(const std::string& name) const;

    void writeBytes(const std::string& name, std::string_view bytes);
    void writePng(const std::string& name, cairo_surface_t* surface);
    void copyFile(const std::string& name, const std::filesystem::path& from);
    [[nodiscard]] const std::set<std::string>& produced() const { return produced_; }

    // Removes files under the root that this run did not produce. Only done in a folder the
    // generator made (it holds the ".assetgen" marker), never in an arbitrary folder.
    int removeStale() const;
    void writeMarker() const;
    [[nodiscard]] static bool isMarker(const std::string& name) {
        return name == ".assetgen" || name == kPackageMarker;
    }
    // The file by which the game recognises a folder as a whole asset package; written
    // after a complete run without errors.
    static constexpr const char* kPackageMarker = ".lumo-package";
    void writePackageMarker() const;

private:
    void note(const std::string& name);
    std::filesystem::path root_;
    std::set<std::string> produced_;
};

}  // namespace assetgen
