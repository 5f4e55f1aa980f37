/*
 * Puts the engine into strict asset mode for the lifetime of one object, gathers the misses
 * reported meanwhile, and restores the earlier mode and hook at the end.
 */
#include "host/headless/StrictAssets.h"

#include <set>
#include <utility>

namespace lumo::host {

StrictAssets::StrictAssets() : wasStrict_(engine::strictAssets()) {
    // The hook captures this, so it must not outlive the object.
    oldHook_ = engine::setAssetMissHook([this](const engine::AssetMiss& m) { misses_.push_back(m); });
    engine::setStrictAssets(true);
}

StrictAssets::~StrictAssets() {
    engine::setStrictAssets(wasStrict_);
    engine::setAssetMissHook(std::move(oldHook_));
}

std::string StrictAssets::takeNew() {
    std::string line;
    std::set<std::pair<std::string, std::string>> said;
    for (; taken_ < misses_.size(); ++taken_) {
        const engine::AssetMiss& m = misses_[taken_];
        // The set is local, so a repeat is dropped only within one call.
        if (!said.emplace(m.file, m.node).second)
            continue;
        if (!line.empty())
            line += "; ";
        line += engine::describe(m);
    }
    return line;
}

}  // namespace lumo::host
