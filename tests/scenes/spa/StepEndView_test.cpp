#include "scenes/spa/StepEndView.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "scenes/spa/SpaTest.h"

namespace {

using namespace lumo;
using Op = engine::RecordingAudio::Op;

class StepEndViewTest : public testing_support::SpaTest {};

// Two waves of four balloons, one in each of four columns and each of its own picture, rise
// from below the window to its top edge with one cheer, and are all gone within 3.7 s; the
// view stays.
TEST_F(StepEndViewTest, TwoWavesOfBalloonsRiseWithACheerAndRemoveThemselves) {
    director()->setFrameSize(engine::Size(540, 960));
    visit();
    StepEndView* balloons = StepEndView::create();
    spa_->addChild(balloons);
    ASSERT_EQ(balloons->getChildrenCount(), 8u);
    EXPECT_EQ(audio_->count(Op::PlayEffect, "hecai.mp3"), 1u);
    std::vector<float> startY;
    for (int i = 0; i < 8; ++i) {
        engine::Node* b = balloons->getChildren()[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(b->getPositionX(), 540.f / 5 * static_cast<float>(i % 4 + 1)) << i;
        auto* picture = dynamic_cast<engine::Sprite*>(b);
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_EQ(picture->getTextureName(), "stepend/qiu" + std::to_string(i % 4 + 1) + ".png");
        EXPECT_LT(b->getPositionY(), 0.f) << i;
        startY.push_back(b->getPositionY());
    }
    advance(0.5);
    for (int i = 0; i < 8; ++i) {
        const float y = balloons->getChildren()[static_cast<size_t>(i)]->getPositionY();
        if (i < 4)
            EXPECT_GT(y, startY[static_cast<size_t>(i)]) << "the first wave rises at once";
        else
            EXPECT_FLOAT_EQ(y, startY[static_cast<size_t>(i)]) << "the second waits 0.8 s";
    }
    // By 0.9 s every balloon of the first wave is up in the window, none gone yet.
    advance(0.4);
    for (int i = 0; i < 4; ++i) {
        const float y = balloons->getChildren()[static_cast<size_t>(i)]->getPositionY();
        EXPECT_GT(y, 0.f) << i;
        EXPECT_LT(y, 960.f) << i;
    }
    advance(2.9);
    EXPECT_EQ(balloons->getChildrenCount(), 0u);
    EXPECT_EQ(balloons->getParent(), spa_);
}

}  // namespace
