#pragma once
// Headless runs (scripts, the demo, the monkey) check the package as they go: while one of
// these is alive the engine runs in strict asset mode, and every picture, layout, particle
// file, skeleton or layout node that cannot be read is collected here, so the run fails
// with the file's name. The window keeps the forgiving path: one log line per bad file.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/RequiredAsset.h"

namespace lumo::host {

class StrictAssets {
public:
    StrictAssets();
    ~StrictAssets();
    StrictAssets(const StrictAssets&) = delete;
    StrictAssets& operator=(const StrictAssets&) = delete;

    // Every miss since the start, in order.
    [[nodiscard]] const std::vector<engine::AssetMiss>& misses() const { return misses_; }
    // The misses not yet taken, as one line ("a.png: missing; b.csb: node \"x\" missing"),
    // each file and node once; empty when there are none.
    std::string takeNew();

private:
    std::vector<engine::AssetMiss> misses_;
    size_t taken_ = 0;
    bool wasStrict_ = false;
    engine::AssetMissHook oldHook_;
};

}  // namespace lumo::host
