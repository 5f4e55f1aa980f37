// Node schedules under fixed 1/60 s steps: intervals, repeat counts, delays, unscheduling
// from inside a call-back, and pausing.

#include "engine/sched/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace {
using engine::Node;

class SchedulerTest : public testing_support::EngineTest {
protected:
    // The base class has to go first, as it provides the scene that node_ is added to.
    void SetUp() override {
        EngineTest::SetUp();
        node_ = Node::create();
        scene()->addChild(node_);
    }
    // The counter goes up before the frame runs, so a call-back in the first frame reads 1. A test
    // that calls step directly leaves steps_ behind.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps_;
            step(1);
        }
    }
    // A call-back that notes the step it ran in.
    std::function<void(float)> mark(std::vector<int>* steps) {
        // The vector is captured by pointer and has to live as long as the schedule can fire.
        return [this, steps](float) { steps->push_back(steps_); };
    }
    // Not owned: the scene keeps it alive, and it dangles once the node has been removed and
    // released.
    Node* node_ = nullptr;
    int steps_ = 0;
};

struct ScheduleCase {
    const char* what;
    float interval;
    // Calls after the first one: 0 fires once, 1 twice, and kForever without end.
    unsigned repeat;
    // Seconds until the first call. A delay above zero takes the place of the first interval and
    // is not added to it.
    float delay;
    int steps;
    // Step numbers from 1, with a step listed twice when the timer fires twice in it.
    std::vector<int> fired;
};

void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.what;
}

class ScheduleTiming : public SchedulerTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ScheduleTiming, FiresOnTheExpectedSteps) {
    const auto& c = GetParam();
    std::vector<int> fired;
    node_->schedule(mark(&fired), "t", c.interval, c.repeat, c.delay);
    run(c.steps);
    EXPECT_EQ(fired, c.fired);
}

constexpr unsigned kForever = Node::kRepeatForever;

// At 60 steps a second 0.1 s is 6 steps and 0.25 s is 15, so "DelayThenInterval" fires on 15, 21
// and 27. With 0.01 s the calls fall due at 0.01, 0.02, 0.03 and 0.04 s, and the steps end at
// about 0.017, 0.033 and 0.05 s: one call in step 1, two in step 2, one in step 3.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, ScheduleTiming,
    ::testing::Values(ScheduleCase{"EveryFrame", 0, kForever, 0, 4, {1, 2, 3, 4}},
                      ScheduleCase{"EveryFrameTwice", 0, 1, 0, 4, {1, 2}},
                      ScheduleCase{"Interval0_1", 0.1f, kForever, 0, 20, {6, 12, 18}},
                      ScheduleCase{"Interval0_1Repeat1", 0.1f, 1, 0, 40, {6, 12}},
                      ScheduleCase{"OnceAfterDelay", 0, 0, 0.5f, 60, {30}},
                      ScheduleCase{"DelayThenInterval", 0.1f, 2, 0.25f, 60, {15, 21, 27}},
                      ScheduleCase{"DelayThenEveryFrame", 0, 2, 0.05f, 10, {3, 4, 5}},
                      ScheduleCase{"IntervalBelowAStep", 0.01f, 3, 0, 10, {1, 2, 2, 3}}),
    [](const auto& info) { return std::string(info.param.what); });

// Frame times are floats: a time of k steps written as a number may lie a hair above the
// sum of k frame times. The scheduler lets a timer fire when its time is reached to within
// a microsecond, no more: 0.5 us above k steps still fires on step k, 5 us above waits for
// the next step.
constexpr float kStep = 1.0f / 60.0f;
// Adds the same float frame time the steps use, but in double, so the sum gains no float error of
// its own and is rounded once at the end. Near 0.1 s floats lie less than 0.01 us apart, fine
// enough to keep an excess of 0.5 us.
float stepsAnd(int k, double seconds) {
    double sum = 0;
    for (int i = 0; i < k; ++i)
        sum += kStep;
    return static_cast<float>(sum + seconds);
}

struct ToleranceCase {
    const char* what;
    bool delay;  // the time is a delay, not an interval
    double over;  // seconds above 6 steps
    int firstStep;
};

std::ostream& operator<<(std::ostream& os, const ToleranceCase& c) {
    return os << c.what;
}

class ScheduleTolerance : public SchedulerTest,
                          public ::testing::WithParamInterface<ToleranceCase> {};

// Six steps are about 0.1 s. With a repeat of 0 the timer fires once, and ten steps leave room for
// both answers, step 6 within the tolerance and step 7 beyond it.
TEST_P(ScheduleTolerance, ATimeWithinAMicrosecondOfAStepFiresOnIt) {
    const auto& c = GetParam();
    std::vector<int> fired;
    const float t = stepsAnd(6, c.over);
    if (c.delay)
        node_->schedule(mark(&fired), "t", 0, 0, t);
    else
        node_->schedule(mark(&fired), "t", t, 0, 0);
    run(10);
    // Fatal, because the next line reads fired[0].
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], c.firstStep);
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, ScheduleTolerance,
    ::testing::Values(ToleranceCase{"IntervalAHairOver", false, 5e-7, 6},
                      ToleranceCase{"IntervalBeyondTheTolerance", false, 5e-6, 7},
                      ToleranceCase{"DelayAHairOver", true, 5e-7, 6},
                      ToleranceCase{"DelayBeyondTheTolerance", true, 5e-6, 7}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SchedulerTest, FiftyMillisecondScheduleFires20TimesASecond) {
    int count = 0;
    float total = 0;
    node_->schedule(
        [&](float dt) {
            ++count;
            total += dt;
        },
        "paint", 0.05f);
    run(60);
    // An interval of 0.05 s is 3 steps, so 60 steps give 20 calls.
    EXPECT_EQ(count, 20);
    // Each call is handed the time since the one before, about 0.05 s, and not the frame time;
    // with the latter the total would be only a third of a second.
    EXPECT_NEAR(total, 1.0f, 1e-4f);
    // The other 59 seconds of the minute. If each firing restarted from zero and dropped what was
    // left over, small errors would add up and calls would go missing.
    run(60 * 59);
    EXPECT_EQ(count, 20 * 60) << "no drift over a minute";
}

TEST_F(SchedulerTest, EveryFrameScheduleGetsTheFrameTime) {
    std::vector<float> dts;
    node_->scheduleOnce([&](float dt) { dts.push_back(dt); }, 0, "once");
    node_->schedule([&](float dt) { dts.push_back(dt); }, "each", 0, 0);
    run(3);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[0], 1.f / 60);
    EXPECT_FLOAT_EQ(dts[1], 1.f / 60);
}

TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallback) {
    int count = 0;
    node_->schedule(
        [&](float) {
            ++count;
            node_->unschedule("self");
        },
        "self", 0.01f);  // would fire twice in some steps
    run(10);
    // Left alone, the timer would fire 16 times in these ten steps. The removal has to hold at
    // once, although the timer is in the middle of its own call.
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(node_->isScheduled("self"));
}

// Both timers are due in step 1 and "a" runs first. Since "b" is gone by its turn, it must not
// fire, even if the scheduler picked the due timers before the first call.
TEST_F(SchedulerTest, CallbackUnschedulingALaterTimerOfTheSameFrame) {
    std::vector<int> a, b;
    node_->schedule(
        [&](float) {
            a.push_back(steps_);
            node_->unschedule("b");
        },
        "a", 0, 0);
    node_->schedule(mark(&b), "b", 0);
    run(3);
    EXPECT_EQ(a, std::vector<int>{1});
    EXPECT_TRUE(b.empty());
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesIt) {
    std::vector<int> first, second;
    node_->schedule(mark(&first), "k", 0.1f);
    run(6);
    node_->schedule(mark(&second), "k", 0.05f);
    run(6);
    EXPECT_EQ(first, std::vector<int>{6});
    // The new interval counts from the moment of rescheduling, step 6, so its calls come 3 and 6
    // steps later. The old timer would have fired again on step 12.
    EXPECT_EQ(second, (std::vector<int>{9, 12}));
}

TEST_F(SchedulerTest, ReschedulingItselfFromItsCallback) {
    std::vector<int> fired;
    std::function<void(float)> again = [&](float) {
        fired.push_back(steps_);
        // The key is the one whose call is running. A scheduler that dropped a finished one-shot
        // timer by key after the call would delete the new timer with it, and the list would end
        // at 6.
        node_->scheduleOnce(again, 0.1f, "again");
    };
    node_->scheduleOnce(again, 0.1f, "again");
    run(20);
    EXPECT_EQ(fired, (std::vector<int>{6, 12, 18}));
}

TEST_F(SchedulerTest, CallbackThatDestroysItsOwnNode) {
    step(1);  // the pool lets go: the parent is the node's last owner
    const int64_t live = engine::Ref::liveCount();
    int count = 0;
    node_->schedule(
        [&](float) {
            node_->removeFromParent();
            // Still alive until the call-back returns.
            if (!node_->isRunning())
                ++count;
        },
        "die", 0);
    Node* other = Node::create();
    scene()->addChild(other);
    int otherCount = 0;
    other->schedule([&](float) { ++otherCount; }, "live", 0);
    run(3);
    EXPECT_EQ(count, 1);
    // A node vanishing in the middle of a frame must not cost the other node its turn in that
    // frame.
    EXPECT_EQ(otherCount, 3);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(engine::Ref::liveCount(), live) << "the node went, the other one came";
}

TEST_F(SchedulerTest, PausedNodeKeepsItsTimeAndResumes) {
    std::vector<int> fired;
    node_->schedule(mark(&fired), "t", 0.1f);
    run(3);
    node_->pause();
    run(30);
    node_->resume();
    run(3);
    // Three steps before the pause and three after it make up the 6 steps of 0.1 s. Had time run
    // on during the pause, the timer would have fired on step 34.
    EXPECT_EQ(fired, std::vector<int>{36});
    EXPECT_TRUE(node_->isPaused() == false);
}

TEST_F(SchedulerTest, NodeOutsideTheSceneWaitsUntilItEnters) {
    std::vector<int> fired;
    engine::RefPtr<Node> off = Node::create();  // kept across the frames before it enters
    off->schedule(mark(&fired), "t", 0);
    run(5);
    EXPECT_TRUE(fired.empty());
    scene()->addChild(off.get());
    run(2);
    EXPECT_EQ(fired, (std::vector<int>{6, 7}));
}

// The pause belongs to the node, not to the timers it had at the time, so one added later has to
// wait as well.
TEST_F(SchedulerTest, PausedNodeSchedulingSomethingNewStaysPaused) {
    std::vector<int> fired;
    node_->pause();
    node_->schedule(mark(&fired), "t", 0);
    run(3);
    EXPECT_TRUE(fired.empty());
    node_->resume();
    run(1);
    EXPECT_EQ(fired, std::vector<int>{4});
}

TEST_F(SchedulerTest, ScheduleUpdateCallsUpdate) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* c = engine::finishCreate(new Counter());
    scene()->addChild(c);
    c->scheduleUpdate();
    run(3);
    c->unscheduleUpdate();
    run(3);
    EXPECT_EQ(c->updates, 3);
}

}  // namespace
