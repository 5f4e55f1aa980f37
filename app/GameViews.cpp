/*
 * Adds a ready-made pop-up to the effect or UI layer and hands it back; the layer is asked for
 * first, even when the view is null.
 */
#include "app/GameViews.h"

#include "app/LumoEffectLayer.h"
#include "app/LumoUiLayer.h"

namespace lumo {

engine::Node* showOnEffectLayer(engine::Node* view) {
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    if (!view || !effects)
        return nullptr;
    effects->addChild(view);
    return view;
}

engine::Node* showOnUiLayer(engine::Node* view, int z) {
    LumoUiLayer* ui = LumoUiLayer::getInstance();
    if (!view || !ui)
        return nullptr;
    ui->addChild(view, z);
    return view;
}

}  // namespace lumo
