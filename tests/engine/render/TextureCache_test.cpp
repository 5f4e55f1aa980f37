/*
 * These tests follow pictures from files on disk through the texture cache to the sprites that
 * show them. The fixture writes two small PNG files below a temporary asset root and makes its
 * "common" folder the search path, so short names resolve there. The cache is a shared singleton
 * that outlives a test, which is why teardown empties it and why counts are compared with an
 * earlier reading.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/actions/Animate.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RequiredAsset.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "support/AssetMisses.h"
#include "engine/scene/Sprite.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

namespace {

using engine::RefPtr;
using engine::Sprite;
using engine::TextureCache;

class TextureCacheTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id in the name keeps test processes running side by side out of each other's
        // files.
        dir_ = std::filesystem::temp_directory_path() /
               ("lumo_texcache_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "common");
        // The two sizes differ in both directions, so a sprite's content size tells which picture
        // it shows.
        for (auto [name, w, h] : {std::tuple{"a.png", 10, 6}, {"b.png", 4, 8}}) {
            RefPtr<engine::Image> img = engine::Image::createWithRGBA(w, h);
            img->saveToFile((dir_ / "common" / name).string());
        }
        engine::FileUtils::getInstance().setAssetRoot(dir_.string());
        engine::FileUtils::getInstance().setSearchPaths({"common"});
    }
    // The order matters: the scene and the pool's pending references have to go before
    // removeUnusedTextures(), which keeps a texture that is still held elsewhere. The folder is
    // removed once nothing resolves to it.
    void TearDown() override {
        director()->reset();
        engine::AutoreleasePool::getInstance().drain();
        TextureCache::getInstance().removeUnusedTextures();
        engine::FileUtils::getInstance().reset();
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    std::filesystem::path dir_;
};

TEST_F(TextureCacheTest, OneTexturePerResolvedFileAndPurgeDropsTheUnused) {
    auto& cache = TextureCache::getInstance();
    engine::Texture* a = cache.addImage("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(cache.addImage("common/a.png"), a);  // same file by another name
    EXPECT_EQ(cache.addImage((dir_ / "common" / "a.png").string()), a);
    Sprite* shown = Sprite::create("b.png");
    scene()->addChild(shown);
    step();
    const size_t before = cache.count();
    // Only the cache holds a.png, so the purge releases it and the raw pointer a must not be used
    // afterwards.
    director()->purgeCachedData();
    EXPECT_EQ(cache.count(), before - 1);  // a.png went, b.png is shown
    // getTextureForKey() only looks up and does not load: a.png is still on disk, yet the answer
    // is null.
    EXPECT_EQ(cache.getTextureForKey("b.png"), shown->getTexture());
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
}

TEST_F(TextureCacheTest, SpritePictureAndContentSize) {
    testing_support::ExpectAssetMisses misses;
    Sprite* s = Sprite::create("a.png");
    EXPECT_EQ(s->getContentSize(), (engine::Size(10, 6)));
    EXPECT_EQ(s->getTextureName(), "a.png");
    s->setTexture("b.png");  // frame animation swaps pictures this way
    EXPECT_EQ(s->getContentSize(), (engine::Size(4, 8)));
    // With a rectangle given, the content size is that of the 5 by 3 part and not of the 10 by 6
    // picture.
    Sprite* part = Sprite::create("a.png", engine::Rect(2, 1, 5, 3));
    EXPECT_EQ(part->getContentSize(), (engine::Size(5, 3)));
    EXPECT_EQ(part->getTextureRect(), (engine::Rect(2, 1, 5, 3)));
    // A missing picture: an empty sprite and one line naming the file, no crash.
    std::vector<std::string> lines;
    auto old = engine::setLogSink(
        [&](engine::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    Sprite* missing = Sprite::create("nothere.png");
    // The old sink comes back before the first ASSERT, which could leave the test early while the
    // lambda still refers to the local lines.
    engine::setLogSink(old);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getContentSize(), (engine::Size(0, 0)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nothere.png"), std::string::npos);
    EXPECT_TRUE(misses.saw("nothere.png"));
    scene()->addChild(missing);
    // A sprite without a texture must also get through a frame.
    step();
}

// A picture that cannot be decoded is decoded once, reported once as a missing asset and
// then answered with null at once, however often a screen asks for it.
TEST_F(TextureCacheTest, APictureThatFailsToDecodeIsRememberedAsFailed) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // cache reads it.
    std::ofstream(dir_ / "common" / "bad.png") << "not a picture";
    testing_support::ExpectAssetMisses misses;
    std::vector<std::string> lines;
    auto old = engine::setLogSink(
        [&](engine::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    // The miss counter runs on across tests, so only its increase is compared.
    const int missesBefore = engine::assetMissCount();
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(TextureCache::getInstance().addImage("bad.png"), nullptr);
    engine::setLogSink(old);
    EXPECT_EQ(engine::assetMissCount() - missesBefore, 1);
    EXPECT_LE(lines.size(), 2u);  // the decoder's reason and the miss, once each
    // Once the file is put right and the name dropped from the cache, it loads.
    RefPtr<engine::Image> img = engine::Image::createWithRGBA(3, 3);
    img->saveToFile((dir_ / "common" / "bad.png").string());
    // The file is valid by now, but the failure is remembered by name. Only removeTextureForKey()
    // makes the cache try it again.
    EXPECT_EQ(TextureCache::getInstance().addImage("bad.png"), nullptr);
    TextureCache::getInstance().removeTextureForKey("bad.png");
    EXPECT_NE(TextureCache::getInstance().addImage("bad.png"), nullptr);
}

TEST_F(TextureCacheTest, FrameAnimationSwapsTheShownPicture) {
    Sprite* s = Sprite::create("a.png");
    scene()->addChild(s);
    // The sprite starts with a.png and the first frame is b.png, so the first step already has to
    // swap the picture. Advancing 0.15 s then passes the 0.1 s of that frame and lands on a.png.
    engine::FrameAnimation anim;
    anim.frames = {"b.png", "a.png"};
    anim.delayPerFrame = 0.1f;
    s->runAction(engine::Animate::create(anim));
    step();
    // The cache hands out one texture per file, so comparing pointers is enough to identify the
    // picture.
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance().addImage("b.png"));
    EXPECT_EQ(s->getContentSize(), (engine::Size(4, 8)));
    advance(0.15);
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance().addImage("a.png"));
    EXPECT_EQ(s->getContentSize(), (engine::Size(10, 6)));
}

}  // namespace
