// The package verifier on small hand-made packages: what it must report, one line per item,
// and what it must accept.
#include "tools/assetverify/AssetVerifier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using lumo::assets::LayoutNeed;
using lumo::assets::NodeNeed;
using lumo::assets::ScreenNeeds;

namespace {

// Builds a small complete package in a temporary folder before each test and runs the verifier
// over it with hand-written screen tables. Most tests first damage, replace or add a file with
// write(), then compare the report's lines with what that change should cause. The missing list
// holds what a screen or another file needs and the package lacks or cannot supply; the extra list
// holds surplus files and nodes. The base package and kScreen match exactly, so a change to one
// needs the same change in the other or the first test fails.
class AssetVerifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id together give each test its own folder, so tests run in
        // parallel processes do not overwrite each other.
        root_ = fs::temp_directory_path() /
                ("assetverify-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid()));
        // Process ids come round again: files left by an earlier run that was killed would show up
        // as extra files.
        fs::remove_all(root_);
        fs::create_directories(root_);
        write("sound/click.mp3", "x");
        write("step1.png", "x");
        write("step2.png", "x");
        // The texture is named without a folder and is looked for beside the plist, so star.png
        // here means particle/star.png.
        write("particle/star.plist",
              "<plist><dict><key>textureFileName</key><string>star.png</string></dict></plist>");
        write("particle/star.png", "x");
        // Only this layout leads to bar.csb and f.fnt, and through the font to f.png. No table
        // names those three, which is how the tests see that references are followed.
        write("map.csb", R"({"format":"lumo-layout","version":1,"timeline":{"duration":10},
          "root":{"type":"node","children":[
            {"type":"sprite","name":"step","tag":1,"file":"step1.png"},
            {"type":"sprite","name":"step","tag":2,"file":"step2.png"},
            {"type":"bmlabel","name":"num","file":"f.fnt"},
            {"type":"layout","name":"bar","file":"bar.csb"}]}})");
        write("bar.csb", R"({"format":"lumo-layout","version":1,
          "root":{"type":"node","children":[{"type":"node","name":"close","tag":7}]}})");
        write("f.fnt",
              "info face=\"x\"\ncommon lineHeight=10 base=8 pages=1\npage id=0 file=\"f.png\"\n");
        write("f.png", "x");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Replaces a file that exists already, so a test can swap one piece of the base package and
    // keep the rest.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name) << text;
    }

    // Checks one screen with the default options, which include the search for extra files. Tests
    // whose screen does not name the base files either ignore the extra list or call
    // verifyPackage() with that search off.
    assetverify::Report verify(const ScreenNeeds& screen) {
        const ScreenNeeds* list[] = {&screen};
        return assetverify::verifyPackage(root_, list);
    }

    fs::path root_;
};

// Bare names are enough for files in subfolders: click.mp3 is found in sound and star.plist in
// particle. The last entry stands for step1.png and step2.png.
constexpr std::string_view kFiles[] = {"click.mp3", "star.plist", "step{1..2}.png"};
// A need is a path of node names, a tag and, if given, a node type. The tag -1 accepts num, which
// carries no tag in the layout. The path bar/close runs through the node bar into the layout it
// embeds, bar.csb.
constexpr NodeNeed kMapNodes[] = {
    {"step", 1}, {"step", 2}, {"num", -1, "bmlabel"}, {"bar/close", 7}};
// The last value says that the screen plays the layout's timeline; a layout without one is then
// reported.
constexpr LayoutNeed kLayouts[] = {{"map.csb", kMapNodes, true}};
constexpr ScreenNeeds kScreen{"MapView", kFiles, kLayouts};

TEST_F(AssetVerifierTest, AcceptsACompletePackageFollowingReferences) {
    auto report = verify(kScreen);
    EXPECT_TRUE(report.ok());
    for (const auto& m : report.missing)
        ADD_FAILURE() << m;
    for (const auto& e : report.extra)
        ADD_FAILURE() << e;
}

TEST_F(AssetVerifierTest, ReportsMissingFilesAndReferencedFiles) {
    fs::remove(root_ / "sound/click.mp3");
    fs::remove(root_ / "particle/star.png");
    fs::remove(root_ / "f.png");
    auto report = verify(kScreen);
    // The files named by the screen are reported first, then those reached through other files. A
    // line begins with whoever names the lost file, so the star picture is blamed on its plist and
    // not on MapView.
    ASSERT_EQ(report.missing.size(), 3u);
    EXPECT_EQ(report.missing[0], "MapView: click.mp3: missing file");
    EXPECT_EQ(report.missing[1], "particle/star.plist: particle/star.png: missing file");
    EXPECT_EQ(report.missing[2], "f.fnt: f.png: missing file");
}

TEST_F(AssetVerifierTest, ReportsNodesWithLayoutAndPath) {
    // One layout with four faults for the missing list: no timeline, no step with tag 2, num of
    // the wrong type and no bar at all. The second step with tag 1 is a fault of the other kind,
    // as a lookup could find either.
    write("map.csb", R"({"format":"lumo-layout","version":1,
      "root":{"type":"node","children":[
        {"type":"sprite","name":"step","tag":1,"file":"step1.png"},
        {"type":"sprite","name":"step","tag":1,"file":"step2.png"},
        {"type":"label","name":"num"}]}})");
    auto report = verify(kScreen);
    std::vector<std::string> want = {
        "map.csb: missing timeline (MapView plays it)",
        "map.csb: /step[tag 2]: missing node (MapView)",
        "map.csb: /num: is a label, MapView needs a bmlabel",
        "map.csb: /bar/close[tag 7]: missing node (MapView)",
    };
    // Comparing whole lists fixes the order of the lines as well as their text.
    EXPECT_EQ(report.missing, want);
    // The duplicate step, then the files the new map no longer reaches.
    std::vector<std::string> extra = {
        "map.csb: /step[tag 1]: 2 nodes match where MapView looks up one",
        "bar.csb: extra file, named by no screen",
        "f.fnt: extra file, named by no screen",
        "f.png: extra file, named by no screen",
    };
    EXPECT_EQ(report.extra, extra);
}

TEST_F(AssetVerifierTest, RefusesNamesThatLeaveThePackage) {
    write("map.csb", R"({"format":"lumo-layout","version":1,"timeline":{"duration":1},
      "root":{"type":"node","children":[{"type":"sprite","file":"../outside.png"}]}})");
    // The picture really exists next to the package, so the finding can only come from the name
    // leading outside, not from a file that is not there.
    std::ofstream(root_.parent_path() / "outside.png") << "x";
    constexpr LayoutNeed layouts[] = {{"map.csb", {}}};
    ScreenNeeds screen{"MapView", {}, layouts};
    const ScreenNeeds* list[] = {&screen};
    auto report = assetverify::verifyPackage(root_, list, {.reportExtraFiles = false});
    // Removed before the checks, because a failed ASSERT leaves the test at once and TearDown()
    // clears only root_.
    fs::remove(root_.parent_path() / "outside.png");
    ASSERT_EQ(report.missing.size(), 1u);
    EXPECT_EQ(report.missing[0], "map.csb: ../outside.png: names a file outside the package");
}

TEST_F(AssetVerifierTest, ReportsFilesNoScreenNeeds) {
    write("common/old.png", "x");
    auto report = verify(kScreen);
    EXPECT_TRUE(report.missing.empty());
    ASSERT_EQ(report.extra.size(), 1u);
    EXPECT_EQ(report.extra[0], "common/old.png: extra file, named by no screen");
}

TEST_F(AssetVerifierTest, ChecksSkeletonPicturesAgainstTheAtlas) {
    write("dragonbone/a/a.json",
          R"({"armature":[{"skin":[{"slot":[{"name":"s","display":[{"name":"gone"}]}]}]}]})");
    write("dragonbone/a/texture.json",
          R"({"imagePath":"texture.png","SubTexture":[{"name":"here"}]})");
    write("dragonbone/a/texture.png", "x");
    constexpr std::string_view files[] = {"dragonbone/a/a.json", "dragonbone/a/texture.json"};
    ScreenNeeds screen{"Bg", files};
    // This screen names none of the base files, so they all count as extra; only the missing list
    // is of interest.
    auto report = verify(screen);
    ASSERT_EQ(report.missing.size(), 1u);
    EXPECT_EQ(report.missing[0],
              "dragonbone/a/a.json: slot s: picture gone missing from dragonbone/a/texture.json");
}

// Damaged files are findings, not a crash of the verifier: values of the wrong kind where
// names, types, tags, files or lists belong.
TEST_F(AssetVerifierTest, ReportsDamagedFilesWithoutStopping) {
    // Reading stops at the first child, the bare number 7. The map therefore adds one line to the
    // list below, and neither its later faults nor the nodes the screen needs are reported on top
    // of it.
    write("map.csb", R"({"format":"lumo-layout","version":1,"timeline":{"duration":1},
      "root":{"type":"node","children":[
        7, {"type":3,"name":["step"],"tag":"one","file":5}, {"name":"step","tag":1e30},
        {"type":"layout","name":"bar","file":{"x":1}},
        {"type":"sprite","name":"step","tag":1,"file":"step1.png"}]}})");
    // The odd values in the skeleton itself add no line of their own; the one finding for the pair
    // is the atlas.
    write("dragonbone/a/a.json",
          R"({"armature":[{"skin":[{"slot":[3,{"name":1,"display":[2]}]}]}]})");
    write("dragonbone/a/texture.json", R"({"imagePath":7,"SubTexture":[1,{"name":2}]})");
    write("dragonbone/a/texture.png", "x");
    write("bad.fnt", "page id=0 file=\"f.png\"\n");
    write("bad.plist", "<plist><dict><key>duration</key><string>x</string></dict></plist>");
    static constexpr std::string_view files[] = {"dragonbone/a/a.json",
                                                 "dragonbone/a/texture.json", "bad.fnt",
                                                 "bad.plist"};
    static constexpr NodeNeed nodes[] = {{"step", 1}, {"bar/close", 7}};
    static constexpr LayoutNeed layouts[] = {{"map.csb", nodes, true}};
    ScreenNeeds screen{"MapView", files, layouts};
    const ScreenNeeds* list[] = {&screen};
    auto report = assetverify::verifyPackage(root_, list, {.reportExtraFiles = false});
    std::vector<std::string> want = {
        "dragonbone/a/texture.json: not a readable atlas",
        "bad.fnt: not a readable bitmap font: bad page line",
        "bad.plist: not a readable particle description: bad.plist: key \"duration\": expected "
        "a number",
        "map.csb: not a readable layout: map.csb: /root/children/0: expected a node object",
    };
    EXPECT_EQ(report.missing, want);
    EXPECT_TRUE(report.extra.empty());
}

// Layouts are read as the engine reads them: what the engine would refuse is a finding even
// where a looser reading would have found the nodes, and an embedded layout counts.
TEST_F(AssetVerifierTest, ReadsLayoutsAsTheEngineDoes) {
    // The node close with tag 7 is still there, and only the unknown key makes the layout
    // unreadable. The line starts with map.csb, the layout the screen asked for, and then names
    // bar.csb, where the fault is.
    write("bar.csb", R"({"format":"lumo-layout","version":1,
      "root":{"type":"node","children":[{"type":"node","name":"close","tag":7,"colour":1}]}})");
    auto report = assetverify::verifyPackage(root_, std::array{&kScreen},
                                             {.reportExtraFiles = false});
    std::vector<std::string> want = {
        "map.csb: not a readable layout: bar.csb: /root/children/0/colour: unknown key for a "
        "node node",
    };
    EXPECT_EQ(report.missing, want);
}

TEST(AssetVerifierNames, ExpandsRanges) {
    using V = std::vector<std::string>;
    EXPECT_EQ(assetverify::expandRange("a.png"), V{"a.png"});
    EXPECT_EQ(assetverify::expandRange("s{1..3}.plist"), (V{"s1.plist", "s2.plist", "s3.plist"}));
    // Two ranges in one name count together: the result is b4/b4 and b5/b5, not the four
    // combinations.
    EXPECT_EQ(assetverify::expandRange("b{4..5}/b{4..5}.json"), (V{"b4/b4.json", "b5/b5.json"}));
    // Bounds that are not numbers leave the name as it is, braces included.
    EXPECT_EQ(assetverify::expandRange("odd{x..y}.png"), V{"odd{x..y}.png"});
}

}  // namespace
