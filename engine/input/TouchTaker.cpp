/*
 * Wraps one swallowing touch listener and its registration with the director's dispatcher. The
 * dispatcher and this object share ownership of the listener, so either may drop it first, and
 * stop() copes with both cases.
 */
#include "engine/input/TouchTaker.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

void TouchTaker::listen(Node* node, int priority, Handlers handlers) {
    stop();
    auto l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = handlers.began ? std::move(handlers.began)
                                     : [](Touch*, Event*) { return false; };
    l->onTouchMoved = std::move(handlers.moved);
    l->onTouchEnded = std::move(handlers.ended);
    l->onTouchCancelled = std::move(handlers.cancelled);
    auto& d = Director::getInstance()->getEventDispatcher();
    // Scene-graph priority needs its own call, because the fixed-priority one turns 0 into 1.
    if (priority == kSceneGraph) {
        d.addListenerWithSceneGraphPriority(l, node);
    } else {
        d.addListenerWithFixedPriority(l, priority, node);
    }
    // Kept so that stop() can find the listener again.
    listener_ = std::move(l);
}

void TouchTaker::stop() {
    if (!listener_)
        return;
    // A listener already dropped (its node went, or the dispatcher was cleared) is only let go.
    if (listener_->isRegistered())
        Director::getInstance()->getEventDispatcher().removeListener(listener_);
    listener_.reset();
}

}  // namespace engine
