/*
 * Checks how key frames turn into node properties over time. sampleTrack and applyLayoutEase are
 * tested first as plain functions. After that a LayoutTimelineAction runs on a small tree that the
 * fixture builds by hand to match the parsed description, so LayoutBuilder is not involved. The
 * fixture's step() moves time on by whole frames, and each test compares the sprite with values
 * worked out from the tracks. The last two tests change the tree before the action starts, to show
 * how tracks find their nodes.
 */
#include "engine/layout/LayoutTimeline.h"

#include <gtest/gtest.h>

#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Root node with one sprite "star" animated over 60 frames:
//   position (0,0) at 0 -> (60,120) at 30 (linear), hold until 60
//   opacity 0 at 0 -> 255 at 60, rotation 0 -> 90 over 0..60 eased in
//   visible false at 0, true from 20; picture a.png, b.png from 40.
const char* kAnimated = R"({
  "format": "lumo-layout", "version": 1, "timeline": {"duration": 60},
  "root": {"type": "node", "name": "root", "children": [
    {"type": "node", "name": "still", "z": 5},
    {"type": "sprite", "name": "star", "file": "a.png", "frames": {
      "position": [{"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [60, 120]}],
      "opacity":  [{"frame": 0, "value": 0}, {"frame": 60, "value": 255}],
      "rotation": [{"frame": 0, "value": 0, "ease": "easeIn"}, {"frame": 60, "value": 90}],
      "visible":  [{"frame": 0, "value": false}, {"frame": 20, "value": true}],
      "file":     [{"frame": 0, "value": "a.png"}, {"frame": 40, "value": "b.png"}]
    }}
  ]}})";

class LayoutTimelineTest : public testing_support::EngineTest {
protected:
    // A member is constructed before SetUp runs, so the misses are already expected when SetUp
    // creates the sprite from a.png.
    testing_support::ExpectAssetMisses namedOnly_;  // a.png and b.png are names, not files
    void SetUp() override {
        EngineTest::SetUp();
        std::string err;
        layout_ = LayoutReader::parse(kAnimated, "anim.csb", &err);
        ASSERT_NE(layout_, nullptr) << err;
        // The tree LayoutBuilder makes from the file: children in file order with their z.
        root_ = Node::create();
        root_->setName("root");
        Node* still = Node::create();
        still->setName("still");
        // z 5 puts this node behind "star" in the child list although it comes first in the file.
        // Tracks matched by index alone would drive the wrong node.
        root_->addChild(still, 5);
        star_ = Sprite::create("a.png");
        star_->setName("star");
        root_->addChild(star_, 0);
        scene()->addChild(root_);
    }
    void TearDown() override {
        layout_.reset();
        EngineTest::TearDown();
    }

    std::shared_ptr<const LayoutDescription> layout_;
    Node* root_ = nullptr;
    Sprite* star_ = nullptr;
};

}  // namespace

// The ease of a key shapes the stretch from that key to the next one. That is why frame 25 uses
// the EaseOut of key 20, and why the ease of the last key has nothing to act on.
TEST(LayoutTrackSampling, InterpolatesEasesAndHolds) {
    std::vector<LayoutKeyFrame<float>> track = {{10, 0.f, LayoutEase::Linear},
                                                {20, 100.f, LayoutEase::EaseOut},
                                                {30, 200.f, LayoutEase::Hold},
                                                {40, 0.f, LayoutEase::Linear}};
    struct Case {
        float frame, value;
    };
    const Case cases[] = {
        {0, 0},     // before the first key: its value
        {15, 50},   // linear
        {25, 175},  // ease out: 100 + 100 * (1 - 0.5^2)
        {35, 200},  // hold
        {40, 0},    // exactly on a key
        {99, 0},    // after the last: its value
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(sampleTrack(track, c.frame), c.value) << c.frame;

    // Ease in is t squared: 0.5 * 0.5 = 0.25. Ease in-out is 2 * t squared in the first half, 2 *
    // 0.0625 = 0.125, and its mirror image in the second, 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(applyLayoutEase(LayoutEase::EaseIn, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(applyLayoutEase(LayoutEase::EaseInOut, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(applyLayoutEase(LayoutEase::EaseInOut, 0.75f), 0.875f);

    // Values that cannot be blended keep the earlier key's value until the next key is reached, so
    // 19.9 is still false.
    std::vector<LayoutKeyFrame<bool>> vis = {{0, false}, {20, true}};
    EXPECT_FALSE(sampleTrack(vis, 19.9f));
    EXPECT_TRUE(sampleTrack(vis, 20));
}

TEST_F(LayoutTimelineTest, PlayedOnceShowsKnownFramesAndEndsAtTheLastFrame) {
    auto* action = LayoutTimelineAction::create(layout_, 0, false);
    root_->runAction(action);
    EXPECT_EQ(star_->getPosition(), Vec2(0, 0)) << "frame 0 shows at once";
    EXPECT_FALSE(star_->isVisible());

    step(15);  // frame 15
    // Frame 15 is halfway to the key at 30, so half of (60,120).
    EXPECT_NEAR(star_->getPosition().x, 30, 1e-3);
    EXPECT_NEAR(star_->getPosition().y, 60, 1e-3);
    EXPECT_EQ(star_->getOpacity(), 64);  // round(255 * 15 / 60) = round(63.75)
    // A quarter of the way, eased in: 90 * 0.25 * 0.25 = 5.625 degrees.
    EXPECT_NEAR(star_->getRotation(), 90 * 0.25f * 0.25f, 1e-3);
    EXPECT_FALSE(star_->isVisible());
    EXPECT_EQ(star_->getTextureName(), "a.png");

    // 15 + 30 = 45 is past the last position key at 30, past the switch to visible at 20 and past
    // the change of picture at 40.
    step(30);  // frame 45
    EXPECT_EQ(star_->getPosition(), Vec2(60, 120));
    EXPECT_TRUE(star_->isVisible());
    EXPECT_EQ(star_->getTextureName(), "b.png");

    step(14);  // frame 59
    // One frame before the end the action must still run, so that an early finish cannot pass for
    // a correct one.
    EXPECT_EQ(root_->getNumberOfRunningActions(), 1u);
    step(1);  // frame 60: the end
    EXPECT_EQ(star_->getOpacity(), 255);
    EXPECT_FLOAT_EQ(star_->getRotation(), 90);
    EXPECT_EQ(root_->getNumberOfRunningActions(), 0u);
}

TEST_F(LayoutTimelineTest, LoopingWrapsAndStartsFromTheGivenFrame) {
    // Starts in the middle: at frame 30 the position has reached its last key, and the opacity is
    // 255 * 30 / 60 = 127.5, which rounds up.
    auto* action = LayoutTimelineAction::create(layout_, 30, true);
    root_->runAction(action);
    EXPECT_EQ(star_->getPosition(), Vec2(60, 120));
    EXPECT_EQ(star_->getOpacity(), 128);  // round(127.5)

    // 30 + 45 = 75, and 75 - 60 = 15. Tracks that only switch must go back too, so the sprite is
    // hidden again.
    step(45);  // frame 75 -> 15 of the next round
    EXPECT_NEAR(action->getCurrentFrame(), 15, 1e-3);
    EXPECT_NEAR(star_->getPosition().x, 30, 1e-3);
    EXPECT_FALSE(star_->isVisible());
    EXPECT_EQ(star_->getTextureName(), "a.png") << "the picture goes back with the loop";

    // Ten full rounds of 60 frames.
    step(600);
    EXPECT_EQ(root_->getNumberOfRunningActions(), 1u) << "a looping timeline never ends";
}

TEST_F(LayoutTimelineTest, ATreeThatNoLongerMatchesIsLeftAlone) {
    // The sprite track looks for the name "star" and finds none. The track would hide the sprite
    // at frame 0, so its staying visible shows that nothing was written to it.
    star_->setName("renamed");
    root_->runAction(LayoutTimelineAction::create(layout_, 0, false));
    step(30);
    EXPECT_EQ(star_->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(star_->isVisible());
}

TEST_F(LayoutTimelineTest, ANodeAddedInFrontDoesNotHideTheAnimatedOne) {
    Node* added = Node::create();
    added->setName("background");
    // This shifts the index of each existing child, so the position reached at frame 30 shows that
    // the name decides.
    root_->addChild(added, -10);  // now first in draw order
    root_->runAction(LayoutTimelineAction::create(layout_, 0, false));
    step(30);
    EXPECT_EQ(star_->getPosition(), Vec2(60, 120));
}
