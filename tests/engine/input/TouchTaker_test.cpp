// The one way a node takes touches: swallowing, scene graph or fixed priority, one listener
// however often it listens, and safe to stop after the dispatcher was cleared.

#include "engine/input/TouchTaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;

// Every phase is written to one log shared by the fixture's pads, so a test reads the order of
// delivery across nodes from a single vector. log must be set before the first touch, since the
// handlers dereference it unchecked; pad() does that. onTouchBegan returns true to claim the
// touch, which is what makes the later phases arrive here.
struct Pad : Layer {
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool onTouchBegan(Touch*, Event*) override {
        log->push_back(name + " began");
        return true;
    }
    void onTouchMoved(Touch*, Event*) override { log->push_back(name + " moved"); }
    void onTouchEnded(Touch*, Event*) override { log->push_back(name + " ended"); }
    void onTouchCancelled(Touch*, Event*) override { log->push_back(name + " cancelled"); }
};

class TouchTakerTest : public testing_support::EngineTest {
protected:
    // Pads go into the scene with no z given, so a pad made later lies above one made earlier. The
    // tests rely on that for "top".
    Pad* pad(const std::string& name) {
        auto* p = finishCreate(new Pad());
        p->log = &log_;
        p->name = name;
        scene()->addChild(p);
        return p;
    }
    EventDispatcher& input() { return director()->getEventDispatcher(); }
    void swipe() {
        input().touchBegan(Vec2(5, 5));
        input().touchMoved(Vec2(6, 6));
        input().touchEnded(Vec2(6, 6));
    }
    std::vector<std::string> log_;
};

TEST_F(TouchTakerTest, TheNodeOnTopTakesAndSwallowsEveryPhase) {
    Pad* below = pad("below");
    Pad* above = pad("above");
    // The lower node listens first, so a first-come order would give it the touch. Only the log of
    // the upper one may fill.
    TouchTaker a, b;
    b.listen(below);
    a.listen(above);
    swipe();
    EXPECT_EQ(log_, (std::vector<std::string>{"above began", "above moved", "above ended"}));
    input().touchBegan(Vec2(5, 5));
    input().touchCancelled();
    EXPECT_EQ(log_.back(), "above cancelled");
}

TEST_F(TouchTakerTest, FixedPrioritiesComeFirstLowestFirst) {
    Pad* screen = pad("screen");
    Pad* list = pad("list");
    Pad* dialog = pad("dialog");
    TouchTaker s, l, d;
    s.listen(screen);
    // The calls come in neither priority nor scene order: -3 beats -1, and both beat the scene
    // graph entry of screen.
    d.listen(dialog, -3);
    l.listen(list, -1);
    input().touchBegan(Vec2(5, 5));
    EXPECT_EQ(log_, std::vector<std::string>{"dialog began"});
    // The touch is ended before the taker stops, so the next one starts with no claim left over.
    input().touchEnded(Vec2(5, 5));
    d.stop();
    log_.clear();
    input().touchBegan(Vec2(5, 5));
    EXPECT_EQ(log_, std::vector<std::string>{"list began"});
    input().touchEnded(Vec2(5, 5));
}

TEST_F(TouchTakerTest, ListeningAgainKeepsOneListenerAndStopIsSafeAfterAClear) {
    Pad* p = pad("pad");
    TouchTaker t;
    // Counted relative to what is already registered, so other listeners in the engine do not
    // matter.
    const size_t before = input().listenerCount();
    t.listen(p);
    t.listen(p, -2);
    EXPECT_EQ(input().listenerCount(), before + 1);
    EXPECT_EQ(t.listener()->getFixedPriority(), -2);
    // The dispatcher drops the listener behind the taker's back. The taker must notice that, and
    // stopping twice afterwards must do nothing.
    input().removeAllListeners();
    EXPECT_FALSE(t.isListening());
    t.stop();
    t.stop();
    EXPECT_EQ(t.listener(), nullptr);
}

TEST_F(TouchTakerTest, HandlersWithoutBeganClaimNothing) {
    Pad* under = pad("under");
    Node* over = Node::create();
    scene()->addChild(over);
    TouchTaker u, o;
    u.listen(under);
    // The empty handlers have no began callback to claim with, so the touch passes through the
    // upper node to the pad below.
    o.listen(over, TouchTaker::kSceneGraph, {});
    swipe();
    EXPECT_EQ(log_.front(), "under began");
}

}  // namespace
