/*
 * Tests the view base class through a small probe view that counts its runs and touches. The tests
 * put probes on the running scene, move the clock with advance() and send touches straight to the
 * director's event dispatcher. They cover the build during creation, the pacing of sound effects,
 * who gets a touch, the click tests on nodes and the gray layer behind a dialog.
 */
#include "app/LumoBaseView.h"

#include <gtest/gtest.h>

#include "app/LumoSoundManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;
using testing_support::GameTest;
using Op = engine::RecordingAudio::Op;

// Claims touches inside its box and counts what it sees; overrides only onTouchEnded.
class ProbeView : public LumoBaseView {
public:
    static ProbeView* create(bool claim = true) {
        return engine::finishCreate(new (std::nothrow) ProbeView(claim));
    }
    void onRun() override { ++runs; }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        // Counted before the answer is given, so a touch that is offered but not claimed would
        // show too.
        ++began;
        return claim_;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override { ++ended; }
    int runs = 0, began = 0, ended = 0;

private:
    explicit ProbeView(bool claim) : claim_(claim) {}
    bool claim_;
};

class BaseViewTest : public GameTest {};

TEST_F(BaseViewTest, BuildsDuringCreateBeforeItIsAttached) {
    ProbeView* v = ProbeView::create();
    // The view has no parent yet, so this one run can only come from create() itself.
    EXPECT_EQ(v->runs, 1);
    EXPECT_EQ(v->getParent(), nullptr);
    EXPECT_EQ(v->getClickNode(), nullptr);
    EXPECT_EQ(v->getUINode(), nullptr);
    EXPECT_EQ(v->getUIBgNode(), nullptr);
}

TEST_F(BaseViewTest, PlayEffectIsPacedByTheTick) {
    ProbeView* v = ProbeView::create();
    scene()->addChild(v);
    advance(0.6);  // let the counter pass ten ticks
    struct Case {
        double gap;
        size_t plays;
    };
    // Ticks come at about twenty a second. A gap of 0.3 s is some six ticks, short of the ten
    // needed, so the second play is dropped; 0.6 s is some twelve and both are heard.
    for (const Case c : {Case{0.3, 1}, Case{0.6, 2}}) {
        audio_->clearCalls();
        // Lets the count run past ten again, so the first play of each round is heard and only the
        // gap decides the total.
        advance(0.6);
        v->onPlayEffect("rub.mp3");
        advance(c.gap);
        v->onPlayEffect("rub.mp3");
        EXPECT_EQ(audio_->count(Op::PlayEffect, "rub.mp3"), c.plays) << "gap " << c.gap;
    }
}

TEST_F(BaseViewTest, TickStopsOffStageAndKeepsItsCount) {
    ProbeView* v = ProbeView::create();
    scene()->addChild(v);
    advance(0.5);
    const int ticks = v->getEffectTicks();
    // A lower bound, because the frames need not line up exactly with the ticks.
    EXPECT_GE(ticks, 9);
    // Without this reference, removal from the parent could destroy the view. It is given back
    // once the scene holds the view again.
    v->retain();
    v->removeFromParent();
    advance(1.0);
    EXPECT_EQ(v->getEffectTicks(), ticks);
    scene()->addChild(v);
    v->release();
    advance(0.1);
    EXPECT_GT(v->getEffectTicks(), ticks);
}

TEST_F(BaseViewTest, CancelledTouchRunsTheEndedOverride) {
    ProbeView* v = ProbeView::create();
    scene()->addChild(v);
    auto& d = director()->getEventDispatcher();
    d.touchBegan(engine::Vec2(10, 10));
    d.touchCancelled();
    EXPECT_EQ(v->began, 1);
    // The probe has no override for a cancelled touch, so this count shows that a cancel ends up
    // in onTouchEnded.
    EXPECT_EQ(v->ended, 1);
}

TEST_F(BaseViewTest, ViewOnTopSwallowsTheTouchAndReenteringKeepsOneListener) {
    ProbeView* below = ProbeView::create();
    ProbeView* above = ProbeView::create();
    scene()->addChild(below);
    scene()->addChild(above);
    // Leaving and entering the stage again is what could register a second listener; the reference
    // keeps the view alive in between.
    above->retain();
    above->removeFromParent();
    scene()->addChild(above);
    above->release();
    auto& d = director()->getEventDispatcher();
    d.touchBegan(engine::Vec2(10, 10));
    d.touchEnded(engine::Vec2(10, 10));
    EXPECT_EQ(above->began, 1);
    EXPECT_EQ(above->ended, 1);
    EXPECT_EQ(below->began, 0);

    // Off stage, a view takes no touches.
    above->removeFromParent();
    d.touchBegan(engine::Vec2(10, 10));
    // A listener left over from either stay of the upper view would swallow this touch and leave
    // the count at 0.
    EXPECT_EQ(below->began, 1);
}

// A dialog (-3) drawn below the screen still takes the touch before it, and before a list
// at -1; a priority changed on stage applies at once, with still one listener.
TEST_F(BaseViewTest, FixedPriorityComesBeforeTheSceneGraphLowestFirst) {
    ProbeView* dialog = ProbeView::create();
    ProbeView* list = ProbeView::create();
    ProbeView* screen = ProbeView::create();
    dialog->setTouchPriority(-3);
    list->setTouchPriority(-1);
    scene()->addChild(dialog);
    scene()->addChild(list);
    // Added last and so drawn on top: by drawing order alone this one would win the touch.
    scene()->addChild(screen);
    auto& d = director()->getEventDispatcher();
    // Taken with all three views on stage, so the later comparison shows only what the change of
    // priority does.
    const size_t listeners = d.listenerCount();
    d.touchBegan(engine::Vec2(10, 10));
    d.touchEnded(engine::Vec2(10, 10));
    EXPECT_EQ(dialog->began, 1);
    EXPECT_EQ(dialog->ended, 1);
    EXPECT_EQ(list->began, 0);
    EXPECT_EQ(screen->began, 0);

    dialog->setTouchPriority(engine::TouchTaker::kSceneGraph);  // now the lowest drawn
    EXPECT_EQ(d.listenerCount(), listeners);
    d.touchBegan(engine::Vec2(10, 10));
    d.touchEnded(engine::Vec2(10, 10));
    // The list is now the only one with a fixed priority, so it is asked before both scene-graph
    // views, although the screen is drawn over it.
    EXPECT_EQ(list->began, 1);
    EXPECT_EQ(dialog->began, 1);
}

TEST_F(BaseViewTest, ClickTestsHonourVisibilityOpacityAndBoxes) {
    ProbeView* v = ProbeView::create();
    scene()->addChild(v);
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    v->addChild(parent);
    engine::Node* target = engine::Node::create();
    target->setContentSize(engine::Size(50, 20));
    target->setPosition(10, 10);  // anchor (0, 0): box (10,10)-(60,30) in the parent
    parent->addChild(target);

    // World = 100 + 2 * local.
    const engine::Vec2 inside(100 + 2 * 30, 100 + 2 * 20);
    const engine::Vec2 outside(100 + 2 * 70, 100 + 2 * 20);
    const engine::Vec2 nearEdge(100 + 2 * 63, 100 + 2 * 20);  // 3 local units right of the box
    EXPECT_TRUE(v->getIsClickNode(target, inside));
    EXPECT_FALSE(v->getIsClickNode(target, outside));
    EXPECT_FALSE(v->getIsClickNode(target, nearEdge));
    // The point is 3 local units, or 6 world units at scale 2, off the edge. A margin of 10
    // reaches it and one of 4 does not, so the margin is not simply 4 local units added on each
    // side.
    EXPECT_TRUE(v->getIsClickNodeRect(target, nearEdge, 10));
    EXPECT_FALSE(v->getIsClickNodeRect(target, nearEdge, 4));
    EXPECT_FALSE(v->getIsClickNode(nullptr, inside));

    // Full transparency counts as hidden even though the visible flag is still set, and a margin
    // does not change that.
    target->setOpacity(0);
    EXPECT_FALSE(v->getIsClickNode(target, inside));
    EXPECT_FALSE(v->getIsClickNodeRect(target, inside, 10));
    target->setOpacity(1);  // still hit while barely visible
    EXPECT_TRUE(v->getIsClickNode(target, inside));

    parent->setVisible(false);  // a hidden ancestor hides the visible node
    EXPECT_TRUE(target->isVisible());
    EXPECT_FALSE(v->getIsClickNode(target, inside));
    EXPECT_FALSE(v->getIsClickNodeRect(target, inside, 10));
    parent->setVisible(true);
    target->setVisible(false);
    EXPECT_FALSE(v->getIsClickNode(target, inside));
}

TEST_F(BaseViewTest, GrayLayerCoversTheWindow) {
    // Set before the layer is built, as its place and scale follow the window: the middle of 540
    // by 960 is (270, 480).
    director()->setFrameSize(engine::Size(540, 960));
    ProbeView* v = ProbeView::create();
    v->addGrayLayer();
    ASSERT_EQ(v->getChildrenCount(), 1u);
    auto* gray = dynamic_cast<engine::Sprite*>(v->getChildren()[0]);
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->getPosition(), engine::Vec2(270, 480));
    const engine::Size pic = gray->getContentSize();
    // With an empty picture the products below would be 0 whatever the scale, so the test stops
    // here.
    ASSERT_GT(pic.width, 0) << "common/hui.png is in the package";
    // Each axis has its own scale, so the picture is stretched to the window and need not keep its
    // proportions.
    EXPECT_FLOAT_EQ(pic.width * gray->getScaleX(), 540);
    EXPECT_FLOAT_EQ(pic.height * gray->getScaleY(), 960);
}

}  // namespace
