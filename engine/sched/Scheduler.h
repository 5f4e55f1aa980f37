#pragma once
// Timed callbacks owned by a target (usually a node). Targets are served in the order in
// which they first scheduled something, timers of one target in the order they were added.
// Callbacks may schedule, unschedule or destroy anything, their own target included.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // interval 0: every frame. repeat: runs after the first (kRepeatForever: no end).
    // delay: seconds before the first run. Rescheduling an existing key replaces it.
    void schedule(const void* target, const std::string& key, std::function<void(float)> callback,
                  float interval, unsigned repeat, float delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAll(const void* target);
    [[nodiscard]] bool isScheduled(const void* target, const std::string& key) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    // Advances every timer of every unpaused target. An interval timer fires as many
    // times as the elapsed time holds intervals.
    void update(float dt);

    void clear();
    [[nodiscard]] size_t timerCount() const;

private:
    struct Timer;
    struct Target;
    std::shared_ptr<Target> findTarget(const void* target) const;
    std::shared_ptr<Target> targetFor(const void* target, bool paused);

    std::vector<std::shared_ptr<Target>> order_;
    std::unordered_map<const void*, std::shared_ptr<Target>> targets_;
    bool updating_ = false;
};

}  // namespace engine
