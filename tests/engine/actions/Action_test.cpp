// Actions under fixed 1/60 s steps: exact timing of chains, composites, easing and jumps.

#include "engine/actions/Action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "support/CaseNames.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Holds one node in the running scene and a step counter, so that tests can state when something
// happens as a frame number instead of a time.
class ActionTest : public testing_support::EngineTest {
protected:
    // The node has to be in the scene before any action is expected to move: on a node outside it,
    // actions stand still, as PausedAndNotRunningNodesDoNotAdvance shows.
    void SetUp() override {
        EngineTest::SetUp();
        node_ = Node::create();
        scene()->addChild(node_);
    }
    // A call-back that notes the number of the step it fired in.
    CallFunc* mark(std::vector<int>* steps) {
        // The counter is read when the call-back fires, not when it is made. The vector is held by
        // pointer and must outlive the action.
        return CallFunc::create([this, steps] { steps->push_back(steps_); });
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so a call-back in the very first frame notes 1, not
            // 0.
            ++steps_;
            step(1);
        }
    }
    // A plain pointer that does not keep the node alive. After a test lets the node remove itself,
    // it must not be used again.
    Node* node_ = nullptr;
    // Steps since the start of the test, not since the latest runAction.
    int steps_ = 0;
};

struct TimingCase {
    const char* what;
    // A function, so that each test builds its own fresh action while it runs instead of sharing
    // one kept in the table.
    std::function<FiniteTimeAction*()> build;  // the part before the call-back
    int step;                                  // the step in which the call-back fires
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case in place of
// the raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.what << ", fires on step " << c.step;
}

// ActionTest already derives from the GoogleTest base class, so only the parameter interface is
// added here.
class ActionTiming : public ActionTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTiming, CallBackAfterItFiresOnTheExactStep) {
    std::vector<int> fired;
    node_->runAction(Sequence::create({GetParam().build(), mark(&fired)}));
    // Five steps more than needed: a call-back that fires late or a second time lands in the
    // vector and breaks the comparison with a single entry.
    run(GetParam().step + 5);
    EXPECT_EQ(fired, std::vector<int>{GetParam().step});
}

// The expected step is the duration times 60: 0.05 s gives 3 and 1.6 s gives 96. A delay of zero
// still needs one frame, so it fires on step 1.
INSTANTIATE_TEST_SUITE_P(
    Action, ActionTiming,
    ::testing::Values(
        TimingCase{"MoveTo0_3", [] { return MoveTo::create(0.3f, Vec2(10, 0)); }, 18},
        TimingCase{"Delay0_05", [] { return DelayTime::create(0.05f); }, 3},
        TimingCase{"Delay0_1", [] { return DelayTime::create(0.1f); }, 6},
        TimingCase{"Delay0_7", [] { return DelayTime::create(0.7f); }, 42},
        TimingCase{"Delay1_6", [] { return DelayTime::create(1.6f); }, 96},
        TimingCase{"Delay0", [] { return DelayTime::create(0); }, 1},
        TimingCase{"ThreeMovesOf0_1",
                   [] {
                       return Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)),
                                                MoveBy::create(0.1f, Vec2(1, 0)),
                                                MoveBy::create(0.1f, Vec2(1, 0))});
                   },
                   18},
        TimingCase{"NestedSequences",
                   [] {
                       // The parts add up across the nesting: 0.2 + 0.3 + 0.1 + 0.4 = 1 s, or 60
                       // steps. The empty call-back takes no time and must not cost a frame.
                       return Sequence::create(
                           {Sequence::create({DelayTime::create(0.2f), DelayTime::create(0.3f)}),
                            Sequence::create({DelayTime::create(0.1f), CallFunc::create([] {})}),
                            DelayTime::create(0.4f)});
                   },
                   60},
        TimingCase{
            "SpawnLongestPart",
            [] {
                // A spawn lasts as long as its longest part, here the 0.5 s delay, so 30 steps and
                // not the 48 of both parts in a row.
                return Spawn::create({MoveBy::create(0.3f, Vec2(5, 0)), DelayTime::create(0.5f)});
            },
            30},
        TimingCase{"RepeatThrice", [] { return Repeat::create(DelayTime::create(0.2f), 3); }, 36},
        TimingCase{"EasedMove",
                   [] { return EaseBackOut::create(MoveTo::create(0.3f, Vec2(50, 0))); }, 18},
        TimingCase{"JumpBy", [] { return JumpBy::create(0.5f, Vec2(10, 0), 20, 2); }, 30}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ActionTest, MoveToReachesItsTargetOnThe18thStepNotThe19th) {
    std::vector<int> fired;
    node_->runAction(Sequence::create({MoveTo::create(0.3f, Vec2(90, 0)), mark(&fired)}));
    run(17);
    // After 17 of 18 steps the node has covered 90 * 17 / 18 = 85. The end position is compared
    // exactly, so the last step must set the target itself and not a rounded value near it.
    EXPECT_NEAR(node_->getPositionX(), 85, 1e-3f);
    EXPECT_TRUE(fired.empty());
    run(1);
    EXPECT_EQ(node_->getPositionX(), 90);
    EXPECT_EQ(fired, std::vector<int>{18});
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// Each delay is 6 steps, so call-back i belongs on step 6 * (i + 1) and the last on step 300. An
// error carried from one part to the next would grow along the chain and push later call-backs off
// their step.
TEST_F(ActionTest, LongChainsDoNotDrift) {
    std::vector<int> fired;
    std::vector<FiniteTimeAction*> parts;
    for (int i = 0; i < 50; ++i) {
        parts.push_back(DelayTime::create(0.1f));
        parts.push_back(mark(&fired));
    }
    node_->runAction(Sequence::create(parts));
    run(310);
    ASSERT_EQ(fired.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(fired[i], 6 * (i + 1)) << "call-back " << i;
}

TEST_F(ActionTest, SpawnPartsEndOnTheirOwnSteps) {
    std::vector<int> shortEnd, longEnd, after;
    node_->runAction(Sequence::create(
        {Spawn::create({Sequence::create({MoveBy::create(0.3f, Vec2(30, 0)), mark(&shortEnd)}),
                        Sequence::create({DelayTime::create(0.6f), mark(&longEnd)})}),
         mark(&after)}));
    run(18);
    EXPECT_EQ(shortEnd, std::vector<int>{18});
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-4f);
    // Goes on to step 48, well past the end at 36. The call-back after the spawn shares step 36
    // with the end of its longer part: moving on to the next action costs no frame.
    run(30);
    EXPECT_EQ(longEnd, std::vector<int>{36});
    EXPECT_EQ(after, std::vector<int>{36});
}

TEST_F(ActionTest, RepeatRunsEachPassOnTime) {
    std::vector<int> fired, done;
    node_->runAction(Sequence::create(
        {Repeat::create(Sequence::create({DelayTime::create(0.2f), mark(&fired)}), 4),
         mark(&done)}));
    run(60);
    // Each pass takes 12 steps with no gap between passes, and the call-back after the repeat
    // fires on the same step as the last pass ends.
    EXPECT_EQ(fired, (std::vector<int>{12, 24, 36, 48}));
    EXPECT_EQ(done, std::vector<int>{48});
}

// Each pass starts from where the one before ended: three moves of 10 in 15 steps each reach 30 at
// step 45.
TEST_F(ActionTest, RepeatOfRelativeMoveAddsUp) {
    node_->runAction(Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 3));
    run(45);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsExactTimeOverManyPasses) {
    std::vector<int> fired;
    node_->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.5f), mark(&fired)})));
    run(60 * 120);  // two minutes
    // 7200 steps at 30 per pass make 240 passes. The loop below asserts, so it stops at the first
    // pass that is off instead of reporting all that follow.
    ASSERT_EQ(fired.size(), 240u);
    for (size_t i = 0; i < fired.size(); ++i) {
        ASSERT_EQ(fired[i], 30 * static_cast<int>(i + 1)) << "pass " << i;
    }
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverOfAMoveEndsEachPassWhereItStarted) {
    node_->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0))})));
    // A quarter of a second is half of the outward move, hence 5. At step 3600 exactly 60 passes
    // have ended, so the node is back at 0, and 30 steps later it is at the far end again.
    run(15);
    EXPECT_NEAR(node_->getPositionX(), 5, 1e-3f);
    run(60 * 60 - 15);
    EXPECT_NEAR(node_->getPositionX(), 0, 1e-3f);
    run(30);
    EXPECT_NEAR(node_->getPositionX(), 10, 1e-3f);
}

TEST_F(ActionTest, RepeatForeverOfAShortPassCatchesUpWithinAStep) {
    // A pass shorter than a step runs as often as the elapsed time says.
    int passes = 0;
    // One second holds 1 / 0.005 = 200 passes, a little over three per step. The tolerance of one
    // allows for rounding at the last pass.
    node_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.005f), CallFunc::create([&] { ++passes; })})));
    run(60);
    EXPECT_NEAR(passes, 200, 1);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantPassRunsOncePerStep) {
    int calls = 0;
    // A pass of no length can never use up the elapsed time, so catching up as in the test above
    // would not end. One run per step is the rule instead.
    node_->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    run(5);
    EXPECT_EQ(calls, 5);
}

// --- easing ---

struct EaseCase {
    // Progress from 0 to 1. The expected results may lie outside that range, since both curves
    // overshoot.
    float t;
    float backIn;
    float backOut;
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << "t " << c.t << ": back-in " << c.backIn << ", back-out " << c.backOut;
}

// The curves are plain functions of a number, so this needs neither the scene nor the clock of
// ActionTest.
class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, BackCurvesAtKnownPoints) {
    EXPECT_NEAR(ease::backIn(GetParam().t), GetParam().backIn, 1e-5f);
    EXPECT_NEAR(ease::backOut(GetParam().t), GetParam().backOut, 1e-5f);
}

// The two columns mirror each other: backOut(t) = 1 - backIn(1 - t). For 0.25 that is 1 -
// 0.1825903 = 0.8174097, with the 0.1825903 taken from the row for 0.75.
INSTANTIATE_TEST_SUITE_P(Action, Easing,
                         ::testing::Values(EaseCase{0, 0, 0},
                                           EaseCase{0.25f, -0.0641366f, 0.8174097f},
                                           EaseCase{0.5f, -0.0876975f, 1.0876975f},
                                           EaseCase{0.75f, 0.1825903f, 1.0641366f},
                                           EaseCase{1, 1, 1}),
                         [](const testing::TestParamInfo<EaseCase>& info) {
                             // Four characters keep "0.25" out of "0.250000". The dot is not
                             // allowed in a GoogleTest name, so the text goes through caseName.
                             return "At" + testing_support::caseName(std::to_string(info.param.t)
                                                                         .substr(0, 4));
                         });

TEST_F(ActionTest, EasedMoveOvershootsAndSettles) {
    node_->runAction(EaseBackOut::create(MoveTo::create(1, Vec2(100, 0))));
    run(30);
    EXPECT_NEAR(node_->getPositionX(), 108.76975f, 1e-2f);
    run(30);
    EXPECT_EQ(node_->getPositionX(), 100);

    // Starts from 100 and heads for 0. Half way the back-in curve is at -0.0876975, so the node
    // first moves away from its target, to about 108.77.
    node_->runAction(EaseBackIn::create(MoveTo::create(1, Vec2(0, 0))));
    run(30);
    EXPECT_NEAR(node_->getPositionX(), 100 + 100 * 0.0876975f, 1e-2f);
    run(30);
    EXPECT_EQ(node_->getPositionX(), 0);
}

TEST_F(ActionTest, EasedFadeStaysInRange) {
    node_->setOpacity(0);
    node_->runAction(EaseBackOut::create(FadeIn::create(1)));
    int highest = 0;
    for (int i = 0; i < 60; ++i) {
        run(1);
        highest = std::max(highest, static_cast<int>(node_->getOpacity()));
        // At the peak the curve asks for about 1.0877 * 255 = 277. Clamped, that stays 255;
        // wrapped into a byte it would be 21, which the floor of 200 catches in the second half.
        ASSERT_GE(node_->getOpacity(), i < 30 ? 0 : 200) << "step " << steps_;
    }
    EXPECT_EQ(highest, 255);
    EXPECT_EQ(node_->getOpacity(), 255);
}

// Three actions move the same node at once, and each may add only its own change. At step 30 y is
// 30 from the finished move plus 10 from the top of the hop; at step 60 the hop has given its 10
// back.
TEST_F(ActionTest, RelativeMovesAndJumpsAddUp) {
    node_->runAction(MoveBy::create(1, Vec2(60, 0)));
    node_->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
    node_->runAction(JumpBy::create(1, Vec2(0, 0), 10, 1));
    run(30);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 30 + 10, 1e-3f);
    run(30);
    EXPECT_NEAR(node_->getPositionX(), 60, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 30, 1e-3f);
}

// --- jumps ---

TEST_F(ActionTest, JumpByHopsToItsHeight) {
    node_->setPosition(10, 100);
    node_->runAction(JumpBy::create(1, Vec2(120, 0), 50, 2));
    const struct {
        // Steps since the point before, not since the start.
        int steps;
        Vec2 at;
    } points[] = {{15, {40, 150}}, {15, {70, 100}}, {15, {100, 150}}, {15, {130, 100}}};
    for (const auto& p : points) {
        run(p.steps);
        EXPECT_NEAR(node_->getPositionX(), p.at.x, 1e-2f) << steps_;
        EXPECT_NEAR(node_->getPositionY(), p.at.y, 1e-2f) << steps_;
    }
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, JumpToLandsOnItsTargetWithAFallingLine) {
    node_->setPosition(0, 100);
    node_->runAction(JumpTo::create(1, Vec2(0, 0), 30, 1));
    run(30);
    EXPECT_NEAR(node_->getPositionY(), 50 + 30, 1e-2f);  // half way down, plus the hop
    run(30);
    EXPECT_EQ(node_->getPosition(), Vec2(0, 0));
}

// --- property actions ---

TEST_F(ActionTest, PropertyActionsHalfWayAndAtTheEnd) {
    node_->setScale(1);
    node_->setRotation(10);
    node_->setOpacity(255);
    node_->runAction(Spawn::create({ScaleTo::create(0.5f, 2, 3), RotateTo::create(0.5f, 110),
                                    FadeTo::create(0.5f, 55), MoveBy::create(0.5f, Vec2(0, -20))}));
    // Half way through, each value is midway between start and target: x scale 1 to 2 gives 1.5,
    // rotation 10 to 110 gives 60, opacity 255 to 55 gives 155. Opacity is a whole number, so it
    // gets a tolerance of one.
    run(15);
    EXPECT_NEAR(node_->getScaleX(), 1.5f, 1e-3f);
    EXPECT_NEAR(node_->getScaleY(), 2.0f, 1e-3f);
    EXPECT_NEAR(node_->getRotation(), 60, 1e-3f);
    EXPECT_NEAR(node_->getOpacity(), 155, 1);
    EXPECT_NEAR(node_->getPositionY(), -10, 1e-3f);
    run(15);
    EXPECT_EQ(node_->getScaleX(), 2);
    EXPECT_EQ(node_->getScaleY(), 3);
    EXPECT_EQ(node_->getRotation(), 110);
    EXPECT_EQ(node_->getOpacity(), 55);
    node_->runAction(Sequence::create({FadeOut::create(0.1f), Hide::create()}));
    // A fade of 0.1 s is 6 steps. Hide takes effect in the step in which the fade ends, and Show
    // below shares its step with the start of the fade, so neither needs a seventh.
    run(6);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_FALSE(node_->isVisible());
    node_->runAction(Sequence::create({Show::create(), FadeIn::create(0.1f)}));
    run(6);
    EXPECT_TRUE(node_->isVisible());
    EXPECT_EQ(node_->getOpacity(), 255);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceAndTheNode) {
    std::vector<int> before, after;
    node_->runAction(Sequence::create(
        {DelayTime::create(0.1f), mark(&before), RemoveSelf::create(), mark(&after)}));
    // Four steps beyond the removal on step 6, enough for the call-back behind RemoveSelf to show
    // itself if the sequence went on.
    run(10);
    EXPECT_EQ(before, std::vector<int>{6});
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ActionTest, StopByTagAndStopAll) {
    Action* a = node_->runAction(MoveBy::create(1, Vec2(60, 0)));
    Action* b = node_->runAction(MoveBy::create(1, Vec2(0, 60)));
    // The tag is set after the action has started, and the lookup must still find it.
    a->setTag(3);
    EXPECT_EQ(node_->getActionByTag(3), a);
    run(1);
    node_->stopActionByTag(3);
    EXPECT_EQ(node_->getActionByTag(3), nullptr);
    run(1);
    // Both moves make 1 unit per step. The tagged one was stopped after the first step, the other
    // ran for two.
    EXPECT_NEAR(node_->getPositionX(), 1, 1e-4f);
    EXPECT_NEAR(node_->getPositionY(), 2, 1e-4f);
    node_->stopAction(b);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    node_->runAction(MoveBy::create(1, Vec2(60, 0)));
    node_->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Stopped before any step has run, so the two new moves leave x at 1.
    node_->stopAllActions();
    run(3);
    EXPECT_NEAR(node_->getPositionX(), 1, 1e-4f);
}

TEST_F(ActionTest, ActionStoppingItsOwnNodeFromACallBack) {
    int after = 0;
    node_->runAction(Sequence::create({CallFunc::create([this] { node_->stopAllActions(); }),
                                       CallFunc::create([&] { ++after; })}));
    // Added after the sequence, whose first call-back stops everything on the node during step 1.
    // The move must be gone before it shifts the node, and the second call-back must not run
    // although it is due in the same step.
    node_->runAction(MoveBy::create(1, Vec2(60, 0)));
    run(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node_->getPositionX(), 0);
}

TEST_F(ActionTest, PausedAndNotRunningNodesDoNotAdvance) {
    node_->runAction(MoveBy::create(1, Vec2(60, 0)));
    node_->pause();
    run(10);
    EXPECT_EQ(node_->getPositionX(), 0);
    node_->resume();
    // Time spent paused is not made up: after 10 paused steps and one running step the node is at
    // 1, not 11. The same holds for the steps a node spends outside the scene, checked below.
    run(1);
    EXPECT_NEAR(node_->getPositionX(), 1, 1e-4f);

    RefPtr<Node> off = Node::create();  // kept across the frames before it enters
    off->runAction(MoveBy::create(1, Vec2(60, 0)));
    run(10);
    EXPECT_EQ(off->getPositionX(), 0);
    scene()->addChild(off.get());
    run(1);
    EXPECT_NEAR(off->getPositionX(), 1, 1e-4f);
}

TEST_F(ActionTest, NodeReleasedByItsOwnActionIsDestroyedSafely) {
    // Counted while the node exists but before its actions do. Ending at one less therefore means
    // that the node and everything made for the sequence were freed.
    const int64_t before = Ref::liveCount();
    node_->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create()}));
    node_ = nullptr;
    // The delay ends on step 3. The steps after it would touch the destroyed node if the action
    // were still being run.
    run(5);
    EXPECT_EQ(Ref::liveCount(), before - 1) << "the node and its finished actions are gone";
}

}  // namespace
