#pragma once
// A required file or layout node that is not there. Missing assets are packaging errors:
// the player's build logs each miss once and goes on without what needed it (the caller
// gets null and leaves it out). In strict mode (tests, CI, headless checks) every miss is
// also handed to the miss hook at once, which fails the test or the run.
//
// The engine's loaders report the files they cannot read (pictures, layouts, particle
// descriptions, skeletons, fonts); the game reports the layout nodes it looks up.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct AssetMiss {
    std::string file;  // the asset file, as the caller named it
    std::string node;  // the node path inside it; empty when the file itself is missing
    std::string why;   // what went wrong, for the log
};

using AssetMissHook = std::function<void(const AssetMiss&)>;

// Logs the miss (once per file and node) and, in strict mode, calls the hook.
void reportMissingAsset(std::string_view file, std::string_view node = {},
                        std::string_view why = {});

void setStrictAssets(bool on);
[[nodiscard]] bool strictAssets();
// Replaces the hook called for every miss in strict mode; returns the old one.
AssetMissHook setAssetMissHook(AssetMissHook hook);
// Number of misses reported since the process started (or the last clear).
[[nodiscard]] int assetMissCount();
// Forgets the misses seen, so each is logged again (a fresh launch in the same process).
void clearAssetMisses();

// One line naming the file and the node: "home.csb: node \"btn/play\"".
[[nodiscard]] std::string describe(const AssetMiss& miss);

}  // namespace engine
