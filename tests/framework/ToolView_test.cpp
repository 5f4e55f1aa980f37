/*
 * Sends finger touches to a staged tray and checks what comes of them: which node is picked,
 * whether the press becomes a tap or a lift, and what a drag leaves behind. A lift hides the tool
 * and puts a copy on the effect layer; the release sends that copy back, so the tests advance time
 * before they expect the tool to show again. The effect layer, the recorded audio and
 * LumoDrawManager outlive a single tray, which is why some tests check them after the tray or the
 * drag is gone.
 */
#include "framework/ToolView.h"

#include <gtest/gtest.h>

#include "app/LumoSoundManager.h"
#include "engine/render/MotionStreak.h"
#include "framework/TrayFixture.h"

namespace {

using namespace lumo;
using tray_fixture::FixtureTray;
using tray_fixture::TrayTest;
using Op = engine::RecordingAudio::Op;

class ToolViewTest : public TrayTest {};

TEST_F(ToolViewTest, ShadowsAndNoclickAreSkippedNotBlockers) {
    FixtureTray* t = stage();
    // The bottle lies under its shadow and under a "noclick" node: it is still picked.
    down(100, 60);
    EXPECT_EQ(t->getClickNode(), t->node("tool1/pingzi"));
    up(100, 60);
    // Where only the "noclick" node is hit, no tool is picked: the strip behind takes it.
    down(145, 105);
    EXPECT_EQ(t->getClickNode(), t->getUINode()->getChildByName("bg"));
    up(145, 105);
}

TEST_F(ToolViewTest, ANarrowToolTakesTouchesEightyUnitsAcross) {
    FixtureTray* t = stage();
    engine::Node* bottle = t->node("tool1/pingzi");
    bottle->setScaleX(0.5f);  // drawn 40 units wide around x 100, as a lipstick
    // The drawn bottle spans x 80 to 120, so 65 and 135 miss the picture and are picked only
    // through the widened area. Eighty units centred on 100 reach from 60 to 140, which leaves 55
    // and 145 outside.
    const struct {
        float x;
        bool picked;
    } cases[] = {{100, true}, {135, true}, {65, true}, {145, false}, {55, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        down(c.x, 60);
        EXPECT_EQ(t->getClickNode() == bottle, c.picked);
        up(c.x, 60);
        // Lets the movement that a tap starts play on before the next position is tried.
        step(30);
    }
}

// One drag from the tool at (250, 60): the window size, the tray's orientation, the finger's total
// travel and whether the tool must have left the tray by the end of it.
struct LiftCase {
    engine::Size frame;
    bool vertical;
    float dx, dy;  // window pixels, y up
    bool lifts;
};

TEST_F(ToolViewTest, LiftsOnlyPastSixtyScaledPixelsAwayFromTheTray) {
    // The limit scales with the window: 60 pixels at 768 x 1024, but 30 at 384 x 512. Reaching it
    // is enough, as 60 lifts and 59 does not. Only travel away from the tray counts: upwards for a
    // flat tray, to the left for a vertical one, so 200 pixels along the other axis lift nothing.
    const LiftCase cases[] = {
        {{768, 1024}, false, 0, 59, false},  {{768, 1024}, false, 0, 60, true},
        {{768, 1024}, false, 200, 0, false}, {{768, 1024}, false, -200, 10, false},
        {{384, 512}, false, 0, 29, false},   {{384, 512}, false, 0, 30, true},
        {{768, 1024}, true, -60, 0, true},   {{768, 1024}, true, -59, 0, false},
        {{768, 1024}, true, 0, 200, false},
    };
    for (const LiftCase& c : cases) {
        director()->setFrameSize(c.frame);
        FixtureTray* t = stage();
        t->setIsVertical(c.vertical);
        down(250, 60);
        // A sideways drag of the strip moves the pages; a sideways drag of a tool is the same
        // gesture, so slide in small steps as a finger does.
        for (int i = 1; i <= 10; ++i) {
            // The tenth step lands exactly on the full travel, so a case of 60 meets the limit
            // with its last move and a case of 59 stays one pixel short.
            move(250 + c.dx * float(i) / 10, 60 + c.dy * float(i) / 10);
            step();
        }
        // Checked while the finger is still down, because the release ends the drag.
        EXPECT_EQ(t->getIsDragging(), c.lifts)
            << c.frame.width << " vertical " << c.vertical << " by " << c.dx << "," << c.dy;
        up(250 + c.dx, 60 + c.dy);
        // Half a second covers the copy's 0.3 s flight back. Tray and effect layer are then both
        // detached, so that nothing of this case stays in the scene for the next window size.
        advance(0.5);
        t->removeFromParent();
        LumoEffectLayer::getInstance()->removeFromParent();
    }
}

TEST_F(ToolViewTest, TapCountsWithinFiftyPixelsAfterTruncation) {
    // Each axis is judged by itself, and the difference is cut to a whole number towards zero:
    // 50.9 counts as 50 and is a tap, 51 is not. The diagonal case is about 72 pixels long and
    // still a tap. Cutting the positions instead would fail it, since 100 - 50.9 = 49.1 would
    // become 49, a difference of -51.
    struct Case {
        float dx, dy;
        bool tap;
    } cases[] = {{50, 0, true}, {50.9f, 0, true}, {51, 0, false}, {0, -50, true},
                 {-50.9f, 50.9f, true}, {-51, 0, false}, {0, -51, false}};
    FixtureTray* t = stage();
    for (const Case& c : cases) {
        // One tray serves all the cases and its counter keeps growing, so each case compares with
        // the count before its own touch.
        const int before = t->clicks;
        audio_->clearCalls();
        down(100, 60);
        // Even the longest upward travel here, 50.9, stays below the 60 pixels of a lift, so a
        // case that is no tap does not turn into a drag.
        move(100 + c.dx / 2, 60 + c.dy / 2);
        up(100 + c.dx, 60 + c.dy);
        EXPECT_EQ(t->clicks - before, c.tap ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(audio_->count(Op::PlayEffect, "click_btn.mp3"), c.tap ? 1u : 0u);
        // Sideways moves drag the pages along; going back to page 1 puts the bottle under (100,
        // 60) again for the next case.
        t->setCurrentPage(1);
        t->onInitPage(true);
        advance(0.6);
    }
}

TEST_F(ToolViewTest, TapOnAShieldPlaysNothingAndCallsNoHook) {
    FixtureTray* t = stage();
    audio_->clearCalls();
    down(600, 60);  // the group's "bg"
    EXPECT_EQ(t->getClickNode(), t->node("tool1/bg"));
    move(600, 130);  // even far up: a shield is never lifted
    // Released exactly where it was pressed, so the distance rule of a tap is met and only the
    // kind of node keeps the click and its sound away.
    up(600, 60);
    EXPECT_FALSE(t->getIsDragging());
    EXPECT_EQ(t->clicks, 0);
    EXPECT_EQ(audio_->count(Op::PlayEffect), 0u);
}

TEST_F(ToolViewTest, DragThroughTheDispatcherFromTouchDownToDrop) {
    FixtureTray* t = stage();
    engine::Node* bottle = t->node("tool1/pingzi");
    engine::Node* shadow = t->node("tool1/yingzi");
    down(100, 60);
    int frames = 0;
    // The moves go to y 70, 80, 90, 100, 110 and 120; the sixth is 60 above the start and lifts
    // the tool, which ends the loop with frames at 6. The bound of 200 ends it too if no lift
    // comes.
    for (float y = 70; !t->getIsDragging() && y < 200; y += 10, ++frames) {
        move(100, y);
        step();
    }
    EXPECT_EQ(frames, 6) << "lifted once 60 pixels above the start";
    ASSERT_TRUE(t->getIsDragging());
    EXPECT_EQ(t->lifted, 1);
    // The use is recorded at the lift, not at the drop: the finger is still down here.
    EXPECT_TRUE(t->getIsToolUsed(0));
    EXPECT_FALSE(t->getIsToolUsed(1));

    // The copy is on the effect layer under the finger; the tool and its shadow are hidden.
    engine::Node* copy = copyOnLayer();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, t->getDropingView());
    EXPECT_EQ(copy->getLocalZOrder(), LumoEffectLayer::kDropViewZ);
    EXPECT_EQ(copy->getPosition(), engine::Vec2(100, 120));
    EXPECT_FALSE(bottle->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(audio_->playingCount("pour.mp3"), 1u);
    EXPECT_GT(copy->getRotation(), 15.f) << "starts turned and straightens";

    move(300, 400);
    advance(0.35);
    EXPECT_EQ(copy->getPosition(), engine::Vec2(300, 400));
    EXPECT_FLOAT_EQ(copy->getRotation(), 0.f);
    EXPECT_NE(bottle->getRotation(), 0.f) << "the tool left behind wiggles";

    // The release ends the drag, the sound and the wiggle at once, and the hidden tool is back in
    // its place before the copy has landed. Only its visibility waits for the landing, otherwise
    // tool and copy would show together.
    up(300, 400);
    EXPECT_FALSE(t->getIsDragging());
    EXPECT_EQ(t->dropped, 1);
    EXPECT_EQ(bottle->getPosition(), engine::Vec2(100, 60));
    EXPECT_FLOAT_EQ(bottle->getRotation(), 0.f);
    EXPECT_EQ(audio_->playingCount("pour.mp3"), 0u);
    step(6);
    ASSERT_NE(copyOnLayer(), nullptr) << "the copy flies back for 0.3 s";
    EXPECT_FALSE(bottle->isVisible());
    // Together with the six frames before, this goes past the 0.3 s of the flight.
    advance(0.3);
    EXPECT_EQ(copyOnLayer(), nullptr);
    EXPECT_EQ(t->getDropingView(), nullptr);
    EXPECT_EQ(t->getDropNode(), nullptr);
    EXPECT_TRUE(bottle->isVisible());
    EXPECT_TRUE(shadow->isVisible());

    // A new touch reaches the tray again.
    down(250, 60);
    EXPECT_EQ(t->getClickNode(), t->node("tool1/shua"));
    up(250, 60);
}

TEST_F(ToolViewTest, ReleaseRestoresEachNodesOwnPlaceInTheMiddleOfAWiggle) {
    FixtureTray* t = stage();
    t->setCurrentPage(2);
    t->onInitPage(true);
    advance(0.3);
    // Two nodes share the name "ping" and the tag 5; the second one is dragged.
    engine::Node* second = t->getToolRoot()->getChildByName("tool2")->getChildren()[1];
    ASSERT_EQ(second->getName(), "ping");
    down(250, 60);
    ASSERT_EQ(t->getClickNode(), second);
    move(250, 130);
    ASSERT_TRUE(t->getIsDragging());
    advance(0.35);  // halfway through a swing, raised
    EXPECT_NE(second->getRotation(), 0.f);
    EXPECT_NE(second->getPosition(), engine::Vec2(250, 60));
    up(250, 130);
    // A place looked up by name or tag could give the second node the first one's (100, 60), so
    // each node has to keep its own. The check comes right after the release, with no frame in
    // between to hide a wrong place.
    EXPECT_EQ(second->getPosition(), engine::Vec2(250, 60));
    EXPECT_FLOAT_EQ(second->getRotation(), 0.f);
    advance(0.4);
    t->onInitTool();
    EXPECT_EQ(t->getToolRoot()->getChildByName("tool2")->getChildren()[0]->getPosition(),
              engine::Vec2(100, 60));
    EXPECT_EQ(second->getPosition(), engine::Vec2(250, 60));
}

TEST_F(ToolViewTest, BoxesOpenAndCloseByTap) {
    FixtureTray* t = stage();
    engine::Node* closed = t->node("tool1/he_guan");
    engine::Node* open = t->node("tool1/he_kai");
    engine::Node* otherClosed = t->node("tool2/xiang_guan");
    engine::Node* otherOpen = t->node("tool2/xiang_kai");
    // With no box given, every pair goes to its closed state.
    t->onDecodeHeZiState(nullptr);
    EXPECT_TRUE(closed->isVisible());
    EXPECT_FALSE(open->isVisible());
    EXPECT_TRUE(otherClosed->isVisible());
    EXPECT_FALSE(otherOpen->isVisible());
    // Names no longer than their suffix count as boxes of an empty name: "guan" shown,
    // "xkai" hidden.
    EXPECT_TRUE(t->node("tool1/guan")->isVisible());
    EXPECT_FALSE(t->node("tool1/xkai")->isVisible());

    // Both pictures of the box take their taps at this spot, so the visible one of the two is what
    // gets picked.
    down(400, 60);  // the closed box
    up(400, 60);
    EXPECT_FALSE(closed->isVisible());
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(otherClosed->isVisible());
    EXPECT_FALSE(otherOpen->isVisible());
    // The open box is remembered by its base name: "he_guan" without the suffix "_guan".
    EXPECT_EQ(t->getOpenBox(), "he");

    down(400, 60);  // now the open box
    up(400, 60);
    EXPECT_TRUE(closed->isVisible());
    EXPECT_FALSE(open->isVisible());

    // A short name given directly gives an empty base, not a read past its start.
    engine::Node* odd = tray_fixture::box("_guan", 9, 0, 0);
    t->getToolRoot()->getChildByName("tool1")->addChild(odd);
    t->onDecodeHeZiState(odd);
    EXPECT_TRUE(closed->isVisible());
}

TEST_F(ToolViewTest, DraggingABottleLiftsItsApplicator) {
    FixtureTray* t = stage();
    engine::Node* bottle = t->node("tool1/gao");
    engine::Node* applicator = t->node("tool1/gaotou");
    down(100, 200);
    move(100, 270);
    ASSERT_TRUE(t->getIsDragging());
    // The press is on "gao", yet the node being dragged is "gaotou". Hiding, putting back and
    // showing again therefore concern "gaotou" and its own place at (250, 200), not the place that
    // was touched.
    EXPECT_EQ(t->getDropNode(), applicator);
    EXPECT_FALSE(applicator->isVisible());
    EXPECT_TRUE(bottle->isVisible());
    EXPECT_EQ(bottle->getNumberOfRunningActions(), 0u) << "the bottle does not wiggle";
    up(100, 270);
    EXPECT_EQ(applicator->getPosition(), engine::Vec2(250, 200));
    advance(0.4);
    EXPECT_TRUE(applicator->isVisible());
}

TEST_F(ToolViewTest, RefusedLiftLeavesTheToolPressedForALaterMove) {
    FixtureTray* t = stage();
    down(500, 200);
    move(500, 270);
    EXPECT_FALSE(t->getIsDragging());
    EXPECT_EQ(t->getClickNode(), t->node("tool1/refuse"));
    // The node is still pressed after the refusal, so this move asks for the lift again without a
    // new touch: refused 70 above the start, granted at 80.
    move(500, 280);
    EXPECT_TRUE(t->getIsDragging());
    up(500, 280);
    advance(0.4);
}

TEST_F(ToolViewTest, TrailIsForgottenWhenItGoesEvenWithTheLayerEmptied) {
    FixtureTray* t = stage();
    for (int round = 0; round < 2; ++round) {
        down(250, 60);
        move(250, 130);
        ASSERT_TRUE(t->getIsDragging());
        ASSERT_NE(t->getTrail(), nullptr);
        EXPECT_EQ(t->getTrail()->getParent(), LumoEffectLayer::getInstance());
        // The second round removes the trail and the copy behind the tray's back in the middle of
        // a drag. The move and the release that follow must cope without them, and the tool must
        // show again although no copy is left to land.
        if (round == 1)
            LumoEffectLayer::getInstance()->removeAllChildren();  // a screen change
        move(260, 200);
        up(260, 200);
        EXPECT_EQ(t->getTrail(), nullptr);
        advance(0.4);
        EXPECT_EQ(copyOnLayer(), nullptr);
        EXPECT_TRUE(t->node("tool1/shua")->isVisible());
    }
}

TEST_F(ToolViewTest, LeavingTheStageInTheMiddleOfADragCancelsIt) {
    const std::string canvasFile = picture("canvas", 64, 64, 0);
    const std::string paintFile = picture("ink", 64, 64, 255);
    engine::Sprite* canvas = engine::Sprite::create(canvasFile);
    canvas->setAnchorPoint(engine::Vec2());
    canvas->setPosition(200, 100);
    scene()->addChild(canvas);
    FixtureTray* t = stage(3, canvas, canvasFile, paintFile);
    down(250, 60);
    move(250, 130);
    ASSERT_TRUE(t->getIsDragging());
    move(230, 140);
    LumoDrawManager* paint = LumoDrawManager::getInstance();
    EXPECT_EQ(paint->getTargetSprite(), canvas);
    // No time is advanced between the moves and this check, so shapes still wait in the queue and
    // the cancellation has something to discard.
    EXPECT_FALSE(paint->getShapeQueue().empty());
    EXPECT_EQ(audio_->playingCount("brush.mp3"), 1u);

    t->removeFromParent();  // a timed screen change: the tray is gone
    EXPECT_EQ(copyOnLayer(), nullptr);
    EXPECT_EQ(LumoEffectLayer::getInstance()->getChildrenCount(), 0u) << "no trail left either";
    EXPECT_EQ(audio_->playingCount("brush.mp3"), 0u);
    EXPECT_TRUE(LumoSoundManager::getInstance()->loopEffects().empty());
    // The canvas stays in the scene, so a target or queued shapes left behind would let the
    // cancelled stroke go on after its tray is gone.
    EXPECT_EQ(paint->getTargetSprite(), nullptr);
    EXPECT_TRUE(paint->getShapeQueue().empty());
    // The finger goes on and lifts; nothing points at the freed tray or its nodes.
    move(240, 150);
    up(240, 150);
    advance(0.5);
    down(250, 60);
    up(250, 60);
}

TEST_F(ToolViewTest, PaintingToolPaintsUnderTheFingerAndEndsItsStrokeOnDrop) {
    const std::string canvasFile = picture("canvas", 64, 64, 0);
    const std::string paintFile = picture("ink", 64, 64, 255);
    engine::Sprite* canvas = engine::Sprite::create(canvasFile);
    canvas->setAnchorPoint(engine::Vec2());
    canvas->setPosition(200, 100);
    scene()->addChild(canvas);
    FixtureTray* t = stage(3, canvas, canvasFile, paintFile);
    down(250, 60);
    move(250, 130);  // lifted here: the first dab at (50, 30) of the canvas
    move(220, 140);  // and a band to (20, 40)
    advance(0.1);
    const engine::Image* img = LumoDrawManager::getInstance()->getInitImage();
    // Reads the first of a pixel's four bytes. Rows are stored from the top while y counts from
    // the bottom, hence 63 - y: (50, 30) is in row 33, at byte (33 * 64 + 50) * 4 = 8648.
    const auto red = [&](int x, int y) {
        return img->getData()[(size_t(63 - y) * 64 + x) * 4];
    };
    EXPECT_EQ(red(50, 30), 255);
    // (35, 35) is the midpoint between the two touches at (50, 30) and (20, 40); no touch landed
    // there, so only the band between them can have coloured it.
    EXPECT_EQ(red(35, 35), 255) << "gap filled";
    EXPECT_EQ(red(5, 5), 0);
    EXPECT_EQ(canvas->getTexture(), LumoDrawManager::getInstance()->getCanvasTexture(canvasFile));
    up(220, 140);
    // Shorter than the copy's 0.3 s flight: the stroke is over without waiting for the landing.
    advance(0.2);
    EXPECT_EQ(LumoDrawManager::getInstance()->getTargetSprite(), nullptr);
    EXPECT_TRUE(t->getIsToolUsed(1));
}

TEST_F(ToolViewTest, HintJumpsForEverUntilTheToolsAreReset) {
    FixtureTray* t = stage();
    engine::Node* last = t->node("tool3/last");
    t->onForeverJumpTool("last");
    advance(1.25);
    EXPECT_NE(last->getPosition(), engine::Vec2(100, 60));
    // No time passes before the checks, so the reset itself has to put the node back and stop the
    // endless jump; an action left running would carry it off again.
    t->onInitTool();
    EXPECT_EQ(last->getPosition(), engine::Vec2(100, 60));
    EXPECT_EQ(last->getNumberOfRunningActions(), 0u);

    // A tapped tool jumps once; its shadow hides and comes back after the jump.
    down(100, 60);
    up(100, 60);
    EXPECT_EQ(t->taps, 1);
    EXPECT_FALSE(t->node("tool1/yingzi")->isVisible());
    advance(0.55);
    EXPECT_TRUE(t->node("tool1/yingzi")->isVisible());
    EXPECT_EQ(t->node("tool1/pingzi")->getPosition(), engine::Vec2(100, 60));
}

}  // namespace
