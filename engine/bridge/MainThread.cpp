/*
 * Queues a callback with the director; an empty one is dropped here.
 */
#include "engine/bridge/MainThread.h"

#include "engine/scene/Director.h"

namespace engine {

void postToMainThread(std::function<void()> fn) {
    if (fn)
        Director::getInstance()->performInMainThread(std::move(fn));
}

}  // namespace engine
