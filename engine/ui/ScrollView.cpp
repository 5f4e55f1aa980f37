/*
 * Moves a container node behind a clipped view rectangle, by finger, by timed animation or by a
 * glide after release. Each of these clamps the wanted offset and hands it to applyOffset, which
 * moves the container and reports through onScrolled. Animation and glide share one scheduled
 * tick, tickScroll, and stopScrolling ends either, so a new touch or a new offset first cancels
 * what is running.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
constexpr const char* kScrollKey = "ScrollView.scroll";
// After a release the offset glides on with the last move's speed, losing this share each
// frame of 1/60 s, and stops below kGlideStop view units a frame.
constexpr float kGlideKeep = 0.85f;
constexpr float kGlideStop = 0.5f;
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new (std::nothrow) ScrollView();
    // release() here and autorelease() below both settle the reference from creation, so just one
    // of them runs for each object.
    if (v && !v->initWithViewSize(viewSize, container)) {
        v->release();
        return nullptr;
    }
    if (v)
        v->autorelease();
    return v;
}

ScrollView::~ScrollView() = default;

bool ScrollView::initWithViewSize(const Size& size, Node* container) {
    if (!Node::init())
        return false;
    container_ = container ? container : Node::create();
    if (!container_)
        return false;
    // With the anchor at the corner, the container's position is the content offset itself.
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_);
    setViewSize(size);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    Node::setContentSize(size);
}

void ScrollView::setContainerSize(const Size& size) {
    container_->setContentSize(size);
    // A new size moves the lower limit: in a view 100 high, shrinking the content from 300 to 150
    // changes it from -200 to -50, and an offset of -200 is pulled to -50.
    applyOffset(clampOffset(getContentOffset()));
}

Size ScrollView::getContainerSize() const {
    const Size s = container_->getContentSize();
    return {s.width * container_->getScaleX(), s.height * container_->getScaleY()};
}

Vec2 ScrollView::getMaxContainerOffset() const {
    return {0, 0};
}

Vec2 ScrollView::getMinContainerOffset() const {
    const Size c = getContainerSize();
    // A view of 100 over content of 300 gives -200. Content smaller than the view gives 0, which
    // pins it and keeps the lower limit from passing the upper one, as std::clamp requires.
    return {std::min(0.f, viewSize_.width - c.width), std::min(0.f, viewSize_.height - c.height)};
}

Vec2 ScrollView::clampOffset(Vec2 o) const {
    const Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

void ScrollView::applyOffset(Vec2 offset) {
    // An unchanged offset reports nothing; otherwise the position is set first, so onScrolled
    // reads the new offset.
    if (offset == container_->getPosition())
        return;
    container_->setPosition(offset);
    onScrolled();
}

void ScrollView::onScrolled() {
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, 0.15f);
        return;
    }
    stopScrolling();
    applyOffset(clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    // Also takes the old tick off the schedule, so only one runs under kScrollKey.
    stopScrolling();
    if (seconds <= 0) {
        applyOffset(clampOffset(offset));
        return;
    }
    animFrom_ = getContentOffset();
    animTo_ = clampOffset(offset);
    animElapsed_ = 0;
    animDuration_ = seconds;
    animating_ = true;
    schedule([this](float dt) { tickScroll(dt); }, kScrollKey);
}

void ScrollView::stopScrolling() {
    animating_ = gliding_ = false;
    if (isScheduled(kScrollKey))
        unschedule(kScrollKey);
}

void ScrollView::tickScroll(float dt) {
    if (animating_) {
        animElapsed_ += dt;
        // Halfway, at 0.075 s of 0.15 s, t is 0.5 and the eased share e is 0.75. The cap at 1
        // keeps a long frame from overshooting.
        const float t = static_cast<float>(std::min(1.0, animElapsed_ / animDuration_));
        const float e = 1 - (1 - t) * (1 - t);  // ease out
        const bool done = t >= 1;
        // The last step uses animTo_ itself, free of rounding. Clamping is repeated because the
        // container size may change during the animation.
        applyOffset(clampOffset(done ? animTo_ : animFrom_ + (animTo_ - animFrom_) * e));
        if (done)
            stopScrolling();
        return;
    }
    if (gliding_) {
        // Scaled by frame time so the glide hardly depends on frame rate: a step of 1/30 s counts
        // as 2 frames, moves twice the velocity and keeps 0.85 squared, about 0.72, of it.
        const float frames = dt * 60.f;
        const Vec2 before = getContentOffset();
        applyOffset(clampOffset(before + glideVelocity_ * frames));
        glideVelocity_ = glideVelocity_ * std::pow(kGlideKeep, frames);
        // An offset that did not change means the content has reached its limit, so the glide ends
        // although speed remains.
        if (glideVelocity_.length() < kGlideStop || getContentOffset() == before)
            stopScrolling();
        return;
    }
    stopScrolling();
}

Rect ScrollView::getViewRectInWorld() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !isVisibleOnStage())
        return false;
    if (!getViewRectInWorld().containsPoint(touch->getLocation()))
        return false;
    // A finger put down catches a running glide or animation.
    stopScrolling();
    tracking_ = true;
    touchMoved_ = false;
    touchStart_ = touch->getLocation();
    lastDelta_ = {};
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_ || !touch)
        return;
    // Once set, the flag stays for the whole touch, even if the finger returns to its start, and
    // it remains readable after the end.
    if (!touchMoved_ && touch->getLocation().distance(touchStart_) > kTapSlop)
        touchMoved_ = true;
    // Moves within the slop are dropped, not saved up: the move that crosses it scrolls by its own
    // length only.
    if (!touchMoved_)
        return;
    // The finger's move in this view's space.
    Vec2 d =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (direction_ == ScrollDirection::Vertical)
        d.x = 0;
    if (direction_ == ScrollDirection::Horizontal)
        d.y = 0;
    const Vec2 before = getContentOffset();
    applyOffset(clampOffset(before + d));
    // Measured after clamping, so a finger pushing against the end of the content leaves no speed
    // for a glide.
    lastDelta_ = getContentOffset() - before;
}

void ScrollView::onTouchEnded(Touch*, Event*) {
    if (!tracking_)
        return;
    tracking_ = false;
    if (touchMoved_ && lastDelta_.length() >= kGlideStop) {
        // The last move is taken as one frame's travel: 10 units start the glide at 8.5 a frame.
        glideVelocity_ = lastDelta_ * kGlideKeep;
        gliding_ = true;
        schedule([this](float dt) { tickScroll(dt); }, kScrollKey);
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

void ScrollView::setTouchEnabled(bool on) {
    if (touchEnabled_ == on)
        return;
    touchEnabled_ = on;
    if (!on) {
        touches_.stop();
    } else if (isRunning()) {
        touches_.listen(this, touchPriority_);
    }
}

void ScrollView::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (touches_.isListening())
        touches_.listen(this, touchPriority_);
}

void ScrollView::onEnter() {
    Node::onEnter();
    if (touchEnabled_ && !touches_.isListening())
        touches_.listen(this, touchPriority_);
}

void ScrollView::onExit() {
    touches_.stop();
    // No end will come from the stopped listener, so the touch is dropped here.
    tracking_ = false;
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const DrawState& parentState) {
    if (!isVisible())
        return;
    // Cells (and anything else inside) show only within the view rectangle.
    const DrawState state = childState(parentState);
    renderer.pushClip(state.world.apply(Rect(0, 0, viewSize_.width, viewSize_.height)));
    // The clip must be pushed before the children draw and popped after, or it would also cut what
    // is drawn next.
    Node::visit(renderer, parentState);
    renderer.popClip();
}

}  // namespace engine
