#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/IntervalActions.h"

namespace engine {
namespace {

// Progress arrives as a float fraction of the whole action, good to about seven digits;
// boundaries between parts are compared in seconds with this margin (kTimeEpsilon plus the
// float error for an action of this length).
double boundaryMargin(double duration) {
    return ActionInterval::kTimeEpsilon + duration * 1e-6;
}

}  // namespace

// --- Sequence ---

Sequence::Sequence(FiniteTimeAction* first, FiniteTimeAction* second)
    : ActionInterval(first->getDuration() + second->getDuration()) {
    parts_[0] = first;
    parts_[1] = second;
}

Sequence* Sequence::createPair(FiniteTimeAction* a, FiniteTimeAction* b) {
    return finishCreate(new (std::nothrow) Sequence(a, b));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    for (auto* a : actions) {
        if (a)
            list.push_back(a);
    }
    if (list.empty())
        return nullptr;
    if (list.size() == 1)
        return createPair(list[0], DelayTime::create(0));
    FiniteTimeAction* acc = list[0];
    for (size_t i = 1; i < list.size(); ++i)
        acc = createPair(acc, list[i]);
    return static_cast<Sequence*>(acc);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    last_ = -1;
}

void Sequence::stop() {
    if ((last_ == 0 || last_ == 1) && parts_[last_]->getTarget())
        parts_[last_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (last_ == 2)
        return;  // already played through
    Node* target = target_;
    // Work in seconds rather than in fractions of the whole: a boundary between parts that
    // a step lands on (within the margin) counts as reached, however deep the nesting.
    const double d = duration_;
    const double d0 = parts_[0]->getDuration();
    const double d1 = d - d0;
    const double eps = boundaryMargin(d);
    const double time = t >= 1.f ? d : static_cast<double>(t) * d;
    if (time + eps < d0) {
        if (last_ != 0) {
            parts_[0]->startWithTarget(target);
            last_ = 0;
        }
        parts_[0]->update(static_cast<float>(std::clamp(time / d0, 0.0, 1.0)));
        return;
    }
    if (last_ != 1) {
        // The first part is over: play it through (start it first if it was stepped over).
        if (last_ == -1)
            parts_[0]->startWithTarget(target);
        parts_[0]->update(1.f);
        if (parts_[0]->getTarget())
            parts_[0]->stop();
        if (!target_)
            return;  // the first part's end stopped this sequence
        parts_[1]->startWithTarget(target);
        last_ = 1;
    }
    const bool end = time + eps >= d;
    const double local = end || d1 <= 0 ? 1.0 : std::clamp((time - d0) / d1, 0.0, 1.0);
    parts_[1]->update(static_cast<float>(local));
    if (end && target_) {
        // Ended once: an instant last part must not run again on a later update.
        if (parts_[1]->getTarget())
            parts_[1]->stop();
        last_ = 2;
    }
}

// --- Spawn ---

Spawn::Spawn(const std::vector<FiniteTimeAction*>& parts, float duration)
    : ActionInterval(duration) {
    for (auto* p : parts)
        parts_.emplace_back(p);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    float d = 0;
    for (auto* a : actions) {
        if (!a)
            continue;
        list.push_back(a);
        d = std::max(d, a->getDuration());
    }
    if (list.empty())
        return nullptr;
    return finishCreate(new (std::nothrow) Spawn(list, d));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& p : parts_)
        p->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& p : parts_) {
        if (p->getTarget())
            p->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double time = t >= 1.f ? duration_ : static_cast<double>(t) * duration_;
    const double eps = boundaryMargin(duration_);
    for (auto& p : parts_) {
        if (!target_)
            return;
        if (!p->getTarget())
            continue;  // this part has ended
        const double d = p->getDuration();
        const bool end = time + eps >= d;
        p->update(end ? 1.f : static_cast<float>(time / d));
        if (end && p->getTarget())
            p->stop();
    }
}

// --- Repeat ---

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      inner_(action),
      times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0)
        return nullptr;
    return finishCreate(new (std::nothrow) Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_->getTarget())
        inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    const double total = static_cast<double>(t) * times_;
    // A pass that ends within the margin of this step counts as ended.
    const double pass = static_cast<double>(duration_) / times_;
    const double margin = pass > 0 ? boundaryMargin(duration_) / pass : 0;
    unsigned index = t >= 1.f ? times_ : static_cast<unsigned>(std::floor(total + margin));
    while (completed_ < index && completed_ < times_) {
        if (!inner_->getTarget())
            inner_->startWithTarget(target);
        inner_->update(1.f);
        inner_->stop();
        ++completed_;
        if (!target_)
            return;
        if (completed_ < times_)
            inner_->startWithTarget(target);
    }
    if (completed_ >= times_)
        return;
    if (!inner_->getTarget())
        inner_->startWithTarget(target);
    inner_->update(static_cast<float>(std::clamp(total - completed_, 0.0, 1.0)));
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action)
        return nullptr;
    return finishCreate(new (std::nothrow) RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget())
        inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (inner_->getDuration() <= 0) {
        // A pass that takes no time runs once per step.
        inner_->step(dt);
        if (target_ == target && target && inner_->isDone()) {
            inner_->stop();
            inner_->startWithTarget(target);
        }
        return;
    }
    double carry = dt;
    // Passes that end inside this step start the next pass with the time left over.
    while (target_ == target && target) {
        const double before = inner_->getElapsed();
        const double room = inner_->getDuration() - before;
        if (carry + ActionInterval::kTimeEpsilon < room) {
            inner_->step(static_cast<float>(carry));
            return;
        }
        inner_->step(static_cast<float>(room > 0 ? room : 0));
        carry -= std::max(0.0, room);
        if (target_ != target)
            return;
        inner_->stop();
        inner_->startWithTarget(target);
        if (carry <= ActionInterval::kTimeEpsilon)
            return;
    }
}

}  // namespace engine
