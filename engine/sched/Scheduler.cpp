/*
 * Runs callbacks at set times, grouped by an opaque target pointer that serves only as a key.
 * targets_ finds a target's record by that pointer, while order_ keeps the serving order; both
 * share the same records. Cancelling marks timers dead instead of erasing them, so a callback can
 * cancel anything while update() is walking the lists, and update() sweeps the dead ones out after
 * the last callback. isScheduled() and timerCount() skip marked timers, so a cancelled one counts
 * as gone at once.
 */
#include "engine/sched/Scheduler.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Fixed steps of 1/60 s add up with rounding error; a timer that is due within this
// margin fires now rather than one frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct Scheduler::Timer {
    std::string key;
    std::function<void(float)> callback;
    double interval = 0;
    // Runs after the first: 0 fires once, 2 fires three times.
    unsigned repeat = kRepeatForever;
    double delay = 0;
    double elapsed = 0;
    unsigned runs = 0;
    bool delayDone = false;
    bool dead = false;
};

struct Scheduler::Target {
    const void* target = nullptr;
    std::vector<std::shared_ptr<Timer>> timers;
    bool paused = false;
    bool dead = false;
};

std::shared_ptr<Scheduler::Target> Scheduler::findTarget(const void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

// The paused flag counts only for a new record; a target already known keeps its own state.
std::shared_ptr<Scheduler::Target> Scheduler::targetFor(const void* target, bool paused) {
    if (auto t = findTarget(target))
        return t;
    auto t = std::make_shared<Target>();
    t->target = target;
    t->paused = paused;
    targets_[target] = t;
    order_.push_back(t);
    return t;
}

void Scheduler::schedule(const void* target, const std::string& key,
                         std::function<void(float)> callback, float interval, unsigned repeat,
                         float delay, bool paused) {
    auto t = targetFor(target, paused);
    // The old timer of this key is marked, not erased, since its callback may be the one now
    // running. The replacement joins at the end of the target's timers.
    for (auto& timer : t->timers) {
        if (!timer->dead && timer->key == key)
            timer->dead = true;
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.f, delay);
    // Without a delay the first run comes after one full interval, or at the next update when the
    // interval is 0.
    timer->delayDone = timer->delay <= 0;
    t->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    auto t = findTarget(target);
    if (!t)
        return;
    for (auto& timer : t->timers) {
        if (timer->key == key)
            timer->dead = true;
    }
}

void Scheduler::unscheduleAll(const void* target) {
    auto t = findTarget(target);
    if (!t)
        return;
    for (auto& timer : t->timers)
        timer->dead = true;
    t->dead = true;
    // The map entry goes at once, so scheduling again on this address makes a fresh record. During
    // an update order_ keeps the dead one until the final sweep.
    targets_.erase(target);
    if (!updating_)
        std::erase(order_, t);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    auto t = findTarget(target);
    if (!t)
        return false;
    return std::any_of(t->timers.begin(), t->timers.end(),
                       [&](const auto& timer) { return !timer->dead && timer->key == key; });
}

void Scheduler::pauseTarget(const void* target) {
    if (auto t = findTarget(target))
        t->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (auto t = findTarget(target))
        t->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto t = findTarget(target);
    return t && t->paused;
}

void Scheduler::update(float dt) {
    // One run of a timer; a timer that has made all its runs ends.
    auto fire = [](Timer& timer, double elapsed) {
        ++timer.runs;
        timer.callback(static_cast<float>(elapsed));
        if (timer.repeat != kRepeatForever && timer.runs > timer.repeat)
            timer.dead = true;
    };
    updating_ = true;
    // A copy, because callbacks can append to order_; targets added now wait for the next update.
    // It also keeps the records alive if a callback calls clear().
    const std::vector<std::shared_ptr<Target>> targets = order_;
    std::vector<std::shared_ptr<Timer>> timers;
    for (const auto& t : targets) {
        if (t->dead || t->paused)
            continue;
        timers = t->timers;  // callbacks may add or remove timers of this target
        for (const auto& timer : timers) {
            if (t->dead)
                break;
            if (timer->dead || t->paused)
                continue;
            timer->elapsed += dt;
            if (!timer->delayDone) {
                if (timer->elapsed + kTimeEpsilon < timer->delay)
                    continue;
                // Time beyond the delay is carried over: a delay of 0.5 reached at 0.55 leaves
                // 0.05 towards the first interval.
                timer->elapsed -= timer->delay;
                timer->delayDone = true;
                fire(*timer, timer->delay);
                continue;
            }
            if (timer->interval <= 0) {
                fire(*timer, std::exchange(timer->elapsed, 0.0));
                continue;
            }
            // Catches up on long frames: interval 0.1 with 0.25 elapsed fires twice and leaves
            // 0.05. Both dead flags are tested each round because a callback may cancel its own
            // timer or target.
            while (!timer->dead && !t->dead && timer->elapsed + kTimeEpsilon >= timer->interval) {
                timer->elapsed -= timer->interval;
                fire(*timer, timer->interval);
            }
        }
    }
    updating_ = false;
    // Drop dead timers and empty targets.
    for (auto& t : order_) {
        std::erase_if(t->timers, [](const auto& timer) { return timer->dead; });
    }
    std::erase_if(order_, [this](const auto& t) {
        // targets_ is left alone here: the entry was removed when the target was marked, and the
        // same address may have a new live record.
        if (t->dead)
            return true;
        if (t->timers.empty()) {
            targets_.erase(t->target);
            return true;
        }
        return false;
    });
}

void Scheduler::clear() {
    for (auto& t : order_) {
        t->dead = true;
        for (auto& timer : t->timers)
            timer->dead = true;
    }
    targets_.clear();
    order_.clear();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& t : order_) {
        if (t->dead)
            continue;
        for (const auto& timer : t->timers)
            n += timer->dead ? 0 : 1;
    }
    return n;
}

}  // namespace engine
