#pragma once
// Strict assets in every test: a required file or layout node that is missing fails the
// running test at once, naming the file and the node (StrictAssets.cpp installs it for every
// test executable). A test that checks a miss on purpose declares it for its own scope:
//
//     testing_support::ExpectAssetMisses misses;
//     EXPECT_EQ(LumoReaderManager::getNodeFromStudio("nothing.csb", 2, 2), nullptr);
//     EXPECT_TRUE(misses.saw("nothing.csb"));

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RequiredAsset.h"

namespace testing_support {

// The hook strict tests run with: the test fails at once with the miss.
void failOnAssetMiss(const engine::AssetMiss& miss);

class ExpectAssetMisses {
public:
    ExpectAssetMisses()
        : previous_(engine::setAssetMissHook(
              [this](const engine::AssetMiss& m) { seen_.push_back(m); })) {}
    ~ExpectAssetMisses() { engine::setAssetMissHook(std::move(previous_)); }
    ExpectAssetMisses(const ExpectAssetMisses&) = delete;
    ExpectAssetMisses& operator=(const ExpectAssetMisses&) = delete;

    [[nodiscard]] const std::vector<engine::AssetMiss>& seen() const { return seen_; }
    // Whether a miss of that file (and, if given, that node) was reported.
    [[nodiscard]] bool saw(std::string_view file, std::string_view node = {}) const {
        for (const auto& m : seen_) {
            if (m.file == file && (node.empty() || m.node == node))
                return true;
        }
        return false;
    }

private:
    std::vector<engine::AssetMiss> seen_;
    engine::AssetMissHook previous_;
};

}  // namespace testing_support
