#include "app/LumoBaseView.h"

#include <gtest/gtest.h>

#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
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

// A screen with one button: a touch on it puts it in the click slot, as the screens do;
// `tapped` counts the taps and keeps the button's scale as the tap saw it.
class ButtonView : public LumoBaseView {
public:
    static ButtonView* create(bool pressable = true) {
        return engine::finishCreate(new (std::nothrow) ButtonView(pressable));
    }
    void onRun() override {
        button = engine::Node::create();
        button->setContentSize(engine::Size(100, 60));
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setPosition(200, 300);
        button->setScale(1.5f);
        addChild(button);
    }
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override {
        setClickNode(getIsClickNode(button, touch->getLocation()) ? button : nullptr);
        return getClickNode() != nullptr;
    }
    void onTouchMoved(engine::Touch*, engine::Event*) override {
        if (getClickNode())
            scaleSeenMoving = getClickNode()->getScale();
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override {
        if (getClickNode()) {
            ++tapped;
            scaleSeen = getClickNode()->getScale();
        }
        setClickNode(nullptr);
    }
    [[nodiscard]] bool showsPress(const engine::Node*) const override { return pressable_; }
    engine::Node* button = nullptr;
    int tapped = 0;
    float scaleSeen = 0, scaleSeenMoving = 0;

private:
    explicit ButtonView(bool pressable) : pressable_(pressable) {}
    bool pressable_;
};

class BaseViewTest : public GameTest {};

// The look of a button: scale, position and colour.
struct Look {
    float sx, sy;
    engine::Vec2 position;
    engine::Color3B color;
    bool operator==(const Look&) const = default;
};
Look lookOf(const engine::Node* n) {
    return {n->getScaleX(), n->getScaleY(), n->getPosition(), n->getColor()};
}
void expectPressedAt(const engine::Node* n, const Look& before) {
    EXPECT_FLOAT_EQ(n->getScaleX(), before.sx * LumoBaseView::kPressScale);
    EXPECT_FLOAT_EQ(n->getScaleY(), before.sy * LumoBaseView::kPressScale);
    EXPECT_LT(n->getColor().r, before.color.r);
}

#define expectPressed(n, b) do { SCOPED_TRACE("pressed"); expectPressedAt(n, b); } while (0)

// Held, the button is squashed and darker; every way the touch ends puts its look back
// exactly, and the tap itself sees the button's own scale.
TEST_F(BaseViewTest, HeldButtonLooksPressedUntilTheTouchEnds) {
    enum class End { Lift, SlideOffThenLift, Cancel };
    for (const End end : {End::Lift, End::SlideOffThenLift, End::Cancel}) {
        ButtonView* v = ButtonView::create();
        scene()->addChild(v);
        engine::Node* b = v->button;
        const Look before = lookOf(b);
        const engine::Vec2 on(200, 300), off(400, 300);
        auto& d = director()->getEventDispatcher();
        d.touchBegan(on);
        EXPECT_EQ(v->getPressedNode(), b);
        expectPressed(b, before);
        // About its centre: the squashed box still centres on the same point.
        EXPECT_EQ(b->convertToWorldSpace(engine::Vec2(50, 30)), on);
        d.touchMoved(on + engine::Vec2(5, 5));
        expectPressed(b, before);
        EXPECT_FLOAT_EQ(v->scaleSeenMoving, 1.5f) << "a move sees the button's own scale";
        switch (end) {
            case End::Lift:
                d.touchEnded(on);
                EXPECT_EQ(v->tapped, 1);
                EXPECT_FLOAT_EQ(v->scaleSeen, 1.5f);
                break;
            case End::SlideOffThenLift:
                d.touchMoved(off);
                EXPECT_EQ(lookOf(b), before) << "off the button it looks released";
                // Back inside its own box (but outside the squashed one) it is held again.
                d.touchMoved(on + engine::Vec2(72, 0));
                expectPressed(b, before);
                d.touchMoved(off);
                d.touchEnded(off);
                break;
            case End::Cancel:
                d.touchCancelled();
                break;
        }
        EXPECT_EQ(lookOf(b), before) << "end " << static_cast<int>(end);
        EXPECT_EQ(v->getPressedNode(), nullptr);
        v->removeFromParent();
    }
}

// A pulsing button keeps its animation: it is only darkened, and its scale follows the
// pulse while held and after.
TEST_F(BaseViewTest, AnimatedButtonKeepsItsAnimationWhenPressed) {
    ButtonView* v = ButtonView::create();
    scene()->addChild(v);
    engine::Node* b = v->button;
    b->setScale(1.0f);
    b->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0.5f, 1.2f),
        engine::ScaleTo::create(0.5f, 1.0f),
    })));
    advance(0.25);
    const float pulsing = b->getScale();
    EXPECT_GT(pulsing, 1.0f);
    auto& d = director()->getEventDispatcher();
    d.touchBegan(b->convertToWorldSpace(engine::Vec2(50, 30)));
    EXPECT_EQ(b->getScale(), pulsing) << "no squash on an animated button";
    EXPECT_LT(b->getColor().r, 255);
    advance(0.25);
    EXPECT_NEAR(b->getScale(), 1.2f, 0.02f) << "the pulse goes on while held";
    d.touchEnded(engine::Vec2(0, 0));
    EXPECT_EQ(b->getColor(), engine::Color3B::white());
    advance(0.5);
    EXPECT_NEAR(b->getScale(), 1.0f, 0.02f);
}

// What another hand changes while the button is held (an action the tap starts, a new
// colour) is kept, not overwritten by the release; a view may turn the look off.
TEST_F(BaseViewTest, ReleaseKeepsWhatOthersChangedAndViewsMayOptOut) {
    ButtonView* v = ButtonView::create();
    scene()->addChild(v);
    engine::Node* b = v->button;
    auto& d = director()->getEventDispatcher();
    d.touchBegan(engine::Vec2(200, 300));
    b->setScale(3.0f);
    b->setColor(engine::Color3B{10, 200, 30});
    d.touchEnded(engine::Vec2(200, 300));
    EXPECT_EQ(b->getScale(), 3.0f);
    EXPECT_EQ(b->getColor(), (engine::Color3B{10, 200, 30}));

    ButtonView* plain = ButtonView::create(false);
    scene()->addChild(plain);
    const Look before = lookOf(plain->button);
    d.touchBegan(engine::Vec2(200, 300));
    EXPECT_EQ(plain->getPressedNode(), nullptr);
    EXPECT_EQ(lookOf(plain->button), before);
    d.touchEnded(engine::Vec2(200, 300));
    EXPECT_EQ(plain->tapped, 1);
}

// A button held while its screen leaves the stage is restored.
TEST_F(BaseViewTest, LeavingTheStageReleasesTheButton) {
    ButtonView* v = ButtonView::create();
    scene()->addChild(v);
    const Look before = lookOf(v->button);
    director()->getEventDispatcher().touchBegan(engine::Vec2(200, 300));
    v->retain();
    v->removeFromParent();
    EXPECT_EQ(lookOf(v->button), before);
    v->release();
}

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
