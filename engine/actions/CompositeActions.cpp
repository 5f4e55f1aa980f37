#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/IntervalActions.h"

namespace engine {

// --- Sequence ---

Sequence::Sequence(FiniteTimeAction* first, FiniteTimeAction* second)
    : ActionInterval(first->getDuration() + second->getDuration()) {
    parts_[0] = first;
    parts_[1] = second;
    split_ = duration_ > 0 ? first->getDuration() / duration_ : 1.f;
}

Sequence* Sequence::createPair(FiniteTimeAction* a, FiniteTimeAction* b) {
    return finishCreate(new (std::nothrow) Sequence(a, b));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    for (auto* a : actions) {
        if (a) list.push_back(a);
    }
    if (list.empty()) return nullptr;
    if (list.size() == 1) return createPair(list[0], DelayTime::create(0));
    FiniteTimeAction* acc = list[0];
    for (size_t i = 1; i < list.size(); ++i) acc = createPair(acc, list[i]);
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
    if ((last_ == 0 || last_ == 1) && parts_[last_]->getTarget()) parts_[last_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = target_;
    if (last_ == 2) return;  // already played through
    const int found = t < split_ ? 0 : 1;
    float local;
    if (found == 0) {
        local = split_ > 0 ? t / split_ : 1.f;
    } else {
        local = split_ >= 1.f ? 1.f : (t - split_) / (1.f - split_);
        if (last_ == -1) {
            // The first part was stepped over entirely: play it through first.
            parts_[0]->startWithTarget(target);
            parts_[0]->update(1.f);
            if (parts_[0]->getTarget()) parts_[0]->stop();
        } else if (last_ == 0) {
            parts_[0]->update(1.f);
            if (parts_[0]->getTarget()) parts_[0]->stop();
        }
        if (!target_) return;  // the first part's end stopped this sequence
    }
    if (found != last_) parts_[found]->startWithTarget(target);
    last_ = found;
    parts_[found]->update(std::clamp(local, 0.f, 1.f));
    if (t >= 1.f && found == 1 && target_) {
        if (parts_[1]->getTarget()) parts_[1]->stop();
        last_ = 2;
    }
}

// --- Spawn ---

Spawn::Spawn(std::vector<FiniteTimeAction*> parts, float duration) : ActionInterval(duration) {
    for (auto* p : parts) parts_.emplace_back(p);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    float d = 0;
    for (auto* a : actions) {
        if (!a) continue;
        list.push_back(a);
        d = std::max(d, a->getDuration());
    }
    if (list.empty()) return nullptr;
    return finishCreate(new (std::nothrow) Spawn(std::move(list), d));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& p : parts_) p->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& p : parts_) {
        if (p->getTarget()) p->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    for (auto& p : parts_) {
        if (!target_) return;
        if (!p->getTarget()) continue;
        const float d = p->getDuration();
        const float local = d <= 0 ? 1.f : std::min(1.f, t * duration_ / d);
        p->update(local);
        if (local >= 1.f && p->getTarget()) p->stop();
    }
}

// --- Repeat ---

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      inner_(action),
      times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) return nullptr;
    return finishCreate(new (std::nothrow) Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    const double total = static_cast<double>(t) * times_;
    unsigned index = t >= 1.f ? times_ : static_cast<unsigned>(std::floor(total + 1e-9));
    while (completed_ < index && completed_ < times_) {
        if (!inner_->getTarget()) inner_->startWithTarget(target);
        inner_->update(1.f);
        inner_->stop();
        ++completed_;
        if (!target_) return;
        if (completed_ < times_) inner_->startWithTarget(target);
    }
    if (completed_ >= times_) return;
    if (!inner_->getTarget()) inner_->startWithTarget(target);
    inner_->update(static_cast<float>(std::clamp(total - completed_, 0.0, 1.0)));
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    return finishCreate(new (std::nothrow) RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (inner_->getDuration() <= 0) {
        inner_->step(dt);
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
        if (target_ != target) return;
        inner_->stop();
        inner_->startWithTarget(target);
        if (carry <= ActionInterval::kTimeEpsilon) return;
    }
}

}  // namespace engine
