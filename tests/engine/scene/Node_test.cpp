// The scene graph: transforms and conversions, bounding boxes, child order, life cycle and
// clean-up.

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Layer.h"
#include "support/EngineTest.h"

namespace {
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Each axis is checked on its own, so a failure names the one that is off. The default tolerance
// of a thousandth of a pixel absorbs the rounding of float sines and products, which an exact
// comparison would not.
void expectNear(Vec2 got, Vec2 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps) << "x";
    EXPECT_NEAR(got.y, want.y, eps) << "y";
}

// A node that writes its life-cycle calls into a shared log.
class Probe : public Node {
public:
    // The name and the log are set only after finishCreate, so a probe has to come from here:
    // onEnter and onExit write through log_ without testing it for null. The log is borrowed and
    // has to outlive the probe.
    static Probe* create(std::string name, std::vector<std::string>* log) {
        auto* p = engine::finishCreate(new (std::nothrow) Probe());
        if (p) {
            p->setName(std::move(name));
            p->log_ = log;
        }
        return p;
    }
    // Notes the call as it arrives, with whether the parent is running at that moment.
    void onEnter() override {
        // Logged before the base call, so the list keeps the order of arrival even when the base
        // call goes on to the children.
        log_->push_back("enter " + getName() + parentState());
        Node::onEnter();
    }
    void onExit() override {
        // Also before the base call, since the parent's state has to be read as it is when the
        // exit arrives.
        log_->push_back("exit " + getName() + parentState());
        Node::onExit();
    }
    // Gives nothing when there is no parent or the parent runs. The lists the tests expect carry
    // no such suffix, so a call that reaches a child while its parent is stopped, such as "exit b
    // (parent stopped)", fails the comparison.
    std::string parentState() const {
        return getParent() && !getParent()->isRunning() ? " (parent stopped)" : "";
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

// The log is a member because a vector local to a test would be gone once the test body returns,
// while probes still in the scene log their exit after that.
class NodeTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> log_;  // outlives the scene, which exits in TearDown
};

// --- transforms ---

struct TransformCase {
    const char* what;
    Vec2 position;
    // A fraction of the size: {0.5, 0.5} of a 40 x 20 node is the point (20, 10) in node space.
    Vec2 anchor;
    Size size;
    Vec2 scale;
    // Degrees, clockwise when positive.
    float rotation;
    Vec2 local;  // a point in node space
    Vec2 world;  // where it lands in the parent (the scene) = window pixels
};

// GoogleTest finds this by argument lookup and prints the case's label in a failure instead of the
// raw bytes of the struct.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.what;
}

class NodeTransform : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

// The point is taken relative to the anchor, scaled, turned and then moved to the position. For
// "rotate and scale", (40,10) less the anchor (20,10) is (20,0), doubled (40,0), turned clockwise
// (0,-40), and at (100,200) it lands on (100,160). The way back has to undo the same steps in
// reverse, so each case checks both directions.
TEST_P(NodeTransform, ConvertsBothWays) {
    const auto& c = GetParam();
    Node* n = Node::create();
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setScale(c.scale.x, c.scale.y);
    n->setRotation(c.rotation);
    scene()->addChild(n);
    expectNear(n->convertToWorldSpace(c.local), c.world);
    expectNear(n->convertToNodeSpace(c.world), c.local);
}

// The expected points are worked out by hand. In "scale about the anchor", (40,20) lies (20,10)
// from the anchor, which 2 x 3 stretches to (40,30), giving (140,230) from a position of
// (100,200).
INSTANTIATE_TEST_SUITE_P(
    Node, NodeTransform,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, {40, 20}, {1, 1}, 0, {5, 5}, {15, 25}},
        TransformCase{"anchor sits on position",
                      {100, 200},
                      {0.5f, 0.5f},
                      {40, 20},
                      {1, 1},
                      0,
                      {20, 10},
                      {100, 200}},
        TransformCase{"scale about the anchor",
                      {100, 200},
                      {0.5f, 0.5f},
                      {40, 20},
                      {2, 3},
                      0,
                      {40, 20},
                      {140, 230}},
        TransformCase{
            "negative scale mirrors", {100, 100}, {0, 0}, {10, 10}, {-1, 1}, 0, {10, 0}, {90, 100}},
        TransformCase{"rotation 90 is clockwise",
                      {100, 200},
                      {0.5f, 0.5f},
                      {40, 20},
                      {1, 1},
                      90,
                      {40, 10},
                      {100, 180}},
        TransformCase{"rotate and scale",
                      {100, 200},
                      {0.5f, 0.5f},
                      {40, 20},
                      {2, 2},
                      90,
                      {40, 10},
                      {100, 160}},
        TransformCase{"rotation -90", {0, 0}, {0, 0}, {10, 10}, {1, 1}, -90, {10, 0}, {0, 10}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name and wants
        // each name once per suite. "rotation -90" turns into "rotation__90", so two labels that
        // differ only in punctuation would clash.
        std::string s = info.param.what;
        for (char& ch : s) {
            // The cast matters because isalnum is undefined for a negative char.
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return s;
    });

TEST_F(NodeTest, NestedScaledRotatedNodesCompose) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setRotation(90);
    Node* grandchild = Node::create();
    grandchild->setPosition(5, 0);
    grandchild->setScale(0.5f);
    scene()->addChild(parent);
    parent->addChild(child);
    child->addChild(grandchild);

    // (5,0) in the child turns to (0,-5), moves to (10,-5), doubles and shifts.
    expectNear(child->convertToWorldSpace({5, 0}), {120, 90});
    // The grandchild's origin sits at (5,0) in the child, the point converted just above, so both
    // land on the same pixel.
    expectNear(grandchild->convertToWorldSpace({0, 0}), {120, 90});
    // Its own scale halves (2,0) to (1,0), which makes (6,0) in the child. That turns to (0,-6),
    // moves to (10,-6), doubles to (20,-12) and shifts to (120,88).
    expectNear(grandchild->convertToWorldSpace({2, 0}), {120, 88});
    expectNear(grandchild->convertToNodeSpace({120, 88}), {2, 0});
    // A moved scene moves everything in it.
    scene()->setPosition(-20, 30);
    // The earlier (120,90) moved by (-20,30). The conversion has to notice a change in an ancestor
    // made after an earlier conversion, so a stale cached transform would show here.
    expectNear(grandchild->convertToWorldSpace({0, 0}), {100, 120});
}

// The AR forms measure from the anchor instead of the node's origin. The anchor (20,10) sits on
// (100,100), so (110,100) is (10,0) from it, where the plain conversion would give (30,10).
TEST_F(NodeTest, AnchorRelativeConversions) {
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    scene()->addChild(n);
    expectNear(n->convertToWorldSpaceAR({0, 0}), {100, 100});
    expectNear(n->convertToNodeSpaceAR({110, 100}), {10, 0});
}

TEST_F(NodeTest, LayersAndScenesIgnoreTheAnchorForPosition) {
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setPosition(10, 20);
    scene()->addChild(layer);
    // The position places the node-space origin itself, with no shift by anchor times size.
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 20});
    expectNear(scene()->convertToWorldSpace({0, 0}), {0, 0});
    // With the anchor ignored, scaling and rotation turn about the origin, which stays put.
    layer->setScale(0.5f);
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 20});
}

struct BoxCase {
    const char* what;
    Vec2 anchor;
    Vec2 scale;
    float rotation;
    Rect box;  // in the parent, for a 40 x 20 node at (100, 100)
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.what;
}

class NodeBoundingBox : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(NodeBoundingBox, IsTheContentBoxInTheParent) {
    const auto& c = GetParam();
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setPosition(100, 100);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.scale.x, c.scale.y);
    n->setRotation(c.rotation);
    // The node has no parent here: the box is expressed in parent space from the node's own
    // transform, so none is needed.
    const Rect b = n->getBoundingBox();
    EXPECT_NEAR(b.minX(), c.box.minX(), 1e-3f);
    EXPECT_NEAR(b.minY(), c.box.minY(), 1e-3f);
    EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3f);
    EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3f);
}

// The scaled box is 80 x 10 around (100,100) and so starts at (60,95). The flipped one runs from
// 60 to 100: its width stays positive and its minimum x moves. A quarter turn swaps the sides,
// giving 20 x 40 from (90,80).
INSTANTIATE_TEST_SUITE_P(
    Node, NodeBoundingBox,
    ::testing::Values(BoxCase{"origin", {0, 0}, {1, 1}, 0, {100, 100, 40, 20}},
                      BoxCase{"centre", {0.5f, 0.5f}, {1, 1}, 0, {80, 90, 40, 20}},
                      BoxCase{"scaled", {0.5f, 0.5f}, {2, 0.5f}, 0, {60, 95, 80, 10}},
                      BoxCase{"flipped", {0, 0}, {-1, 1}, 0, {60, 100, 40, 20}},
                      BoxCase{"rotated", {0.5f, 0.5f}, {1, 1}, 90, {90, 80, 20, 40}}),
    [](const auto& info) { return std::string(info.param.what); });

// --- child order ---

std::vector<std::string> names(const Node* parent) {
    // Copies the names in list order, so a result taken before a change is not affected by it.
    std::vector<std::string> out;
    for (const Node* c : parent->getChildren())
        out.push_back(c->getName());
    return out;
}

TEST_F(NodeTest, ChildrenSortByZThenInsertion) {
    Node* p = Node::create();
    p->addChild(Node::create(), 0, "a");
    p->addChild(Node::create(), -1, "b");
    p->addChild(Node::create(), 0, "c");
    p->addChild(Node::create(), 1, "d");
    p->addChild(Node::create(), -1, "e");
    EXPECT_EQ(names(p), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    // A new z sorts the child again; among equals it counts as the newest.
    p->getChildByName("a")->setLocalZOrder(1);
    // "a" joins z 1 behind "d", which was there first.
    EXPECT_EQ(names(p), (std::vector<std::string>{"b", "e", "c", "d", "a"}));
    p->getChildByName("d")->setLocalZOrder(-1);
    EXPECT_EQ(names(p), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
    // Setting the same z changes nothing.
    p->getChildByName("b")->setLocalZOrder(-1);
    // Had "b" been sorted again, it would now stand behind "e" and "d" as the newest of z -1.
    EXPECT_EQ(names(p), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
    EXPECT_EQ(p->getChildByName("d")->getLocalZOrder(), -1);
}

TEST_F(NodeTest, ReAddedChildGoesToTheEndOfItsZ) {
    Node* p = Node::create();
    p->addChild(Node::create(), 0, "a");
    p->addChild(Node::create(), 0, "b");
    Node* a = p->getChildByName("a");
    // Holds the node while it has no parent, so adding it again does not depend on some other
    // owner keeping it alive.
    engine::RefPtr<Node> keep(a);
    a->removeFromParent();
    p->addChild(a);  // keeps its z of 0
    EXPECT_EQ(names(p), (std::vector<std::string>{"b", "a"}));
}

TEST_F(NodeTest, LookupByNameAndTagAndRemoval) {
    Node* p = Node::create();
    scene()->addChild(p);
    // The third argument is a tag when it is a number and a name when it is a string.
    p->addChild(Node::create(), 0, 7);
    p->addChild(Node::create(), 0, "x");
    p->addChild(nullptr);  // ignored
    EXPECT_EQ(p->getChildrenCount(), 2u);
    ASSERT_NE(p->getChildByTag(7), nullptr);
    EXPECT_EQ(p->getChildByTag(8), nullptr);
    EXPECT_EQ(p->getChildByName("y"), nullptr);

    // A node with a parent cannot be added elsewhere; a node cannot be its own child.
    Node* other = Node::create();
    // The refused add must also leave the node where it was, which the count of 2 in p shows
    // further down.
    other->addChild(p->getChildByTag(7));
    EXPECT_EQ(other->getChildrenCount(), 0u);
    p->addChild(p);
    EXPECT_EQ(p->getChildrenCount(), 2u);

    p->removeChildByTag(7);
    p->removeChildByName("x");
    EXPECT_EQ(p->getChildrenCount(), 0u);
}

// The root of a tree added under one of its own descendants would make a loop that drawing
// and transforms never leave, and that keeps both alive for ever.
TEST_F(NodeTest, ANodeCannotBeAddedUnderItsOwnDescendant) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    // leaf is under mid and mid under root, so this add would close the ring. Comparing the new
    // child with leaf alone would not catch it; the whole chain of parents has to be looked at.
    leaf->addChild(root);
    root->addChild(root);
    ASSERT_EQ(root->getParent(), nullptr);  // else the walk below would never end
    EXPECT_EQ(leaf->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    // None of the three has a position, scale or rotation, so the point comes through unchanged.
    expectNear(leaf->convertToWorldSpace(Vec2(1, 2)), Vec2(1, 2));
}

// --- life cycle ---

TEST_F(NodeTest, EnterAndExitReachParentsBeforeChildren) {
    auto& log = log_;
    Probe* a = Probe::create("a", &log);
    Probe* b = Probe::create("b", &log);
    Probe* c = Probe::create("c", &log);
    a->addChild(b);
    b->addChild(c);
    EXPECT_TRUE(log.empty()) << "nothing enters outside the running scene";
    EXPECT_FALSE(c->isRunning());

    scene()->addChild(a);
    // Adding the top node enters the whole subtree, and the missing suffix shows that each parent
    // was already running when its child's turn came.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "enter c"}));
    EXPECT_TRUE(a->isRunning() && b->isRunning() && c->isRunning());

    // A child added to a running node enters at once.
    log.clear();
    Probe* d = Probe::create("d", &log);
    c->addChild(d);
    EXPECT_EQ(log, (std::vector<std::string>{"enter d"}));

    // Each node is told it leaves while its parent still runs; the flags are all down after.
    log.clear();
    // Keeps a, and through it the probes below, alive for the flag checks after the removal.
    engine::RefPtr<Node> keep(a);
    a->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit b", "exit c", "exit d"}));
    EXPECT_FALSE(a->isRunning() || b->isRunning() || c->isRunning() || d->isRunning());
}

TEST_F(NodeTest, ReplacingTheSceneExitsTheOldOne) {
    auto& log = log_;
    scene()->addChild(Probe::create("old", &log));
    engine::Scene* next = engine::Scene::create();
    next->addChild(Probe::create("new", &log));
    // Drops "enter old". The new probe has logged nothing yet, as its scene is not running.
    log.clear();
    director()->runWithScene(next);
    // The change is complete when runWithScene returns, with no frame stepped, and the old scene
    // leaves before the new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"exit old", "enter new"}));
    EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(NodeTest, CleanupStopsActionsAndSchedulesOfTheWholeSubtree) {
    Node* p = Node::create();
    Node* c = Node::create();
    p->addChild(c);
    scene()->addChild(p);
    int ticks = 0;
    c->schedule([&](float) { ++ticks; }, "tick");
    c->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    p->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    // One frame is 1/60 s, so a move of 60 in one second covers 1 per step.
    step(1);
    EXPECT_EQ(ticks, 1);

    engine::RefPtr<Node> keep(p);
    p->removeFromParent();  // with clean-up
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(c->isScheduled("tick"));
    scene()->addChild(p);
    // Entering the scene again must not bring anything back: five more steps leave the tick count
    // and the child's x at 1.
    step(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(c->getPositionX(), 1, 1e-3f);
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndKeepsThem) {
    Node* n = Node::create();
    scene()->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    n->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    step(1);
    engine::RefPtr<Node> keep(n);
    n->removeFromParent(false);
    // Ten frames outside the scene must count for nothing, neither as ticks nor as progress of the
    // move.
    step(10);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(n->getPositionX(), 1, 1e-3f);
    scene()->addChild(n);
    // The action and the schedule go on from where they stopped: one step before the removal and
    // two after it make 3 for both.
    step(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_NEAR(n->getPositionX(), 3, 1e-3f);
}

TEST_F(NodeTest, RemoveAllChildrenWhileAChildRemovesAnotherOnExit) {
    // A child whose exit removes its sibling must not break the loop over the children.
    struct Greedy : Node {
        // Not owned; p keeps the victim alive until it is removed.
        Node* victim = nullptr;
        void onExit() override {
            if (victim)
                victim->removeFromParent();
            Node::onExit();
        }
    };
    Node* p = Node::create();
    scene()->addChild(p);
    auto* g = engine::finishCreate(new Greedy());
    Node* v = Node::create();
    p->addChild(g);
    p->addChild(v);
    g->victim = v;
    // When g exits, v leaves the same list in the middle of the removal. A loop that kept an
    // iterator or a count from before would then run past what is left.
    p->removeAllChildren();
    EXPECT_EQ(p->getChildrenCount(), 0u);
}

TEST_F(NodeTest, DestroyedTreeLeavesNothingBehind) {
    Node* p = Node::create();
    for (int i = 0; i < 10; ++i) {
        Node* c = Node::create();
        p->addChild(c, i % 3);
        // Neither the endless action nor the schedule ever finishes by itself, so only the
        // clean-up on removal can end them.
        c->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
        c->schedule([](float) {}, "s", 0.1f);
    }
    scene()->addChild(p);
    step(3);
    p->removeFromParent();
    step(1);
    // The count covers the director's whole scheduler, not just this tree, so a timer the fixture
    // left running would fail the test as well.
    EXPECT_EQ(director()->getScheduler().timerCount(), 0u);
}

}  // namespace
