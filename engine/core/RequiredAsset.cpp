/*
 * Counts every reported miss, logs the first one for each file and node, and in strict mode passes
 * each to the hook. All of this lives in one process-wide state.
 */
#include "engine/core/RequiredAsset.h"

#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct MissState {
    bool strict = false;
    AssetMissHook hook;
    std::set<std::pair<std::string, std::string>> seen;
    int count = 0;
};

MissState& state() {
    static MissState s;
    return s;
}

}  // namespace

std::string describe(const AssetMiss& miss) {
    std::string line = miss.file;
    if (!miss.node.empty())
        line += ": node \"" + miss.node + "\"";
    // Gives "home.csb: missing" for a file, but "home.csb: node "btn/play" missing" for a node.
    line += miss.node.empty() ? ": missing" : " missing";
    if (!miss.why.empty())
        line += " (" + miss.why + ")";
    return line;
}

void reportMissingAsset(std::string_view file, std::string_view node, std::string_view why) {
    MissState& s = state();
    ++s.count;
    AssetMiss miss{std::string(file), std::string(node), std::string(why)};
    // The reason is not part of the key, so the same pair with another reason is not logged again.
    if (s.seen.emplace(miss.file, miss.node).second)
        logError("asset", describe(miss));
    if (s.strict && s.hook)
        s.hook(miss);
}

void setStrictAssets(bool on) {
    state().strict = on;
}

bool strictAssets() {
    return state().strict;
}

AssetMissHook setAssetMissHook(AssetMissHook hook) {
    return std::exchange(state().hook, std::move(hook));
}

int assetMissCount() {
    return state().count;
}

// Strict mode and the hook survive a clear.
void clearAssetMisses() {
    state().seen.clear();
    state().count = 0;
}

}  // namespace engine
