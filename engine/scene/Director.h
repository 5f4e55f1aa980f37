#pragma once
// The director runs the frame: it owns the scheduler, the action manager, the input
// dispatcher and the running scene, and ticks them in a fixed order.
//
// Time is the engine's own: tick(dt) advances it; nothing reads the wall clock.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/sched/Scheduler.h"

namespace engine {

class Image;
class Scene;

// Draws the running scene after schedules and actions of a frame; installed by the
// renderer.
class FramePainter {
public:
    virtual ~FramePainter() = default;
    virtual void paint(Scene* scene, Size frameSize) = 0;
    // The last frame painted, for hosts (window upload, screenshots); null before the first.
    virtual const Image* lastFrame() { return nullptr; }
};

class Director {
public:
    static Director* getInstance();

    // The window size in pixels; hosts set it before building anything. A new size later
    // (the window resized) also resizes the running scene and its layers, then runs the
    // frame-size hooks, so the game can lay its screen out again.
    void setFrameSize(const Size& size);
    int addFrameSizeHook(std::function<void(Size)> hook);
    void removeFrameSizeHook(int id);
    [[nodiscard]] Size getFrameSize() const { return frameSize_; }
    [[nodiscard]] Size getWinSize() const { return frameSize_; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene) { runWithScene(scene); }
    [[nodiscard]] Scene* getRunningScene() const { return scene_.get(); }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    [[nodiscard]] double getAnimationInterval() const { return interval_; }
    // A stopped loop ticks nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    [[nodiscard]] bool isAnimating() const { return animating_; }

    // One frame: work queued from other threads, schedules, actions, drawing, then the
    // autorelease pool is drained.
    void tick(float dt);
    [[nodiscard]] unsigned long long getFrameCount() const { return frames_; }
    [[nodiscard]] double getTotalTime() const { return totalTime_; }

    // Thread-safe: fn runs on the main thread at the start of the next tick.
    void performInMainThread(std::function<void()> fn);

    // Drops cached data that nothing uses (textures of screens just removed, …).
    void purgeCachedData();
    int addPurgeHook(std::function<void()> hook);
    void removePurgeHook(int id);

    void setPainter(std::unique_ptr<FramePainter> painter) { painter_ = std::move(painter); }
    [[nodiscard]] FramePainter* getPainter() const { return painter_.get(); }
    // The last frame the painter made; null without a painter or before the first frame.
    [[nodiscard]] const Image* getLastFrame() const {
        return painter_ ? painter_->lastFrame() : nullptr;
    }

    [[nodiscard]] Scheduler& getScheduler() { return scheduler_; }
    [[nodiscard]] ActionManager& getActionManager() { return actions_; }
    [[nodiscard]] EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // Back to a fresh state: no scene, no schedules, actions, listeners or queued work,
    // the pool drained, the loop running. For tests and hosts that start over.
    void reset();

private:
    Director() = default;
    void runQueued();

    Size frameSize_{768, 1024};
    RefPtr<Scene> scene_;
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    unsigned long long frames_ = 0;
    double totalTime_ = 0;

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
    std::unique_ptr<FramePainter> painter_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;

    std::vector<std::pair<int, std::function<void()>>> purgeHooks_;
    std::vector<std::pair<int, std::function<void(Size)>>> frameSizeHooks_;
    int nextHook_ = 1;
};

}  // namespace engine
