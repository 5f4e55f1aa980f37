/*
 * Changes one property of the target from its value at the start towards an end value or by an
 * offset. The start value is read in startWithTarget, not in create, so an action later in a chain
 * continues from where the earlier one left the node. update then works from progress alone, so
 * startWithTarget must come first.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float d, const Vec2& to) {
    return finishCreate(new (std::nothrow) MoveTo(d, to));
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}
void MoveTo::update(float t) {
    // Exactly the target at the end; eased progress past 1 overshoots it.
    if (target_)
        target_->setPosition(t == 1.f ? to_ : from_ + (to_ - from_) * t);
}

MoveBy* MoveBy::create(float d, const Vec2& delta) {
    return finishCreate(new (std::nothrow) MoveBy(d, delta));
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = last_ = target->getPosition();
}
void MoveBy::update(float t) {
    if (!target_)
        return;
    // Movement made by others since the last update (another relative move or jump running
    // on the same node) is kept, so relative moves add up.
    from_ += target_->getPosition() - last_;
    // With a delta of 100 from 0, progress 0.5 sets 50. If another action then moves the node to
    // 60, from_ becomes 10 and progress 0.6 gives 70.
    last_ = from_ + delta_ * t;
    target_->setPosition(last_);
}

ScaleTo* ScaleTo::create(float d, float s) {
    return finishCreate(new (std::nothrow) ScaleTo(d, s, s));
}
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    return finishCreate(new (std::nothrow) ScaleTo(d, sx, sy));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_)
        return;
    // Sets the stored end values directly, because from + (to - from) can miss them by a rounding
    // error.
    if (t == 1.f) {
        target_->setScale(toX_, toY_);
        return;
    }
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

RotateTo* RotateTo::create(float d, float to) {
    return finishCreate(new (std::nothrow) RotateTo(d, to));
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}
void RotateTo::update(float t) {
    if (target_)
        target_->setRotation(t == 1.f ? to_ : from_ + (to_ - from_) * t);
}

RotateBy* RotateBy::create(float d, float delta) {
    return finishCreate(new (std::nothrow) RotateBy(d, delta));
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}
// Unlike MoveBy, this measures from the starting angle each time, so rotation set by others while
// it runs is overwritten.
void RotateBy::update(float t) {
    if (target_)
        target_->setRotation(from_ + delta_ * t);
}

FadeTo* FadeTo::create(float d, uint8_t to) {
    return finishCreate(new (std::nothrow) FadeTo(d, to));
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_)
        return;
    // Fading 255 to 0 at an eased progress of 1.088 gives about -22, which would wrap to 234
    // without the clamp below.
    const float v = static_cast<float>(from_) + (static_cast<float>(to_) - from_) * t;
    // Eased progress can leave [0, 1]; opacity stays in 0-255 rather than wrapping.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

// Starts from the current opacity, not from 0, so a node that is already opaque shows no change.
FadeIn* FadeIn::create(float d) {
    return finishCreate(new (std::nothrow) FadeIn(d, 255));
}
FadeOut* FadeOut::create(float d) {
    return finishCreate(new (std::nothrow) FadeOut(d, 0));
}

JumpBy* JumpBy::create(float d, const Vec2& delta, float h, int jumps) {
    return finishCreate(new (std::nothrow) JumpBy(d, delta, h, jumps));
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = last_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_)
        return;
    // As MoveBy: movement made by others meanwhile is kept.
    from_ += target_->getPosition() - last_;
    if (t == 1.f) {
        last_ = from_ + delta_;
    } else {
        // frac is the progress within the current hop, and 4 * frac * (1 - frac) is 0 at both ends
        // and 1 in the middle. With 2 jumps and height 50, t = 0.25 gives frac 0.5, so the node is
        // 50 above the straight line.
        const float frac = std::fmod(t * static_cast<float>(jumps_), 1.f);
        const float y = height_ * 4.f * frac * (1.f - frac) + delta_.y * t;
        last_ = from_ + Vec2(delta_.x * t, y);
    }
    target_->setPosition(last_);
}

JumpTo* JumpTo::create(float d, const Vec2& to, float h, int jumps) {
    return finishCreate(new (std::nothrow) JumpTo(d, to, h, jumps));
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The offset is known only once the base call has read from_, so that call must come first.
    // Each start works it out again, so a repeated run still ends at to_.
    delta_ = to_ - from_;
}

DelayTime* DelayTime::create(float d) {
    return finishCreate(new (std::nothrow) DelayTime(d));
}

}  // namespace engine
