/*
 * Opens the spa view and checks what it does by itself, without the tray: the starting state of
 * its layers, the purchase gate and the opening of the next step, the peeling of the nose strip,
 * and the pained and happy faces. Each test calls visit() itself, because the map records that
 * decide about the gate must be set before the view opens. After that the tests call the view
 * directly or tap a layer, and advance the clock past the delays they examine.
 */
#include "scenes/spa/PrinceMaskView.h"

#include <gtest/gtest.h>

#include "app/LumoEffectLayer.h"
#include "economy/MiniStoreView.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/spa/PrinceMaskViewAssets.h"
#include "scenes/spa/PrinceSpaTest.h"
#include "scenes/spa/SpaLayers.h"
#include "state/LumoData.h"
#include "state/MapManager.h"

namespace {

using namespace lumo;
namespace a = lumo::assets;
using Op = engine::RecordingAudio::Op;

// Adds access to the effect layer's hand, the gate and the two faces, plus setters for the map
// records. Those records live in a singleton, so a change made here is what the view finds when it
// opens.
class PrinceMaskViewTest : public testing_support::PrinceSpaTest {
protected:
    engine::Sprite* hand() const { return LumoEffectLayer::getInstance()->getClickHand(); }
    // Null when no gate is up, which is how the tests tell a bought step from an unbought one.
    MiniStoreView* gate() const {
        return dynamic_cast<MiniStoreView*>(spa_->getChildByName(MiniStoreView::kViewName));
    }
    // Writes through a reference into the manager's own record; a copy in the loop would leave the
    // map unchanged. An id that matches no record changes nothing.
    static void setBought(int step, bool bought) {
        for (MapRecord& r : MapManager::getInstance()->records())
            if (r.id == step)
                r.buyOpen = bought;
    }
    // Separate from the purchase: buyOpen belongs to the step that was paid for, open to whether a
    // step can be entered. Closing the next step first shows that the visit or the payment opened
    // it.
    static void setOpen(int step, bool open) {
        for (MapRecord& r : MapManager::getInstance()->records())
            if (r.id == step)
                r.open = open;
    }
    bool pained() const { return layer(a::kPainedFaceNode)->isVisible(); }
    bool happy() const { return layer(a::kHappyFaceNode)->isVisible(); }
};

TEST_F(PrinceMaskViewTest, OpensWithEveryLayerInItsStartingState) {
    visit();
    for (std::string_view name : {a::kNoseStripNode, a::kCreamDab1Node, a::kCreamDab2Node}) {
        ASSERT_NE(layer(name), nullptr) << name;
        EXPECT_EQ(layer(name)->getOpacity(), kSpaHidden) << name;
    }
    EXPECT_FALSE(pained());
    EXPECT_TRUE(happy());
    // An empty layer would let the loop below pass without checking a single drop.
    ASSERT_FALSE(layer(a::kPrinceDropsNode)->getChildren().empty());
    for (engine::Node* spot : layer(a::kPrinceDropsNode)->getChildren())
        EXPECT_EQ(spot->getOpacity(), kSpaHidden);
    // Compares two truths, so it works both ways: pus nodes must be flattened to a vertical scale
    // of 0, and every other child must not be.
    for (engine::Node* n : layer(a::kPrinceBlemishesNode)->getChildren())
        EXPECT_EQ(n->getScaleY() == 0.f, n->getName() == a::kPrincePusNode) << n->getName();
    ASSERT_GE(layer(a::kBeardHitsNode)->getChildrenCount(), 6u) << "hit areas over the beard";
    for (engine::Node* area : layer(a::kBeardHitsNode)->getChildren())
        EXPECT_EQ(area->getOpacity(), kSpaShown);
}

TEST_F(PrinceMaskViewTest, ABoughtStepOpensTheNextAtOnceWithoutAGate) {
    setOpen(PrinceMaskView::kNextStep, false);  // a fresh launch marks every step bought
    visit();
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(MapManager::getInstance()->getMap(PrinceMaskView::kNextStep).open);
}

TEST_F(PrinceMaskViewTest, AnUnboughtStepShowsTheGateWhosePaymentOpensTheNextStep) {
    setBought(PrinceMaskView::kMapStep, false);
    setOpen(PrinceMaskView::kNextStep, false);
    visit();
    MiniStoreView* g = gate();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getCoinNum(), 100);
    EXPECT_EQ(g->getVideoNum(), 3);
    EXPECT_FALSE(MapManager::getInstance()->getMap(PrinceMaskView::kNextStep).open);

    // Two videos are already counted, so one callback reaches the three the gate asks for and pays
    // for the step.
    LumoData::getInstance()->setRewardVideoStepNum(2);
    g->onRewardVideoCloseCallBack();  // the third video
    advance(MiniStoreView::kVideoDelay + 0.05);
    EXPECT_TRUE(MapManager::getInstance()->getMap(PrinceMaskView::kMapStep).buyOpen);
    EXPECT_TRUE(MapManager::getInstance()->getMap(PrinceMaskView::kNextStep).open);
    EXPECT_EQ(audio_->count(Op::PlayEffect, "lingling.mp3"), 0u) << "the cheer comes 1 s later";
    // The clock already stands 0.05 s past the payment, so a full cheer delay carries it just
    // beyond the moment of the sound.
    advance(PrinceMaskView::kGateCheerDelay);
    EXPECT_EQ(audio_->count(Op::PlayEffect, "lingling.mp3"), 1u);
    bool sparkles = false;
    for (engine::Node* n : LumoEffectLayer::getInstance()->getChildren())
        sparkles = sparkles || dynamic_cast<engine::ParticleSystem*>(n) != nullptr;
    EXPECT_TRUE(sparkles);
}

TEST_F(PrinceMaskViewTest, TheNoseStripPeelsOnlyOnceStuckOn) {
    visit();
    engine::Node* strip = layer(a::kNoseStripNode);
    tap(middleOf(strip));
    EXPECT_EQ(strip->getOpacity(), kSpaHidden);
    EXPECT_TRUE(layer(a::kBlackheadsNode)->isVisible()) << "nothing stuck on, nothing peeled";

    // Puts the strip and its hand in place directly instead of dragging the tool, so the tap alone
    // is tested: it must hide the strip, take the blackheads along and remove the hand.
    strip->setOpacity(kSpaShown);
    LumoEffectLayer::getInstance()->addClickHead(strip, HEADPOSITION::Centre);
    tap(middleOf(strip));
    EXPECT_EQ(strip->getOpacity(), kSpaHidden);
    EXPECT_FALSE(layer(a::kBlackheadsNode)->isVisible());
    EXPECT_EQ(hand(), nullptr);
}

TEST_F(PrinceMaskViewTest, PainedFaces) {
    visit();
    spa_->addForeverPain();
    // Lasting pain is not counted: after two calls, a single removal must bring the happy face
    // back.
    spa_->addForeverPain();
    EXPECT_TRUE(pained());
    EXPECT_FALSE(happy());
    spa_->removeForeverPain();
    EXPECT_FALSE(pained());
    EXPECT_TRUE(happy());

    // Unlike the lasting pain, this one cries aloud and ends by its own timer, with no removal
    // call.
    spa_->onPain();
    EXPECT_EQ(audio_->count(Op::PlayEffect, "nanjiao.mp3"), 1u);
    EXPECT_TRUE(pained());
    advance(PrinceMaskView::kPainTime + 0.05);
    EXPECT_FALSE(pained());
    EXPECT_TRUE(happy());
}

TEST_F(PrinceMaskViewTest, EachCryHasItsOwnHalfSecond) {
    // Two cries 0.3 s apart run two timers: the first one's end brings the happy face back
    // at 0.5 s (it does not wait for the second cry's), the second one's end shows it again.
    visit();
    spa_->onPain();
    advance(0.3);
    spa_->onPain();
    EXPECT_EQ(audio_->count(Op::PlayEffect, "nanjiao.mp3"), 2u);
    // The second cry began at 0.3 s and is due to end at 0.8 s, so only the first timer can have
    // brought the happy face back by now.
    advance(0.25);  // 0.55 s after the first cry
    EXPECT_FALSE(pained());
    EXPECT_TRUE(happy());
    // A lasting pain put on in between is ended by the second cry's timer.
    spa_->addForeverPain();
    advance(0.3);  // 0.85 s
    EXPECT_FALSE(pained());
    EXPECT_TRUE(happy());
}

}  // namespace
