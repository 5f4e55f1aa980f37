// The generated package read by the engine's own readers: every layout, particle
// description, skeleton and atlas the generator wrote must load, so a format drift between
// the generator and the engine fails here and not on a player's screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/ShellAssets.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/render/BMFont.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

// The root comes from a build macro. The tests list files relative to it, and that relative name
// is both joined back on for reading and handed to the reader or printed in a failure.
const fs::path kPackage = LUMO_PACKAGE_DIR;

// Binary mode keeps the bytes of a .csb as they are on platforms where text mode would translate
// line ends. A file that can't be opened gives nullopt, which the layout loader takes as "try the
// next folder"; an empty file gives an empty string. The tests dereference the result unchecked
// because packageFiles() has just listed the file.
std::optional<std::string> readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The suffix is compared with the end of the whole path. Names come back with forward slashes on
// each platform, which the "dragonbone/" prefix test and the lookup among the recipes' loop names
// depend on. They are sorted because directory iteration has no fixed order and failures should
// list the same way each run.
std::vector<std::string> packageFiles(const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kPackage))
        if (e.is_regular_file() && e.path().string().ends_with(suffix))
            out.push_back(fs::relative(e.path(), kPackage).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

class PackageInEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps googletest from running the test body, so packageFiles()
        // never iterates a missing directory, which would throw.
        ASSERT_TRUE(fs::is_directory(kPackage))
            << kPackage << " is missing: build the lumo_package target first";
    }
};

TEST_F(PackageInEngine, EveryLayoutLoads) {
    // Embedded layouts resolve like every other name: the root, then the search folders.
    auto loader = [](const std::string& name) -> std::optional<std::string> {
        // The first hit wins, and the empty folder stands for the root: "a.csb" is tried as a.csb,
        // then common/a.csb, and so on. Nullopt after the last folder reports the name as
        // unresolved.
        for (const char* folder : {"", "common/", "sound/", "particle/"})
            if (auto t = readText(kPackage / (std::string(folder) + name)))
                return t;
        return std::nullopt;
    };
    auto files = packageFiles(".csb");
    // A loop over no files would pass, so a minimum count is checked before it. The other tests
    // guard against an empty listing likewise.
    EXPECT_GE(files.size(), 9u);
    for (const auto& f : files) {
        std::string error;
        auto layout = engine::LayoutReader::parse(*readText(kPackage / f), f, &error, loader);
        EXPECT_TRUE(layout) << error;
    }
}

// The particle files the recipes declare as loops ("burst": false): systems riding on a
// node that the game removes (a dragged tool, a bubble).
std::set<std::string> declaredLoops() {
    std::set<std::string> loops;
    for (const auto& e : fs::directory_iterator(fs::path(LUMO_SOURCE_DIR) / "assets/recipes")) {
        if (e.path().extension() != ".json")
            continue;
        std::ifstream in(e.path());
        // The arguments mean no callback, no exceptions and comments allowed. A malformed recipe
        // becomes a discarded value, which is not an object, so the next check skips it. That
        // check must also come before doc["particles"], since indexing a const document by a
        // missing key is undefined.
        const auto doc = nlohmann::json::parse(in, nullptr, false, true);
        if (!doc.is_object() || !doc.contains("particles"))
            continue;
        for (const auto& p : doc["particles"])
            if (p.is_object() && p.value("burst", true) == false)
                loops.insert(p.value("file", ""));
    }
    return loops;
}

TEST_F(PackageInEngine, EveryParticleDescriptionLoadsAndEndsUnlessDeclaredALoop) {
    auto files = packageFiles(".plist");
    EXPECT_GE(files.size(), 6u);
    // The recipes say what was intended and the descriptions what was written; comparing them
    // catches a burst that came out endless as well as a loop that came out finite.
    const std::set<std::string> loops = declaredLoops();
    for (const auto& f : files) {
        std::string error;
        auto d = engine::ParticleReader::parse(*readText(kPackage / f), f, &error);
        ASSERT_TRUE(d) << error;
        // The lookup is by exact text, so a recipe's "file" has to be spelled as the path relative
        // to the package root.
        if (loops.count(f)) {
            EXPECT_LT(d->duration, 0) << f << ": a loop runs until its node goes";
            continue;
        }
        EXPECT_GE(d->duration, 0) << f << ": a burst must end";
        EXPECT_TRUE(d->autoRemoveOnFinish) << f;
    }
}

TEST_F(PackageInEngine, EverySkeletonLoadsWithALoopingAnimationAndItsAtlas) {
    int skeletons = 0;
    for (const auto& f : packageFiles(".json")) {
        // Other .json files in the package are passed over. Under this folder a name ending in
        // /texture.json goes to the atlas parser, and what remains is parsed and counted as a
        // skeleton.
        if (!f.starts_with("dragonbone/"))
            continue;
        std::string error;
        if (f.ends_with("/texture.json")) {
            auto atlas = engine::SkeletonReader::parseAtlas(*readText(kPackage / f), f, &error);
            EXPECT_TRUE(atlas) << error;
            continue;
        }
        ++skeletons;
        auto ske = engine::SkeletonReader::parseSkeleton(*readText(kPackage / f), f, &error);
        ASSERT_TRUE(ske) << error;
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(ske->ignoredFeatures.empty()) << f << " uses " << ske->ignoredFeatures.front();
        ASSERT_EQ(ske->armatures.size(), 1u) << f;
        const auto& arm = ske->armatures[0];
        // This has to be fatal, because animations[0] is read next.
        ASSERT_FALSE(arm.animations.empty()) << f;
        EXPECT_EQ(arm.animations[0].playTimes, 0) << f << ": backgrounds loop";
        // An animation without bone tracks would load and loop, yet move no bone.
        EXPECT_FALSE(arm.animations[0].bones.empty()) << f;
    }
    EXPECT_GE(skeletons, 10);
}

TEST_F(PackageInEngine, EveryBitmapFontLoadsWithTheDigitsTheLabelsShow) {
    auto files = packageFiles(".fnt");
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        std::string error;
        auto font = engine::parseBMFont(*readText(kPackage / f), error);
        ASSERT_TRUE(font) << f << ": " << error;
        ASSERT_EQ(font->pageFiles.size(), 1u) << f;
        // Wrapping the literal in std::string drops its terminating zero, which a loop over the
        // bare array would look up as a glyph too. The characters are code points 48 to 58.
        for (char c : std::string("0123456789:"))
            EXPECT_TRUE(font->glyphs.count(static_cast<uint32_t>(c)))
                << f << " lacks '" << c << "'";
    }
}

// Every layout built into nodes by the engine as a screen builds it, from the package
// through the game's search folders: every picture, font, particle and embedded layout it
// names loads, without one complaint in the log.
class PackageBuiltByTheEngine : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(fs::is_directory(kPackage));
        auto& files = engine::FileUtils::getInstance();
        // Settings left by the base class or an earlier test are dropped first, so a name can
        // resolve only through the package root and the folders added here.
        files.reset();
        files.setAssetRoot(kPackage.string());
        for (std::string_view f : lumo::assets::kSearchFolders)
            files.addSearchPath(std::string(f));
        // The sink captures this fixture, so TearDown must put the old one back before the fixture
        // is destroyed.
        oldSink_ = engine::setLogSink([this](engine::LogLevel level, std::string_view tag,
                                             std::string_view message) {
            if (level >= engine::LogLevel::Warn)
                complaints_.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        engine::setLogSink(std::move(oldSink_));
        // Cached layouts and textures are dropped along with the search paths, so that a later
        // test with another asset root doesn't get this package's content.
        engine::LayoutBuilder::purgeCache();
        director()->purgeCachedData();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().reset();
        EngineTest::TearDown();
    }

    engine::LogSink oldSink_;
    std::vector<std::string> complaints_;
};

TEST_F(PackageBuiltByTheEngine, EveryLayoutBuildsWithEverythingItNames) {
    auto files = packageFiles(".csb");
    ASSERT_GE(files.size(), 9u);
    for (const auto& f : files) {
        // Emptied per layout, so that a complaint is reported under the file that caused it.
        complaints_.clear();
        std::string error;
        engine::Node* root = engine::LayoutBuilder::load(f, &error);
        ASSERT_NE(root, nullptr) << error;
        // A root node alone doesn't prove success: a warning logged while it was built fails the
        // test too, each with its own message.
        for (const auto& c : complaints_)
            ADD_FAILURE() << f << ": " << c;
    }
}

}  // namespace
