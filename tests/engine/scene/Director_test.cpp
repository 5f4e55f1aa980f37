// The director's frame: the order of its phases, the stopped loop, cross-thread work.

#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/core/AutoreleasePool.h"
#include "support/EngineTest.h"

namespace {
using engine::Node;

// Steps the director by hand and checks what one frame does and in what order. The tests queue
// work, schedules, actions or scenes first, call step(), then compare logs and counters that the
// lambdas captured by reference. Those locals must still be alive in whichever step runs the
// lambdas. Nothing queued or scheduled here runs until a step is taken, which is what lets the
// tests look at the state before and after it.
class DirectorTest : public testing_support::EngineTest {};

// A Ref that notes when it is destroyed.
struct Marker : engine::Ref {
    std::vector<std::string>* log;
    explicit Marker(std::vector<std::string>* l) : log(l) {}
    // The pool holds the marker's only reference, so the destructor runs at the moment the pool
    // drains and puts that moment in the log.
    ~Marker() override { log->push_back("drain"); }
};

// Notes each painted frame.
struct LogPainter : engine::FramePainter {
    std::vector<std::string>* log;
    explicit LogPainter(std::vector<std::string>* l) : log(l) {}
    void paint(engine::Scene*, engine::Size size) override {
        log->push_back("paint " + std::to_string(static_cast<int>(size.width)));
    }
};

TEST_F(DirectorTest, TickRunsQueuedWorkSchedulesActionsPaintsThenDrainsThePool) {
    std::vector<std::string> log;
    director()->setPainter(std::make_unique<LogPainter>(&log));
    Node* n = Node::create();
    scene()->addChild(n);
    // The action is started before the schedule and the queued work comes last, so the expected
    // order cannot simply be the order of registration.
    n->runAction(engine::CallFunc::create([&] { log.push_back("action"); }));
    n->schedule([&](float) { log.push_back("schedule"); }, "s", 0, 0);
    director()->performInMainThread([&] { log.push_back("queued"); });
    (new Marker(&log))->autorelease();
    step(1);
    // The painter keeps a pointer to the local log, so it has to be gone before the log is.
    director()->setPainter(nullptr);
    EXPECT_EQ(log,
              (std::vector<std::string>{"queued", "schedule", "action", "paint 768", "drain"}));
    EXPECT_EQ(director()->getFrameCount(), 1u);
}

TEST_F(DirectorTest, StoppedLoopTicksNothing) {
    int ticks = 0, queued = 0;
    Node* n = Node::create();
    scene()->addChild(n);
    n->schedule([&](float) { ++ticks; }, "s");
    director()->stopAnimation();
    director()->performInMainThread([&] { ++queued; });
    engine::Ref* pending = Node::create();
    pending->retain();  // checked after the stopped ticks
    step(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(director()->getFrameCount(), 0u);
    // One reference is the test's own, the other is still owed a release by the pool; the first
    // live step brings the count down to 1.
    EXPECT_EQ(pending->referenceCount(), 2u) << "the pool was not drained";
    director()->startAnimation();
    step(1);
    // The ten stopped steps are not made up for: the schedule fires once for the one live step,
    // while the queued work was held back and not dropped.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(pending->referenceCount(), 1u);
    pending->release();
}

TEST_F(DirectorTest, WorkFromAnotherThreadRunsOnTheMainThreadAtTheNextTick) {
    const auto mainId = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            director()->performInMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
        }
    });
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    step(1);
    ASSERT_EQ(ranOn.size(), 3u);
    for (const auto& id : ranOn)
        EXPECT_EQ(id, mainId);
}

TEST_F(DirectorTest, WorkQueuedByQueuedWorkWaitsForTheNextTick) {
    int inner = 0;
    director()->performInMainThread([&] { director()->performInMainThread([&] { ++inner; }); });
    step(1);
    EXPECT_EQ(inner, 0);
    step(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(DirectorTest, ManyThreadsPostingAtOnceLoseNothing) {
    std::atomic<int> posted{0};
    int ran = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                director()->performInMainThread([&] { ++ran; });
                ++posted;
            }
        });
    }
    for (auto& w : workers)
        w.join();
    step(1);
    // Four threads post 250 lambdas each, and a single step runs all 1000. The counter can be a
    // plain int because only the stepping thread raises it.
    EXPECT_EQ(ran, 1000);
}

// A scene replaced from inside one of its own call-backs must live until the frame ends:
// the call-back is still running on it.
TEST_F(DirectorTest, SceneReplacedFromItsOwnCallbackLivesToTheEndOfTheFrame) {
    // A local struct cannot reach the test's local variables, hence the static; it is reset
    // because its value would survive a repeated run.
    static bool destroyed;
    destroyed = false;
    struct Watched : Node {
        ~Watched() override { destroyed = true; }
    };
    auto* w = engine::finishCreate(new Watched());
    scene()->addChild(w);
    bool aliveAfterReplace = false;
    w->schedule(
        [&](float) {
            director()->runWithScene(engine::Scene::create());
            aliveAfterReplace = !destroyed;
        },
        "replace", 0, 0);
    step(1);
    EXPECT_TRUE(aliveAfterReplace);
    EXPECT_TRUE(destroyed);
}

TEST_F(DirectorTest, PurgeHooksRunUntilRemoved) {
    int a = 0, b = 0;
    const int ia = director()->addPurgeHook([&] { ++a; });
    const int ib = director()->addPurgeHook([&] { ++b; });
    director()->purgeCachedData();
    director()->removePurgeHook(ia);
    director()->purgeCachedData();
    // Both hooks capture locals by reference, so they must be out before the test returns.
    director()->removePurgeHook(ib);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

}  // namespace
