#pragma once
// A private folder for one headless run's screenshot and "saved" pictures, so that headless
// runs never write into the player's own folders: "lumo-salon-XXXXXX" in the temporary
// directory, removed when the run ends. It holds an "owner" file with the process id and
// its start time; a run that was killed leaves its folder behind, and the next run removes
// every such folder whose owner is gone.

#include <filesystem>

namespace lumo::host {

class RunFolder {
public:
    // Removes stale folders in `parent`, then makes this run's folder there.
    explicit RunFolder(const std::filesystem::path& parent);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Empty when the folder could not be made.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Removes the run folders in `parent` whose owner process has ended (or, for a folder
// without an owner file, that were last changed more than a day ago). Only folders of this
// user, never through a symbolic link. Returns how many were removed.
int removeStaleRunFolders(const std::filesystem::path& parent);

}  // namespace lumo::host
