// Compiled into every test executable (not into the support library, where the linker
// would drop an object nobody calls): every test runs with strict assets.

#include <gtest/gtest.h>

#include "engine/core/RequiredAsset.h"
#include "support/AssetMisses.h"

namespace testing_support {

void failOnAssetMiss(const engine::AssetMiss& miss) {
    ADD_FAILURE() << "required asset missing: " << engine::describe(miss);
}

namespace {

class StrictAssets : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::clearAssetMisses();
        engine::setStrictAssets(true);
        engine::setAssetMissHook(failOnAssetMiss);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::setAssetMissHook({});
        engine::setStrictAssets(false);
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StrictAssets());
    return true;
}();

}  // namespace

}  // namespace testing_support
