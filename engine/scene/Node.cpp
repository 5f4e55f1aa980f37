/*
 * Implements the scene tree: ownership of children, their order, transforms, life cycle and
 * drawing. A parent holds one reference to each child, while the child's pointer back to it is
 * plain. Entering and leaving the stage runs down the tree and resumes or pauses each node's
 * schedules and actions, which live in the director's managers under the node's address. Drawing
 * also runs down from the root, each node combining its parent's state with its own. Handlers may
 * change the tree while it is walked, so the life cycle methods work on snapshots that keep the
 * children alive.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/sched/Scheduler.h"

namespace engine {
namespace {
// Gives rising numbers that order siblings of equal z. The counter has no lock, so trees are to be
// changed from one thread.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}
const std::string kUpdateKey = "__update";
}  // namespace

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    // The managers know the node by its address, so its entries must go before the memory does.
    director->getActionManager().removeAllActionsFromTarget(this);
    director->getScheduler().unscheduleAll(this);
    director->getEventDispatcher().removeListenersForNode(this);
    for (Node* child : children_) {
        // A child with another owner outlives this node and must not keep a pointer to it.
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    return finishCreate(new (std::nothrow) Node());
}

// --- tree ---

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child)
        return;
    // The tag is set before the insert so that the child's onEnter can already rely on it.
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child)
        return;
    child->setName(name);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child)
        return;
    if (child->parent_) {
        logWarn("scene", "addChild: the node already has a parent; ignored");
        return;
    }
    // This node itself or one of its ancestors would make the tree a loop.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            logWarn("scene", "addChild: the node is this node or one of its ancestors; ignored");
            return;
        }
    }
    insertChild(child, localZOrder);
    // Under a parent that is not running the child waits; the parent's own onEnter brings it in
    // later.
    if (running_)
        child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    // This is the parent's reference, given back in removeChild or in the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextArrival();
    children_.push_back(child);
    childrenDirty_ = true;
}

// Sorting is put off until the list is asked for, so adding many children costs one sort. With (z,
// arrival) pairs (0, 5), (0, 7) and (-1, 9) the order becomes 9, 5, 7.
void Node::sortChildren() const {
    if (!childrenDirty_)
        return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_)
            return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    // The caller gets the live list, not a copy: code that may add or remove children while
    // looping needs its own snapshot.
    sortChildren();
    return children_;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_)
        return;
    localZOrder_ = z;
    if (parent_) {
        // A fresh arrival number puts the node after the siblings that already have its new z, as
        // if it had just been added.
        orderOfArrival_ = nextArrival();
        parent_->childrenDirty_ = true;
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    // The parent's reference may be the last one, and a handler may drop it during onExit; this
    // one keeps the child valid to the end.
    RefPtr<Node> keep(child);
    if (running_ && child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // onExit may have changed the list; the child is looked up only now.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A handler has already removed the child and released the parent's reference, so releasing
    // again would be one too many.
    if (it == children_.end())
        return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag))
        removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name))
        removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children are removed one by one from a snapshot, so handlers that run during
    // onExit may touch the tree.
    const std::vector<Node*> snapshot = children_;
    std::vector<RefPtr<Node>> keep(snapshot.begin(), snapshot.end());
    for (Node* child : snapshot) {
        // An earlier child's handler may have removed this one or moved it to another parent.
        if (child->parent_ == this)
            removeChild(child, cleanup);
    }
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren()) {
        if (c->name_ == name)
            return c;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren()) {
        if (c->tag_ == tag)
            return c;
    }
    return nullptr;
}

// Looks at the visible flags alone, so a node outside the running scene can also pass.
bool Node::isVisibleOnStage() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_)
            return false;
    }
    return true;
}

// --- geometry ---

void Node::setPosition(const Vec2& p) {
    position_ = p;
}
void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
}
void Node::setContentSize(const Size& s) {
    contentSize_ = s;
}
void Node::setScale(float s) {
    setScaleX(s);
    setScaleY(s);
}
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) {
    scaleX_ = sx;
}
void Node::setScaleY(float sy) {
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

AffineTransform Node::getNodeToParentTransform() const {
    // When the anchor is ignored, the node's origin sits at its position; otherwise the anchor
    // point does. Rotation and scale turn about that same point.
    const Vec2 a = ignoreAnchor_ ? Vec2() : getAnchorPointInPoints();
    // The rightmost factor acts first: a point is moved by the anchor, scaled, rotated, then moved
    // to the position. With position (100, 50), size 40 x 20, anchor (0.5, 0.5) and scale 2, the
    // corner (0, 0) becomes (-20, -10), then (-40, -20), and lands at (60, 30).
    AffineTransform t = AffineTransform::translation(position_.x, position_.y);
    if (rotation_ != 0.f)
        t = t * AffineTransform::rotationClockwise(rotation_);
    if (scaleX_ != 1.f || scaleY_ != 1.f)
        t = t * AffineTransform::scaling(scaleX_, scaleY_);
    if (a.x != 0.f || a.y != 0.f)
        t = t * AffineTransform::translation(-a.x, -a.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, because its transform acts after those below it.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToWorldSpace(const Vec2& p) const {
    return getNodeToWorldTransform().apply(p);
}
Vec2 Node::convertToNodeSpace(const Vec2& p) const {
    return getWorldToNodeTransform().apply(p);
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const {
    // The input is measured from the anchor point, so it is shifted to the node's origin before
    // converting.
    return convertToWorldSpace(p + getAnchorPointInPoints());
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& p) const {
    return convertToNodeSpace(p) - getAnchorPointInPoints();
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's coordinates and covers the node's own content size; children
    // that reach outside it do not count.
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- life cycle ---

void Node::onEnter() {
    // The flag is set before the children enter, so a child added by one of their handlers enters
    // at once in addChild. The check on running_ in the loop then keeps it from entering twice.
    running_ = true;
    updatePauseState();
    const std::vector<Node*> snapshot = getChildren();
    std::vector<RefPtr<Node>> keep(snapshot.begin(), snapshot.end());
    for (Node* c : snapshot) {
        if (c->parent_ == this && !c->running_)
            c->onEnter();
    }
}

void Node::onExit() {
    const std::vector<Node*> snapshot = getChildren();
    std::vector<RefPtr<Node>> keep(snapshot.begin(), snapshot.end());
    for (Node* c : snapshot) {
        if (c->parent_ == this && c->running_)
            c->onExit();
    }
    // The flag falls only after the children have left, the reverse of onEnter, so their handlers
    // still see a running parent.
    running_ = false;
    updatePauseState();
}

void Node::cleanup() {
    // Cleanup removes actions and schedules for good, in the whole subtree, where onExit merely
    // pauses them.
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<Node*> snapshot = children_;
    std::vector<RefPtr<Node>> keep(snapshot.begin(), snapshot.end());
    for (Node* c : snapshot)
        c->cleanup();
}

void Node::updatePauseState() {
    Director* d = Director::getInstance();
    // Both conditions must hold: a node paused by hand stays paused when it enters the stage
    // again, and a resumed one waits until it is on stage.
    if (running_ && !paused_) {
        d->getScheduler().resumeTarget(this);
        d->getActionManager().resumeTarget(this);
    } else {
        d->getScheduler().pauseTarget(this);
        d->getActionManager().pauseTarget(this);
    }
}

void Node::pause() {
    // Only this node is paused; its children go on running.
    paused_ = true;
    updatePauseState();
}

void Node::resume() {
    paused_ = false;
    updatePauseState();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    // An action given to a node that is off stage starts out paused, and updatePauseState in
    // onEnter sets it going.
    Director::getInstance()->getActionManager().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- schedules ---

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    // The node stays alive while its call-back runs, so that a call-back may remove (and
    // release) its own node and still touch it before it returns.
    auto call = [this, fn = std::move(callback)](float dt) {
        RefPtr<Node> keep(this);
        fn(dt);
    };
    Director::getInstance()->getScheduler().schedule(this, key, std::move(call), interval, repeat,
                                                     delay, !running_ || paused_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
    // Going through schedule gives update the same protection and pause rules as other call-backs;
    // the fixed key lets unscheduleUpdate find it.
    schedule([this](float dt) { update(dt); }, kUpdateKey, 0);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler().unscheduleAll(this);
}

// --- drawing ---

DrawState Node::childState(const DrawState& parentState) const {
    DrawState s;
    s.world = parentState.world * getNodeToParentTransform();
    s.opacity = opacity_;
    s.color = color_;
    // It is the parent's flag that decides. Without it, or without a parent, the node's own
    // opacity stands.
    if (parent_ && parent_->cascadeOpacity_) {
        // Adding 127 rounds to the nearest value: 200 under 130 gives 26127 / 255 = 102, where
        // plain division gives 101. Two full values give 65152 / 255 = 255, so nothing overflows
        // the byte.
        s.opacity = static_cast<uint8_t>(
            (static_cast<unsigned>(opacity_) * parentState.opacity + 127) / 255);
    }
    if (parent_ && parent_->cascadeColor_) {
        // The colour channels are divided without rounding, so 200 under 130 gives 101 here.
        s.color = {static_cast<uint8_t>(color_.r * parentState.color.r / 255),
                   static_cast<uint8_t>(color_.g * parentState.color.g / 255),
                   static_cast<uint8_t>(color_.b * parentState.color.b / 255)};
    }
    return s;
}

DrawState Node::computeDrawState() const {
    // The chain is gathered from the node upwards and applied from the root down, since each state
    // needs its parent's. The result matches what visit computes when the root is visited with a
    // default DrawState.
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_)
        chain.push_back(n);
    DrawState s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        s = (*it)->childState(s);
    return s;
}

void Node::visit(Renderer& renderer, const DrawState& parentState) {
    // Returning here hides the whole subtree, whatever the children's own flags say.
    if (!visible_)
        return;
    const DrawState state = childState(parentState);
    // A clip rectangle with no width or no height means no clipping, not that everything is cut
    // away.
    const bool clipped = drawClip_.size.width > 0 && drawClip_.size.height > 0;
    if (clipped)
        renderer.pushClip(state.world.apply(drawClip_));
    const auto& children = getChildren();
    size_t i = 0;
    // The list is sorted by z, so the children with a negative z come first and are drawn beneath
    // the node itself.
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
        children[i]->visit(renderer, state);
    }
    draw(renderer, state);
    // The index carries on from the first loop, so the children with z of 0 or more are drawn over
    // the node.
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, state);
    // Each push needs its pop, or the clip would also cut the siblings drawn afterwards.
    if (clipped)
        renderer.popClip();
}

}  // namespace engine
