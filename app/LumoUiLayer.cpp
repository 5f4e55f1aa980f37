/*
 * Keeps one shared layer for panels and pairs the banner's hiding with its return through a single
 * flag, which each added panel overwrites.
 */
#include "app/LumoUiLayer.h"

#include "app/LayerSingleton.h"
#include "bridge/LumoSDKManager.h"
#include "state/LumoData.h"

namespace lumo {

namespace {
LayerSingleton<LumoUiLayer> gUi("LumoUiLayer");
}

LumoUiLayer* LumoUiLayer::getInstance() {
    return gUi.get([] { return new (std::nothrow) LumoUiLayer(); });
}

void LumoUiLayer::destroyInstance() {
    gUi.reset();
}

void LumoUiLayer::addHideBannerUI(engine::Node* node) {
    addChild(node);
    bannerWasVisible_ = LumoData::getInstance()->getBannerVisible();
    if (bannerWasVisible_)
        LumoSDKManager::hideBanner();
}

void LumoUiLayer::removeHideBannerUI(engine::Node* node) {
    // A null node or one under another parent is not removed, yet the banner still follows the
    // flag.
    if (node && node->getParent() == this)
        removeChild(node, true);
    if (bannerWasVisible_)
        LumoSDKManager::showBanner();
}

}  // namespace lumo
