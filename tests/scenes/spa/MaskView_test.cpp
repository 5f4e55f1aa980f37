/*
 * Checks the girl's spa scene apart from its tool tray: the state its layers open in, the lift of
 * the figure on a tall window, the blink timer and the peeling of the eye patches. visit() builds
 * a fresh scene and sets spa_, so it has to run before layer() or a tap. Patches are stuck on by
 * writing their opacity directly, and what follows comes from the scene's own touch handling and
 * clock.
 */
#include "scenes/spa/MaskView.h"

#include <gtest/gtest.h>

#include "app/LumoEffectLayer.h"
#include "scenes/spa/MaskViewAssets.h"
#include "scenes/spa/SpaLayers.h"
#include "scenes/spa/SpaTest.h"

namespace {

using namespace lumo;
namespace a = lumo::assets;

class MaskViewTest : public testing_support::SpaTest {
protected:
    void stickOn(std::string_view patch) { layer(patch)->setOpacity(kSpaShown); }
    engine::Sprite* hand() const { return LumoEffectLayer::getInstance()->getClickHand(); }
};

TEST_F(MaskViewTest, OpensWithEveryLayerInItsStartingState) {
    visit();
    for (std::string_view name : {a::kEyePatch1Node, a::kEyePatch2Node, a::kFruitSlice1Node,
                                  a::kFruitSlice2Node, a::kWetHairNode, a::kRibbonNode}) {
        ASSERT_NE(layer(name), nullptr) << name;
        EXPECT_EQ(layer(name)->getOpacity(), kSpaHidden) << name;
    }
    EXPECT_EQ(layer(a::kMessyHairNode)->getOpacity(), kSpaShown) << "the hair starts messy";
    for (std::string_view drops : {a::kHairDropsNode, a::kFaceDropsNode}) {
        ASSERT_FALSE(layer(drops)->getChildren().empty()) << drops;
        for (engine::Node* spot : layer(drops)->getChildren())
            EXPECT_EQ(spot->getOpacity(), kSpaHidden) << drops;
    }
    int pus = 0;
    for (engine::Node* n : layer(a::kBlemishesNode)->getChildren()) {
        if (n->getName() == a::kPusNode) {
            ++pus;
            EXPECT_EQ(n->getScaleY(), 0.f);
        } else {
            EXPECT_NE(n->getScaleY(), 0.f) << n->getName();
        }
    }
    EXPECT_EQ(pus, 3);
    EXPECT_FALSE(layer(a::kEyelidsNode)->isVisible());
    EXPECT_TRUE(layer(a::kDarkCirclesNode)->isVisible());
    EXPECT_EQ(spa_->getUIBgNode()->getParent(), spa_) << "the spa room behind her";
}

TEST_F(MaskViewTest, OnATallScreenTheGirlSitsSeventyUnitsHigher) {
    struct Case {
        engine::Size frame;
        bool lifted;
    };
    // The ratios are 1024 / 768 = 1.33 and 960 / 540 = 1.78, and only the taller one is lifted.
    // The frame size is set before visit() so that the new scene is laid out for it.
    for (const Case& c : {Case{{768, 1024}, false}, Case{{540, 960}, true}}) {
        director()->setFrameSize(c.frame);
        visit();
        const engine::Node* ui = spa_->getUINode();
        EXPECT_FLOAT_EQ(ui->getPositionY(), c.lifted ? ui->getScaleY() * 70.f : 0.f)
            << c.frame.width << "x" << c.frame.height;
    }
}

TEST_F(MaskViewTest, TheEyesBlinkEveryNineteenTenthsAndStayShutWhileClosed) {
    visit();
    engine::Node* lids = layer(a::kEyelidsNode);
    // Stops one frame short of 1.8 s; the next advance ends one frame past it. The lids are then
    // shut from 1.8 s to 1.9 s, which makes the cycle 1.9 s.
    advance(1.8 - 1.0 / 60);
    EXPECT_FALSE(lids->isVisible());
    advance(2.0 / 60);
    EXPECT_TRUE(lids->isVisible()) << "a blink";
    advance(0.1);
    EXPECT_FALSE(lids->isVisible()) << "open again after 0.1 s";

    spa_->onCloseEye(true);
    EXPECT_TRUE(lids->isVisible());
    EXPECT_FALSE(layer(a::kEyesNode)->isVisible());
    // Longer than two blink cycles (3.8 s), so a timer still driving the lids would have opened
    // them by now.
    advance(4.0);
    EXPECT_TRUE(lids->isVisible()) << "the blink does not reopen shut eyes";
    EXPECT_FALSE(layer(a::kEyesNode)->isVisible());

    spa_->onCloseEye(false);
    EXPECT_FALSE(lids->isVisible());
    EXPECT_TRUE(layer(a::kEyesNode)->isVisible());
    EXPECT_FALSE(spa_->getIsCloseEye());
}

TEST_F(MaskViewTest, APatchNotStuckOnCannotBePicked) {
    visit();
    engine::Touch touch;
    touch.begin(middleOf(layer(a::kEyePatch1Node)));
    EXPECT_FALSE(spa_->onTouchBegan(&touch, nullptr)) << "at opacity 1 the touch goes on";
    stickOn(a::kEyePatch1Node);
    EXPECT_TRUE(spa_->onTouchBegan(&touch, nullptr));
}

TEST_F(MaskViewTest, PeelingOnePatchPointsAtTheOtherAndPeelingBothTakesTheDarkCirclesAway) {
    visit();
    stickOn(a::kEyePatch1Node);
    stickOn(a::kEyePatch2Node);
    engine::Node* first = layer(a::kEyePatch1Node);
    const engine::Vec2 at = first->getPosition();
    tap(first);
    // The mark is set by the tap itself, while the slide and fade run on for 0.5 s; that is why
    // the opacity is read again after the advance.
    EXPECT_EQ(first->getOpacity(), kSpaUsed);
    ASSERT_NE(hand(), nullptr) << "the hand moves to the patch still on";
    EXPECT_TRUE(layer(a::kDarkCirclesNode)->isVisible());
    advance(0.5);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_FLOAT_EQ(first->getPositionY(), at.y - 100) << "it slid down as it vanished";

    tap(first);  // gone: nothing to pick
    tap(layer(a::kEyePatch2Node));
    EXPECT_EQ(hand(), nullptr);
    EXPECT_FALSE(layer(a::kDarkCirclesNode)->isVisible());
}

// A patch never stuck on has taken nothing away: peeling the only one that was on leaves
// the dark circles.
TEST_F(MaskViewTest, PeelingTheOnlyPatchStuckOnLeavesTheDarkCircles) {
    visit();
    stickOn(a::kEyePatch2Node);
    tap(layer(a::kEyePatch2Node));
    EXPECT_TRUE(spa_->getIsPatchPeeled(2));
    // Patch 1 was never on, so its flag stays false, and the dark circles go only when both flags
    // are set.
    EXPECT_FALSE(spa_->getIsPatchPeeled(1));
    EXPECT_TRUE(layer(a::kDarkCirclesNode)->isVisible());
    EXPECT_EQ(hand(), nullptr);
}

}  // namespace
