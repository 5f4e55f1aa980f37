// Every loader of package files (bitmap fonts and their pages, layouts, skeletons and their
// atlases, particle files) reads a damaged file once: later requests report the same miss at
// once, through purges, without opening it again. Good fonts and skeletons are parsed once
// and shared. Each row differs only in its files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/BMFont.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

namespace {
namespace fs = std::filesystem;

const std::string kFont =
    "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=1\n"
    "char id=48 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=2 page=0\n";
const std::string kLayout = R"({"format":"lumo-layout","version":1,"root":{"type":"node"}})";
const std::string kSkeleton = R"({"armature":[{"name":"a","bone":[{"name":"b"}]}]})";
const std::string kAtlas =
    R"({"imagePath":"page.png","SubTexture":[{"name":"x","x":0,"y":0,"width":1,"height":1}]})";
const std::string kParticles =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
    "<real>4</real></dict></plist>";

struct Kind {
    const char* name;
    std::string file;                      // the file the row damages
    std::string good;                      // its good text ("" for the page picture)
    std::function<bool()> load;            // true when the thing was made
    std::string reported;                  // the name its misses carry (empty: file)
};

class FailedAssetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = fs::temp_directory_path() /
               ("lumo_failed_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::FileUtils::getInstance().addSearchPath(dir_.string());
    }
    void TearDown() override {
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    void writePage(const std::string& name) {
        engine::RefPtr<engine::Image> page = engine::Image::createWithRGBA(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                page->setPixel(x, y, {255, 255, 255, 255});
        ASSERT_TRUE(page->saveToFile((dir_ / name).string()));
    }
    // Every file of every kind, good, each kind under its own names (prefix).
    void writeAllGood(const std::string& p) {
        writePage(p + "page.png");
        write(p + "font.fnt", replaced(kFont, "page.png", p + "page.png"));
        write(p + "layout.csb", kLayout);
        write(p + "ske.json", kSkeleton);
        write(p + "tex.json", replaced(kAtlas, "page.png", p + "page.png"));
        write(p + "fx.plist", kParticles);
    }
    static std::string replaced(std::string s, const std::string& from, const std::string& to) {
        if (auto at = s.find(from); at != std::string::npos)
            s.replace(at, from.size(), to);
        return s;
    }
    std::vector<Kind> kinds(const std::string& p) {
        return {
            {"a font", p + "font.fnt", replaced(kFont, "page.png", p + "page.png"),
             [p] { return engine::BMFont::load(p + "font.fnt") != nullptr; }, ""},
            {"a font page", p + "page.png", "",
             [p] { return engine::BMFont::load(p + "font.fnt") != nullptr; }, p + "font.fnt"},
            {"a layout", p + "layout.csb", kLayout,
             [p] { return engine::LayoutBuilder::description(p + "layout.csb") != nullptr; }, ""},
            {"a skeleton", p + "ske.json", kSkeleton,
             [p] { return engine::ArmatureDisplay::createFromFiles(p + "ske.json", p + "tex.json") != nullptr; }, ""},
            {"an atlas", p + "tex.json", replaced(kAtlas, "page.png", p + "page.png"),
             [p] { return engine::ArmatureDisplay::createFromFiles(p + "ske.json", p + "tex.json") != nullptr; }, ""},
            {"a particle file", p + "fx.plist", kParticles,
             [p] { return engine::ParticleSystem::create(p + "fx.plist") != nullptr; }, ""},
        };
    }
    void restore(const Kind& k) {
        if (k.good.empty())
            writePage(k.file);
        else
            write(k.file, k.good);
    }
    fs::path dir_;
};

TEST_F(FailedAssetsTest, ADamagedFileIsReadOnceAndItsMissReportedEveryTime) {
    int row = 0;
    for (size_t i = 0; i < 6; ++i) {
        const std::string p = "d" + std::to_string(row++) + "_";
        writeAllGood(p);
        const Kind k = kinds(p)[i];
        SCOPED_TRACE(k.name);
        const std::string reported = k.reported.empty() ? k.file : k.reported;
        write(k.file, "\x89PNG damaged \x01\x02 {\"not\": [");
        testing_support::ExpectAssetMisses misses;
        EXPECT_FALSE(k.load());
        EXPECT_TRUE(misses.saw(reported));
        const size_t first = misses.seen().size();
        // Mended behind the game's back: a file that failed is not opened again (through a
        // purge too), and every request still reports it.
        restore(k);
        engine::Director::getInstance()->purgeCachedData();
        EXPECT_FALSE(k.load());
        EXPECT_FALSE(k.load());
        EXPECT_EQ(misses.seen().size(), 3 * first);
        for (const auto& m : misses.seen())
            EXPECT_EQ(m.file, reported);
    }
}

TEST_F(FailedAssetsTest, AGoodFileIsParsedOnceAndShared) {
    int row = 0;
    for (size_t i = 0; i < 6; ++i) {
        const std::string p = "g" + std::to_string(row++) + "_";
        writeAllGood(p);
        const Kind k = kinds(p)[i];
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(k.load());
        engine::AutoreleasePool::getInstance().drain();  // no label or display holds it now
        // Changed on disk afterwards: the parsed file is still the one used.
        write(k.file, "damaged later");
        EXPECT_TRUE(k.load());
        engine::AutoreleasePool::getInstance().drain();
        // The purge lets go of what nothing uses.
        engine::Director::getInstance()->purgeCachedData();
        engine::TextureCache::getInstance().removeAllTextures();
    }
}

}  // namespace
