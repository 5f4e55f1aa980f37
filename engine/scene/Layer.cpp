/*
 * Sets up window-sized nodes: create() passes a new object to finishCreate, and init() takes its
 * size from the Director's frame.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    // The centre anchor set next stays out of the transform but still counts in the AR
    // conversions.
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
