#include "engine/scene/Layer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer* Layer::create() {
    return finishCreate(new (std::nothrow) Layer());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getFrameSize());
    return true;
}

std::shared_ptr<TouchListener> Layer::listenForTouches(int fixedPriority) {
    auto l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    auto& d = Director::getInstance()->getEventDispatcher();
    if (fixedPriority == 0) {
        d.addListenerWithSceneGraphPriority(l, this);
    } else {
        d.addListenerWithFixedPriority(l, fixedPriority, this);
    }
    return l;
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene* Scene::create() {
    return finishCreate(new (std::nothrow) Scene());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getFrameSize());
    return true;
}

}  // namespace engine
