/*
 * These tests move a streak node through the scene and check the trail it leaves, by its point
 * count and by the lit pixels of the last frame. The fixture sets a 120 by 80 frame and installs a
 * compositor, so each step() yields an image that can be read back. Both tests use the same helper
 * to count ink on one row.
 */
#include "engine/render/MotionStreak.h"

#include <gtest/gtest.h>

#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

namespace {

using engine::MotionStreak;
using engine::Vec2;

class MotionStreakTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setFrameSize(engine::Size(120, 80));
        engine::Compositor::install(1);
    }
    void TearDown() override {
        director()->setPainter(nullptr);
        EngineTest::TearDown();
    }
    // Window y grows upwards while image rows run downwards, so row 40 of an 80 pixel high frame
    // is image row 39. Columns run from x0 up to but not including x1.
    int inkOnRow(int winY, int x0, int x1) {
        const engine::Image* f = director()->getLastFrame();
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += f->getPixel(x, f->getHeight() - 1 - winY).r > 0;
        return n;
    }
};

TEST_F(MotionStreakTest, LeavesAFadingTrailBehindTheMovingPoint) {
    engine::RefPtr<engine::Image> white = engine::Image::createWithRGBA(4, 4);
    for (int i = 0; i < 16; ++i)
        white->setPixel(i % 4, i / 4, {255, 255, 255, 255});
    MotionStreak* s =
        MotionStreak::create(1.0f, 1.0f, 6.0f, {255, 255, 255}, engine::Texture::create(*white));
    ASSERT_TRUE(s);
    s->setPosition(10, 40);
    scene()->addChild(s);
    // Each move of 4 is longer than the minimum segment of 1, so it adds a point: 20 moves plus
    // the starting place make 21.
    for (int i = 1; i <= 20; ++i) {
        s->setPosition(10.f + 4.f * i, 40);
        step();
    }
    EXPECT_EQ(s->pointCount(), 21u);
    // The ribbon lies along the path, stroke pixels high.
    EXPECT_GT(inkOnRow(40, 10, 90), 60);
    // A stroke of 6 reaches 3 pixels to either side of the path, so row 42 is covered and row 46
    // is not.
    EXPECT_GT(inkOnRow(42, 10, 90), 60);
    EXPECT_EQ(inkOnRow(46, 0, 120), 0);
    EXPECT_EQ(inkOnRow(40, 95, 120), 0);
    // Standing still adds nothing; after the fade time the trail is gone.
    step(70);
    EXPECT_LE(s->pointCount(), 1u);
    EXPECT_EQ(inkOnRow(40, 0, 120), 0);
}

TEST_F(MotionStreakTest, MissingTextureDrawsAPlainRibbon) {
    testing_support::ExpectAssetMisses misses;
    MotionStreak* s = MotionStreak::create(0.5f, 2.0f, 4.0f, {255, 0, 0}, "nothere/streak.png");
    ASSERT_TRUE(s);
    EXPECT_TRUE(misses.saw("nothere/streak.png"));
    s->setPosition(20, 20);
    scene()->addChild(s);
    step();
    s->setPosition(21, 20);  // below the minimum segment
    step();
    EXPECT_EQ(s->pointCount(), 1u);
    s->setPosition(60, 50);  // diagonal
    step();
    EXPECT_EQ(s->pointCount(), 2u);
    // The segment from (20, 20) to (60, 50) crosses height 35 at x = 40, inside the columns
    // counted.
    EXPECT_GT(inkOnRow(35, 30, 55), 0);
}

}  // namespace
