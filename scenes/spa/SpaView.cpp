/*
 * Builds a spa screen out of the character's table, which supplies file names and layer names.
 * onRun places the background, the layout and the tray, and only then changes the layers. A table
 * name becomes a node through getLayer, and the hidden and parked loops pass over names the layout
 * lacks. Later touches are matched by layer opacity in claimPutOnLayer, while isCloseEye_ links
 * onCloseEye to the running blink.
 */
#include "scenes/spa/SpaView.h"

#include <string>

#include "app/LumoButtonLayer.h"
#include "app/LumoDragonBonesManager.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "scenes/spa/SpaEyes.h"
#include "scenes/spa/SpaLayers.h"
#include "scenes/spa/SpaToolView.h"

namespace lumo {

engine::Node* SpaView::getLayer(std::string_view name) const {
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName(std::string(name)) : nullptr;
}

void SpaView::onRun() {
    const SpaCharacter& c = character_;
    DragonBonesView* bg = LumoDragonBonesManager::getActionNodeFromDragonBones(
        std::string(c.bgSkeleton), std::string(c.bgAtlas), ALIGNTYPE::Centre, SCALETYPE::Big);
    setUIBgNode(bg);
    addChild(bg);
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(c.layout),
                                                            ALIGNTYPE::Bottom, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    // The lift is in design units, so the layout's scale converts it: at scale 0.5 the root goes
    // to y = 35.
    if (ui && LumoScreenManager::getOffsetMoveUp())
        ui->setPositionY(ui->getScaleY() * kTallScreenLift);
    addChild(createTray());

    for (std::string_view name : c.hidden) {
        if (engine::Node* layer = getLayer(name))
            layer->setVisible(false);
    }
    // Parked layers stay visible and lose only their opacity, the value claimPutOnLayer compares.
    for (std::string_view name : c.parked) {
        if (engine::Node* layer = getLayer(name))
            layer->setOpacity(kSpaHidden);
    }
    if (LumoButtonLayer* bar = LumoButtonLayer::getInstance())
        bar->onNextVisible(false);  // back once the treatment is done
    for (std::string_view name : c.drops)
        forEachChild(getLayer(name), [](engine::Node* spot) { spot->setOpacity(kSpaHidden); });
    forEachChild(getLayer(c.blemishes), [&](engine::Node* n) {
        if (n->getName() == c.pus)
            n->setScaleY(0);
    });
    onEye();
}

bool SpaView::claimPutOnLayer(std::initializer_list<std::string_view> names, engine::Touch* touch) {
    setClickNode(nullptr);
    // The order of the names decides between overlapping layers: the first match wins.
    for (std::string_view name : names) {
        engine::Node* layer = getLayer(name);
        if (layer && layer->getOpacity() == kSpaShown && getIsClickNode(layer, touch->getLocation())) {
            setClickNode(layer);
            return true;
        }
    }
    return false;
}

void SpaView::onEye() {
    // The blink gets a function, not a copied flag, so a later onCloseEye reaches it.
    spa::blinkForever(getLayer(character_.eyelids), [this] { return isCloseEye_; });
}

void SpaView::onCloseEye(bool close) {
    spa::shutEyes(getLayer(character_.eyelids), getLayer(character_.eyes), close);
    isCloseEye_ = close;
}

}  // namespace lumo
