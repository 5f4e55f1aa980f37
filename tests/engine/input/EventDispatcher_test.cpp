// Touch and key routing: priorities, draw order across layers, swallowing, the claimer
// keeping the touch, and listeners of paused, removed and destroyed nodes.

#include "engine/input/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Tests drive the dispatcher directly with touches and keys and then compare log_, which the
// listeners made here write to in call order. The callbacks hold a pointer to the fixture, so they
// must not run after it is gone.
class DispatchTest : public testing_support::EngineTest {
protected:
    EventDispatcher& dispatcher() { return director()->getEventDispatcher(); }

    // A listener that notes every call as "<name> <phase>" and claims when told to.
    std::shared_ptr<TouchListener> listener(const std::string& name, bool claims = true,
                                            bool swallows = false) {
        auto l = TouchListener::create();
        l->setSwallowTouches(swallows);
        // The return value is the claim: a listener that returns false hears nothing more of this
        // touch, while one that returns true gets its moves and its end or cancel.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log_.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + " cancelled"); };
        return l;
    }
    // The result may be dropped, as many tests do: the dispatcher keeps the registered listener
    // alive itself.
    std::shared_ptr<TouchListener> onNode(Node* node, const std::string& name, bool claims = true,
                                          bool swallows = false) {
        auto l = listener(name, claims, swallows);
        dispatcher().addListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Among children of equal z the one added later is drawn later, and so hears a touch earlier.
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // The listeners made by this fixture ignore the position, so the default point need not lie on
    // any node.
    void tap(Vec2 at = Vec2(10, 10)) {
        dispatcher().touchBegan(at);
        dispatcher().touchEnded(at);
    }
    std::vector<std::string> began() const {
        std::vector<std::string> out;
        for (const auto& s : log_) {
            // " began" has 6 characters, so "b1 began" gives "b1". Moves, ends and cancels are
            // left out, which lets a test check the search order alone.
            if (s.ends_with(" began"))
                out.push_back(s.substr(0, s.size() - 6));
        }
        return out;
    }
    std::vector<std::string> log_;
};

TEST_F(DispatchTest, NegativeThenSceneGraphThenPositive) {
    Node* n = child(scene());
    auto a = listener("+2");
    auto b = listener("-1");
    auto c = listener("+1");
    auto d = listener("-5");
    // Registered out of order on purpose of the check: the result has to come from the numbers -5,
    // -1, 1 and 2, with the node's listener standing in the place of 0. None swallows, so all five
    // hear the touch.
    dispatcher().addListenerWithFixedPriority(a, 2);
    dispatcher().addListenerWithFixedPriority(b, -1);
    onNode(n, "graph");
    dispatcher().addListenerWithFixedPriority(c, 1);
    dispatcher().addListenerWithFixedPriority(d, -5);
    tap();
    EXPECT_EQ(began(), (std::vector<std::string>{"-5", "-1", "graph", "+1", "+2"}));
}

TEST_F(DispatchTest, EqualFixedPrioritiesGoInOrderOfRegistration) {
    dispatcher().addListenerWithFixedPriority(listener("first"), -3);
    dispatcher().addListenerWithFixedPriority(listener("second"), -3);
    tap();
    EXPECT_EQ(began(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(DispatchTest, TopMostNodeFirstAcrossLayers) {
    Layer* bottom = Layer::create();
    Layer* top = Layer::create();
    scene()->addChild(bottom, 0);
    scene()->addChild(top, 1);
    Node* b1 = child(bottom);
    Node* b2 = child(bottom);
    Node* under = child(bottom, -1);  // drawn before its parent
    Node* t1 = child(top);
    Node* t1child = child(t1);
    // The draw order is under, bottom, b1, b2, then top, t1, t1child, and touches go through it
    // backwards. Registration follows neither order, so it cannot produce the expected list by
    // chance.
    onNode(bottom, "bottom");
    onNode(b1, "b1");
    onNode(b2, "b2");
    onNode(under, "under");
    onNode(top, "top");
    onNode(t1child, "t1child");
    onNode(t1, "t1");
    tap();
    EXPECT_EQ(began(),
              (std::vector<std::string>{"t1child", "t1", "top", "b2", "b1", "bottom", "under"}));

    // Raising a layer changes the order at once.
    log_.clear();
    // With z 2 against 1 the whole subtree of bottom moves ahead of top's, including "under",
    // while the order inside each subtree stays as it was. Nothing is registered again.
    bottom->setLocalZOrder(2);
    tap();
    EXPECT_EQ(began(),
              (std::vector<std::string>{"b2", "b1", "bottom", "under", "t1child", "t1", "top"}));
}

TEST_F(DispatchTest, SwallowingClaimerStopsTheSearchOthersPassItOn) {
    Node* n1 = child(scene());
    Node* n2 = child(scene());
    Node* n3 = child(scene());
    Node* n4 = child(scene());
    // All four have the same z, so n4, added last, is asked first and n1 would be asked last. The
    // swallower on n2 ends the search before n1.
    onNode(n1, "last");
    onNode(n2, "swallower", true, true);
    onNode(n3, "sharer", true, false);
    onNode(n4, "refuser", false, true);  // swallowing but not claiming: passes on
    tap();
    EXPECT_EQ(began(), (std::vector<std::string>{"refuser", "sharer", "swallower"}));
    // The touch can have several claimers, and each gets its end in the order in which they
    // claimed. The refuser gets none, even though it was asked.
    EXPECT_EQ(log_, (std::vector<std::string>{"refuser began", "sharer began", "swallower began",
                                              "sharer ended", "swallower ended"}));
}

TEST_F(DispatchTest, ClaimedTouchFollowsTheClaimer) {
    Node* low = child(scene());
    Node* high = child(scene());
    onNode(low, "low", true, true);
    auto h = onNode(high, "high", false, true);
    Vec2 start, previous, location;
    auto l = TouchListener::create();
    // Claims ahead of the nodes without swallowing, as a new listener does not swallow unless told
    // to; otherwise "high" and "low" would hear nothing.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Each move overwrites the three values, so the checks see the second move: it came from (20,
    // 15), where the first one ended, while the start stays at (10, 10).
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
    };
    dispatcher().addListenerWithFixedPriority(l, -1);
    dispatcher().touchBegan({10, 10});
    dispatcher().touchMoved({20, 15});
    dispatcher().touchMoved({30, 40});
    dispatcher().touchEnded({30, 40});
    // "high" refused, so the moves skip it although its node lies on top; the search is not
    // repeated after the start of a touch.
    EXPECT_EQ(log_, (std::vector<std::string>{"high began", "low began", "low moved", "low moved",
                                              "low ended"}));
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(previous, Vec2(20, 15));
    EXPECT_EQ(location, Vec2(30, 40));
    EXPECT_FALSE(dispatcher().isTouchDown());
}

TEST_F(DispatchTest, NewTouchWhileOneIsDownCancelsTheOld) {
    onNode(child(scene()), "a");
    dispatcher().touchBegan({1, 1});
    // One touch is tracked at a time. The old one is cancelled before the new search begins, so a
    // listener never sees two begans without an end or cancel between them.
    dispatcher().touchBegan({2, 2});
    dispatcher().touchEnded({2, 2});
    dispatcher().touchMoved({3, 3});  // no touch down: ignored
    EXPECT_EQ(log_, (std::vector<std::string>{"a began", "a cancelled", "a began", "a ended"}));
}

TEST_F(DispatchTest, PausedNotRunningAndDisabledListenersGetNothing) {
    Node* paused = child(scene());
    Node* off = Node::create();
    // The node is in no scene yet, so without this reference nothing but the pool would own it,
    // and it could be gone before it is added further down.
    engine::RefPtr<Node> keepOff(off);
    Node* live = child(scene());
    onNode(paused, "paused");
    onNode(off, "off");
    auto disabled = onNode(child(scene()), "disabled");
    disabled->setEnabled(false);
    onNode(live, "live");
    paused->pause();
    tap();
    EXPECT_EQ(began(), std::vector<std::string>{"live"});

    // A fixed-priority listener tied to a node follows its state too.
    log_.clear();
    // The last argument ties the listener to a node: the number sets its place in the order, the
    // node whether it is active at all.
    dispatcher().addListenerWithFixedPriority(listener("fixed on paused"), -1, paused);
    tap();
    EXPECT_EQ(began(), std::vector<std::string>{"live"});

    log_.clear();
    paused->resume();
    // Added last, so it lies above "live"; "paused" was added first and is asked last. The
    // disabled listener stays out, because its switch is its own and does not depend on the node.
    scene()->addChild(off);
    tap();
    EXPECT_EQ(began(), (std::vector<std::string>{"fixed on paused", "off", "live", "paused"}));
}

TEST_F(DispatchTest, RemovedNodesGetNothingAndDestroyedOnesLeaveNoListener) {
    Node* n = child(scene());
    onNode(n, "n");
    // Removal alone makes the listener silent but does not have to unregister it. The count is
    // compared after the step, when the node has been destroyed and has taken its listener along.
    const size_t before = dispatcher().listenerCount();
    n->removeFromParent();
    tap();
    EXPECT_TRUE(log_.empty());
    step(1);  // the pool lets the node go
    EXPECT_EQ(dispatcher().listenerCount(), before - 1);
}

TEST_F(DispatchTest, HandlerThatRemovesItsOwnNode) {
    Node* doomed = child(scene());
    // The lower z places it under the doomed node, so it is asked after the removal and shows that
    // the search goes on from there.
    Node* below = child(scene(), -1);
    onNode(below, "below");
    auto l = TouchListener::create();
    bool ended = false;
    l->onTouchBegan = [&](Touch*, Event*) {
        doomed->setName("doomed");
        doomed->removeFromParent();
        // The node is still alive until the dispatch is over.
        log_.push_back(doomed->getName() + " began");
        // Claims although the node has just left the scene. The claim does not swallow, so "below"
        // still hears the touch, and no end follows for the claimer.
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { ended = true; };
    dispatcher().addListenerWithSceneGraphPriority(l, doomed);
    step(1);  // the parent is now the node's only owner: removal destroys it
    tap();
    EXPECT_EQ(began(), (std::vector<std::string>{"doomed", "below"}));
    EXPECT_FALSE(ended) << "a removed claimer gets no end";
    // The test's own pointer keeps the listener object alive, so it can still be asked after its
    // registration went away with the node.
    EXPECT_FALSE(l->isRegistered());
}

TEST_F(DispatchTest, ClaimerWhoseNodeLeavesOrPausesGetsNoMore) {
    Node* n = child(scene());
    onNode(n, "a");
    // Removal would otherwise drop the parent's reference, and the test needs the node again to
    // put it back into the scene.
    engine::RefPtr<Node> keep(n);
    dispatcher().touchBegan({1, 1});
    n->removeFromParent();
    dispatcher().touchMoved({2, 2});
    dispatcher().touchEnded({2, 2});
    // The listener stayed registered while its node was out, so the next touch reaches it again
    // without another registration.
    scene()->addChild(n);
    dispatcher().touchBegan({1, 1});
    n->pause();
    dispatcher().touchMoved({2, 2});
    // Even a cancel is held back from a paused claimer, so code that pauses a node in mid-touch
    // cannot count on a closing call.
    dispatcher().touchCancelled();
    EXPECT_EQ(log_, (std::vector<std::string>{"a began", "a began"}));
}

TEST_F(DispatchTest, HandlerThatRemovesAnotherListener) {
    auto victim = onNode(child(scene()), "victim");
    auto remover = TouchListener::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        log_.push_back("remover began");
        // The victim would be next in this same dispatch, and the remover returns false and so
        // stops nothing. Its silence can only come from the removal.
        dispatcher().removeListener(victim);
        return false;
    };
    dispatcher().addListenerWithFixedPriority(remover, -1);
    tap();
    EXPECT_EQ(began(), std::vector<std::string>{"remover"});
}

TEST_F(DispatchTest, ClaimerRemovedDuringTheTouchGetsNoMoreCalls) {
    auto a = onNode(child(scene()), "a");
    dispatcher().touchBegan({1, 1});
    // The node stays in the scene and active here; taking away the listener is enough to end its
    // calls, and no cancel is sent to it.
    dispatcher().removeListener(a);
    dispatcher().touchMoved({2, 2});
    dispatcher().touchEnded({2, 2});
    EXPECT_EQ(log_, std::vector<std::string>{"a began"});
}

TEST_F(DispatchTest, ListenerAddedDuringDispatchWaitsForTheNextTouch) {
    Node* n = child(scene());
    auto adder = TouchListener::create();
    adder->onTouchBegan = [&](Touch*, Event*) {
        // The log is cleared before the second tap, so this registers another "late" then, which
        // has to wait in turn. That is why the second tap lists "late" once and not twice.
        if (log_.empty())
            onNode(n, "late");
        log_.push_back("adder began");
        return false;
    };
    dispatcher().addListenerWithFixedPriority(adder, -1);
    tap();
    EXPECT_EQ(began(), std::vector<std::string>{"adder"});
    log_.clear();
    tap();
    EXPECT_EQ(began(), (std::vector<std::string>{"adder", "late"}));
}

TEST_F(DispatchTest, LayerListenerCallsItsTouchOperations) {
    struct TouchLayer : Layer {
        int begans = 0, ends = 0;
        // Counts and claims in one step: the counter is at least 1 after the increment, so the
        // result is true.
        bool onTouchBegan(Touch*, Event*) override { return ++begans > 0; }
        void onTouchEnded(Touch*, Event*) override { ++ends; }
        void listen() { listenForTouches(); }
    };
    auto* layer = finishCreate(new TouchLayer());
    scene()->addChild(layer);
    layer->listen();
    // With z -1 it lies under the layer, which is therefore asked first and keeps the touch from
    // it.
    onNode(child(scene(), -1), "under");
    tap();
    EXPECT_EQ(layer->begans, 1);
    EXPECT_EQ(layer->ends, 1);
    EXPECT_TRUE(log_.empty()) << "the layer swallows what it claims";
}

TEST_F(DispatchTest, KeysReachEveryActiveListener) {
    std::vector<std::string> keys;
    auto make = [&](const std::string& name) {
        auto k = KeyboardListener::create();
        // The name is copied because the argument is a temporary that ends with the call to make,
        // while keys is shared by reference and must outlive the key events sent below.
        k->onKeyPressed = [&keys, name](KeyCode c, Event*) {
            keys.push_back(name + " down " + std::to_string(static_cast<int>(c)));
        };
        k->onKeyReleased = [&keys, name](KeyCode c, Event*) {
            keys.push_back(name + " up " + std::to_string(static_cast<int>(c)));
        };
        return k;
    };
    Node* bg = child(scene());
    Node* paused = child(scene());
    dispatcher().addListenerWithSceneGraphPriority(make("bg"), bg);
    dispatcher().addListenerWithSceneGraphPriority(make("paused"), paused);
    paused->pause();
    // The expected texts below contain the number of the key, so its value is pinned first.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    dispatcher().keyPressed(KeyCode::Back);
    dispatcher().keyReleased(KeyCode::Back);
    EXPECT_EQ(keys, (std::vector<std::string>{"bg down 6", "bg up 6"}));
}

TEST_F(DispatchTest, RegisteringTwiceIsIgnored) {
    Node* n = child(scene());
    auto l = onNode(n, "once");
    // The same listener on the same node a second time. If it were entered twice, the tap would
    // list "once" two times.
    dispatcher().addListenerWithSceneGraphPriority(l, n);
    tap();
    EXPECT_EQ(began(), std::vector<std::string>{"once"});
}

}  // namespace
