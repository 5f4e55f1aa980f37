/*
 * Loads sample skeleton files into displays, plays them in the running scene and checks the result
 * in bone transforms and in drawn pixels. The fixture points the asset root at the sample folder,
 * so the tests name files relative to it. Time moves only when a test steps frames of 1/60 s,
 * which makes the bone positions exact enough to work out by hand. The asset root, the texture
 * cache and the painter are shared by the whole process, so they are put back after each test,
 * before the base class tears down the engine.
 */
#include "engine/skeleton/ArmatureDisplay.h"

#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/render/Compositor.h"
#include "engine/render/TextureCache.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ArmatureDisplayTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance().setAssetRoot(std::string(LUMO_SOURCE_DIR) +
                                              "/tests/fixtures/realfiles/skeleton");
    }
    void TearDown() override {
        director()->setPainter(nullptr);
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
        EngineTest::TearDown();
    }
    // The display comes back outside the scene and not yet playing. It can be null when the files
    // do not load, so callers check it first.
    static ArmatureDisplay* bullet() {
        return ArmatureDisplay::createFromFiles("bullet_01/bullet_01_ske.json",
                                                "bullet_01/bullet_01_tex.json");
    }
};

}  // namespace

TEST_F(ArmatureDisplayTest, PlaysByNameWithThePlayCount) {
    ArmatureDisplay* d = bullet();
    ASSERT_NE(d, nullptr);
    scene()->addChild(d);
    // A name the skeleton does not have is refused.
    EXPECT_FALSE(d->play("fly"));
    ASSERT_TRUE(d->playFirst());  // "idle", 12 frames at 24 a second, played once
    EXPECT_EQ(d->getAnimationName(), "idle");
    step(15);  // 0.25 s: frame 6 of 12
    // The bullet bone runs 0 -> 100 along x over the animation; y up in the node.
    const AffineTransform t = d->getBoneTransform("bullet");
    EXPECT_NEAR(t.tx, 50, 1e-3);
    EXPECT_NEAR(t.ty, 0, 1e-3);
    EXPECT_NEAR(t.a, 1.8f, 1e-4) << "held second scale key";
    EXPECT_NEAR(t.d, 1.1f, 1e-4);
    EXPECT_TRUE(d->isPlaying());
    // 30 steps in all are 0.5 s, the full 12 frames.
    step(15);  // 0.5 s: the end
    EXPECT_TRUE(d->isComplete());
    EXPECT_NEAR(d->getBoneTransform("bullet").tx, 100, 1e-3) << "the last frame stays";

    ASSERT_TRUE(d->play("idle", 3));
    // Two rounds of 0.5 s leave 0.1 s, or 2.4 of 12 frames, so the bone has covered a fifth of its
    // 100.
    step(66);  // 1.1 s: frame 2.4 of the third round
    EXPECT_FALSE(d->isComplete());
    EXPECT_NEAR(d->getBoneTransform("bullet").tx, 20, 1e-2);
    step(30);
    EXPECT_TRUE(d->isComplete());

    ASSERT_TRUE(d->play("idle", 0));
    // Thirty seconds are 60 rounds of the half-second animation.
    advance(30);
    EXPECT_TRUE(d->isPlaying()) << "0 loops for ever";
}

TEST_F(ArmatureDisplayTest, TwoDisplaysOfTheSameFilesShareTheDataAndKeepTheirOwnState) {
    ArmatureDisplay* a = bullet();
    ArmatureDisplay* b = bullet();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(&a->getSkeleton(), &b->getSkeleton()) << "the files are parsed once";
    // Only a plays, so after 6 steps its bone has moved to about 20 while b's has not. State kept
    // in the shared data would make the two equal.
    a->playFirst();
    scene()->addChild(a);
    scene()->addChild(b);
    step(6);
    EXPECT_NE(a->getBoneTransform("bullet").tx, b->getBoneTransform("bullet").tx)
        << "each display keeps its own state";
}

TEST_F(ArmatureDisplayTest, UnreadableFilesGiveNoDisplay) {
    testing_support::ExpectAssetMisses misses;
    EXPECT_EQ(ArmatureDisplay::createFromFiles("nope.json", "bullet_01/bullet_01_tex.json"),
              nullptr);
    // The atlas file exists but holds no skeleton, so this load fails on its content and not on a
    // missing file.
    EXPECT_EQ(ArmatureDisplay::createFromFiles("bullet_01/bullet_01_tex.json",
                                               "bullet_01/bullet_01_tex.json"),
              nullptr);
    EXPECT_TRUE(misses.saw("nope.json"));
}

TEST_F(ArmatureDisplayTest, DrawsItsSlotsUpright) {
    Compositor::install(1);
    director()->setFrameSize(Size(200, 200));
    // The mecha stands on its origin (its box runs from 213 above to 25 below): with the
    // origin low in the frame, nearly all of it is above.
    ArmatureDisplay* d = ArmatureDisplay::createFromFiles("mecha_1406/mecha_1406_ske.json",
                                                          "mecha_1406/mecha_1406_tex.json");
    ASSERT_NE(d, nullptr);
    // At half size the figure reaches about 106 above its origin and 12 below, so from y = 20 it
    // fits the 200 pixel frame.
    d->setScale(0.5f);
    d->setPosition(100, 20);
    scene()->addChild(d);
    step();
    const Image* img = director()->getLastFrame();
    ASSERT_NE(img, nullptr);
    int above = 0, below = 0;
    for (int row = 0; row < 200; ++row) {
        for (int x = 0; x < 200; ++x) {
            // Pure black counts as empty background.
            if (img->getPixel(x, row).r + img->getPixel(x, row).g + img->getPixel(x, row).b == 0)
                continue;
            (199 - row > 20 ? above : below)++;
        }
    }
    EXPECT_GT(above, 500);
    // Drawn upside down, the figure would have its long side below the origin and only about 12
    // rows above it, which fails this ratio.
    EXPECT_LT(below, above / 10);
}
