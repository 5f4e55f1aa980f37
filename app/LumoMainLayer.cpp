/*
 * Keeps a record of the current screen beside the child list: adding a screen sets it, removing
 * that same node clears it first, and removing another child leaves it alone.
 */
#include "app/LumoMainLayer.h"

#include "app/LayerSingleton.h"

namespace lumo {

namespace {
LayerSingleton<LumoMainLayer> gMain("LumoMainLayer");
}

LumoMainLayer* LumoMainLayer::getInstance() {
    return gMain.get([] { return new (std::nothrow) LumoMainLayer(); });
}

void LumoMainLayer::destroyInstance() {
    gMain.reset();
}

void LumoMainLayer::addUINode(engine::Node* node) {
    if (!node)
        return;
    addChild(node);
    setUINode(node);
}

void LumoMainLayer::removeChild(engine::Node* child, bool cleanup) {
    if (child && child == uiNode_)
        setUINode(nullptr);
    Layer::removeChild(child, cleanup);
}

}  // namespace lumo
