/*
 * Wraps an interval action and feeds it a bent progress: the wrapper takes over the inner
 * duration, starts and stops the inner action with itself, and drives it through update alone.
 */
#include "engine/actions/EaseActions.h"

namespace engine {

namespace ease {
namespace {
constexpr float kOvershoot = 1.70158f;
}
// Dips below 0 before rising: backIn(0.5) is about -0.088, so the inner action must accept
// progress outside [0, 1].
float backIn(float t) {
    return t * t * ((kOvershoot + 1.f) * t - kOvershoot);
}
float backOut(float t) {
    t -= 1.f;
    return t * t * ((kOvershoot + 1.f) * t + kOvershoot) + 1.f;
}
}  // namespace ease

EaseAction::EaseAction(ActionInterval* inner)
    : ActionInterval(inner->getDuration()), inner_(inner) {}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    if (inner_->getTarget())
        inner_->stop();
    ActionInterval::stop();
}

EaseBackIn* EaseBackIn::create(ActionInterval* inner) {
    if (!inner)
        return nullptr;
    return finishCreate(new (std::nothrow) EaseBackIn(inner));
}
void EaseBackIn::update(float t) {
    // Passes exactly 1 at the end, since inner actions compare with 1.f to land on their end value
    // and the curve may round off it.
    inner_->update(t >= 1.f ? 1.f : ease::backIn(t));
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    if (!inner)
        return nullptr;
    return finishCreate(new (std::nothrow) EaseBackOut(inner));
}
void EaseBackOut::update(float t) {
    inner_->update(t >= 1.f ? 1.f : ease::backOut(t));
}

}  // namespace engine
