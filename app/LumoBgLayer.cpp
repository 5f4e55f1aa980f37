/*
 * Keeps a single layer that listens for key releases while it is on stage and turns the back key
 * into requests to the host. Which request is made depends on a flag in LumoData, not on the
 * layer, so recreating the layer does not change it.
 */
#include "app/LumoBgLayer.h"

#include "app/LayerSingleton.h"
#include "bridge/LumoSDKManager.h"
#include "engine/scene/Director.h"
#include "state/LumoData.h"

namespace lumo {

namespace {
LayerSingleton<LumoBgLayer> gBg("LumoBgLayer");
}

LumoBgLayer* LumoBgLayer::getInstance() {
    return gBg.get([] { return new (std::nothrow) LumoBgLayer(); });
}

void LumoBgLayer::destroyInstance() {
    gBg.reset();
}

void LumoBgLayer::onEnter() {
    // The handler captures this, so the listener is made anew on each entry and onExit must remove
    // it before the layer can go away.
    keys_ = engine::KeyboardListener::create();
    keys_->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    engine::Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(keys_,
                                                                                            this);
    Layer::onEnter();
}

void LumoBgLayer::onExit() {
    if (keys_)
        engine::Director::getInstance()->getEventDispatcher().removeListener(keys_);
    keys_.reset();
    Layer::onExit();
}

void LumoBgLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back)
        return;
    LumoData* data = LumoData::getInstance();
    if (!data->getIsCommon()) {
        data->setIsCommon(true);
        LumoSDKManager::showCommon();
    } else {
        LumoSDKManager::showExit();
    }
}

}  // namespace lumo
