/*
 * Holds the running scene and drives one frame at a time: queued work, schedules, actions,
 * painting, then the autorelease pool. Changing the scene ends the old one before the new one
 * enters. Work from other threads enters through a queue behind a mutex; the rest of the state has
 * no lock and belongs to the main thread.
 */
#include "engine/scene/Director.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main still unregister through it.
    static Director* instance = new Director();
    return instance;
}

void Director::setFrameSize(const Size& size) {
    if (size.width == frameSize_.width && size.height == frameSize_.height)
        return;
    frameSize_ = size;
    if (scene_) {
        // Layers fill the window (Layer::init); they keep doing so at the new size.
        scene_->setContentSize(size);
        for (Node* child : scene_->getChildren()) {
            if (dynamic_cast<Layer*>(child))
                child->setContentSize(size);
        }
    }
    // The hooks run from a copy, so a hook may add or remove hooks without breaking the loop.
    const auto hooks = frameSizeHooks_;
    for (const auto& [id, hook] : hooks)
        hook(size);
}

int Director::addFrameSizeHook(std::function<void(Size)> hook) {
    // Both kinds of hook draw ids from this counter, which starts at 1, so 0 is never handed out.
    const int id = nextHook_++;
    frameSizeHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Director::removeFrameSizeHook(int id) {
    std::erase_if(frameSizeHooks_, [id](const auto& h) { return h.first == id; });
}

void Director::runWithScene(Scene* scene) {
    if (scene_.get() == scene)
        return;
    RefPtr<Scene> old = scene_;
    if (old && old->isRunning()) {
        // During these two calls getRunningScene() still returns the old scene.
        old->onExit();
        old->cleanup();
    }
    scene_ = scene;
    if (scene_ && !scene_->isRunning())
        scene_->onEnter();
    // The old scene may be replaced from one of its own call-backs or handlers, which are
    // still running on it: it goes at the end of the frame, not now.
    if (old) {
        // This retain is the reference that the autorelease gives back when the pool is drained;
        // the one held by the local pointer ends with this method.
        old->retain();
        old->autorelease();
    }
}

void Director::performInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Director::runQueued() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping lets the work run without the lock. A function that queues another would
        // otherwise block on the mutex its own thread holds; its addition waits for the next tick.
        work.swap(queue_);
    }
    for (auto& fn : work)
        fn();
}

void Director::tick(float dt) {
    if (!animating_)
        return;
    runQueued();
    scheduler_.update(dt);
    actions_.update(dt);
    if (painter_ && scene_)
        painter_->paint(scene_.get(), frameSize_);
    // Draining comes last so that objects autoreleased during the frame survive until it is
    // painted.
    AutoreleasePool::getInstance().drain();
    ++frames_;
    totalTime_ += dt;
}

void Director::purgeCachedData() {
    const auto hooks = purgeHooks_;
    for (const auto& [id, hook] : hooks)
        hook();
}

int Director::addPurgeHook(std::function<void()> hook) {
    const int id = nextHook_++;
    purgeHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Director::removePurgeHook(int id) {
    std::erase_if(purgeHooks_, [id](const auto& h) { return h.first == id; });
}

void Director::reset() {
    // The scene goes first and the drain below releases it while the managers still hold their
    // entries. The painter, the frame size and the hooks are kept.
    runWithScene(nullptr);
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    AutoreleasePool::getInstance().drain();
    actions_.clear();
    scheduler_.clear();
    dispatcher_.removeAllListeners();
    animating_ = true;
    interval_ = 1.0 / 60;
    frames_ = 0;
    totalTime_ = 0;
}

}  // namespace engine
