// Misses of required assets: logged once per file and node, handed to the hook at once in
// strict mode only, and failing the running test under the test executables' strict hook.

#include "engine/core/RequiredAsset.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/AssetMisses.h"

namespace {

using engine::AssetMiss;

// Collects the log as "tag: message" lines. A miss that was already logged stays quiet until the
// record is cleared; the tests use different file names, so none silences the line of another.
class RequiredAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldSink_ = engine::setLogSink([this](engine::LogLevel, std::string_view tag,
                                             std::string_view m) {
            lines_.push_back(std::string(tag) + ": " + std::string(m));
        });
    }
    void TearDown() override { engine::setLogSink(oldSink_); }
    std::vector<std::string> lines_;
    engine::LogSink oldSink_;
};

TEST_F(RequiredAssetTest, EachMissIsLoggedOnceAndHandedToTheHookEveryTime) {
    // Has to exist before the first report: while it lives, misses are collected in it, whereas a
    // miss without it fails the test.
    testing_support::ExpectAssetMisses misses;
    engine::reportMissingAsset("home.csb", "btn/play");
    engine::reportMissingAsset("home.csb", "btn/play");
    // A miss of the file itself counts apart from a miss of a node in it, so this gets its own
    // line. Four reports thus give three lines, as only the repeated "btn/play" is dropped from
    // the log.
    engine::reportMissingAsset("home.csb");
    engine::reportMissingAsset("logo.png", {}, "no such picture");
    EXPECT_EQ(lines_, (std::vector<std::string>{"asset: home.csb: node \"btn/play\" missing",
                                                "asset: home.csb: missing",
                                                "asset: logo.png: missing (no such picture)"}));
    ASSERT_EQ(misses.seen().size(), 4u);
    EXPECT_TRUE(misses.saw("home.csb", "btn/play"));
    EXPECT_EQ(misses.seen()[3].why, "no such picture");
    EXPECT_FALSE(misses.saw("home.csb", "btn/back"));
}

TEST_F(RequiredAssetTest, PlayersGetOnlyTheLogLine) {
    testing_support::ExpectAssetMisses misses;
    // The switch holds for the whole process, so it must be on again before the test ends;
    // otherwise later misses would no longer reach the hook.
    engine::setStrictAssets(false);
    // Earlier tests may have left misses in the count, so only the difference is checked. It goes
    // up even when the hook is not called.
    const int before = engine::assetMissCount();
    engine::reportMissingAsset("map.csb", "step3");
    engine::setStrictAssets(true);
    EXPECT_TRUE(misses.seen().empty());
    EXPECT_EQ(engine::assetMissCount(), before + 1);
    EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(RequiredAssetTest, AStartOverLogsAMissAgain) {
    testing_support::ExpectAssetMisses misses;
    engine::reportMissingAsset("a.png");
    // Forgets both the count and which misses were logged, which is why the same file gives a
    // second line below.
    engine::clearAssetMisses();
    EXPECT_EQ(engine::assetMissCount(), 0);
    engine::reportMissingAsset("a.png");
    EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(RequiredAssetTest, InATestAMissFailsAtOnceNamingFileAndNode) {
    // The macro catches the failure and passes only if there was exactly one, non-fatal, with this
    // text in it. No collector is alive here, so the report reaches the test executable's own
    // hook.
    EXPECT_NONFATAL_FAILURE(engine::reportMissingAsset("shop.csb", "panel/buy"),
                            "shop.csb: node \"panel/buy\" missing");
}

}  // namespace
