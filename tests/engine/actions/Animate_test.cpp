// Frame animation: which picture name a sprite shows at each step.

#include "engine/actions/Animate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

class AnimateTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The frame pictures do not exist: only the names matter here.
        oldSink_ = setLogSink([](LogLevel, std::string_view, std::string_view) {});
        sprite_ = Sprite::create();
        scene()->addChild(sprite_);
    }
    void TearDown() override {
        EngineTest::TearDown();
        setLogSink(oldSink_);
    }
    // The picture name after each of n steps.
    std::vector<std::string> shown(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            step(1);
            out.push_back(sprite_->getTextureName());
        }
        return out;
    }
    LogSink oldSink_;
    testing_support::ExpectAssetMisses namedOnly_;  // the frames are names, not files
    Sprite* sprite_ = nullptr;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelayAndTheLastStays) {
    sprite_->setTexture("start.png");
    sprite_->runAction(Animate::create({{"a.png", "b.png", "c.png"}, 0.05f, 1, false}));
    const std::vector<std::string> want = {"a.png", "a.png", "a.png", "b.png", "b.png",
                                           "b.png", "c.png", "c.png", "c.png", "c.png"};
    EXPECT_EQ(shown(10), want);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

// With a one-step delay every frame is still drawn once; the end puts the old picture back.
TEST_F(AnimateTest, LoopsAndRestoresTheOriginalPicture) {
    sprite_->setTexture("start.png");
    sprite_->runAction(Animate::create({{"a.png", "b.png"}, 1.f / 60, 2, true}));
    EXPECT_EQ(shown(5),
              (std::vector<std::string>{"a.png", "b.png", "a.png", "start.png", "start.png"}));
}

// A picture given as a texture, or as a rectangle of an atlas, comes back whole: not as an
// empty sprite, nor as the atlas's full page.
TEST_F(AnimateTest, RestoresATextureAndItsRectangle) {
    RefPtr<Image> page = Image::createWithRGBA(16, 8);
    Texture* atlas = Texture::create(*page);
    Sprite* icon = Sprite::createWithTexture(atlas, Rect(8, 0, 8, 8));
    scene()->addChild(icon);
    icon->runAction(Animate::create({{"a.png", "b.png"}, 1.f / 60, 1, true}));
    step(4);
    EXPECT_EQ(icon->getTexture(), atlas);
    EXPECT_EQ(icon->getTextureRect(), Rect(8, 0, 8, 8));
    EXPECT_EQ(icon->getContentSize(), Size(8, 8));
}

TEST_F(AnimateTest, NoFramesGivesNoAction) {
    EXPECT_EQ(Animate::create({{}, 0.1f, 1, false}), nullptr);
}

}  // namespace
