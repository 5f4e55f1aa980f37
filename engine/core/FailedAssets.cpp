/*
 * Keeps the latest failure reason per path, which recall looks up and reports again.
 */
#include "engine/core/FailedAssets.h"

#include "engine/core/RequiredAsset.h"

namespace engine {

bool FailedAssets::recall(const std::string& path, std::string_view file) const {
    if (path.empty())
        return false;
    const auto it = failed_.find(path);
    if (it == failed_.end())
        return false;
    reportMissingAsset(file, {}, it->second);
    return true;
}

void FailedAssets::remember(const std::string& path, std::string why) {
    // Without this check, all names that resolved to nothing would share one entry.
    if (!path.empty())
        failed_[path] = std::move(why);
}

}  // namespace engine
