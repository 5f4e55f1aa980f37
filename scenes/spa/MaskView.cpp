/*
 * Builds the girl's spa scene and answers touches on her two eye patches. onRun loads the
 * background, the layered girl and the tool tray, then sets the starting opacities. A layer's
 * opacity is its state, so the touch code decides by it what can be peeled. A press claims a patch
 * at kSpaShown, and the release marks it used, records it in peeled_ and moves the hint. The
 * running blink reads isCloseEye_ through a callback, so onCloseEye does not have to restart it.
 */
#include "scenes/spa/MaskView.h"

#include <string>

#include "app/LumoButtonLayer.h"
#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "scenes/spa/MaskToolView.h"
#include "scenes/spa/MaskViewAssets.h"
#include "scenes/spa/SpaEyes.h"
#include "scenes/spa/SpaLayers.h"

namespace lumo {

namespace {

constexpr std::string_view kPatches[] = {assets::kEyePatch1Node, assets::kEyePatch2Node};

}  // namespace

MaskView* MaskView::create() {
    return engine::finishCreate(new (std::nothrow) MaskView());
}

engine::Node* MaskView::getLayer(std::string_view name) const {
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName(std::string(name)) : nullptr;
}

void MaskView::onRun() {
    DragonBonesView* bg = LumoDragonBonesManager::getActionNodeFromDragonBones(
        std::string(assets::kSpaBgSkeleton), std::string(assets::kSpaBgAtlas), ALIGNTYPE::Centre,
        SCALETYPE::Big);
    setUIBgNode(bg);
    addChild(bg);
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(assets::kMaskLayout),
                                                            ALIGNTYPE::Bottom, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    // The lift is scaled with the layout: at a scale of 0.5 the 70 design units become 35.
    if (ui && LumoScreenManager::getOffsetMoveUp())
        ui->setPositionY(ui->getScaleY() * kTallScreenLift);
    maskToolView_ = MaskToolView::create();
    addChild(maskToolView_);

    for (std::string_view name : {assets::kEyePatch1Node, assets::kEyePatch2Node,
                                  assets::kFruitSlice1Node, assets::kFruitSlice2Node,
                                  assets::kWetHairNode, assets::kRibbonNode}) {
        if (engine::Node* layer = getLayer(name))
            layer->setOpacity(kSpaHidden);
    }
    if (LumoButtonLayer* bar = LumoButtonLayer::getInstance())
        bar->onNextVisible(false);
    forEachChild(getLayer(assets::kHairDropsNode), [](engine::Node* spot) { spot->setOpacity(kSpaHidden); });
    forEachChild(getLayer(assets::kFaceDropsNode), [](engine::Node* spot) { spot->setOpacity(kSpaHidden); });
    // Pus starts with no height; the other blemish children keep their scale.
    forEachChild(getLayer(assets::kBlemishesNode), [](engine::Node* n) {
        if (n->getName() == assets::kPusNode)
            n->setScaleY(0);
    });
    onEye();
}

void MaskView::onEye() {
    spa::blinkForever(getLayer(assets::kEyelidsNode), [this] { return isCloseEye_; });
}

void MaskView::onCloseEye(bool close) {
    spa::shutEyes(getLayer(assets::kEyelidsNode), getLayer(assets::kEyesNode), close);
    isCloseEye_ = close;
}

bool MaskView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    for (std::string_view name : kPatches) {
        engine::Node* patch = getLayer(name);
        // A patch that is still hidden or already peeled is not at kSpaShown, so a touch on it is
        // left unclaimed.
        if (patch && patch->getOpacity() == kSpaShown && getIsClickNode(patch, touch->getLocation())) {
            setClickNode(patch);
            return true;
        }
    }
    return false;
}

void MaskView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* patch = getClickNode();
    setClickNode(nullptr);
    // Checked again at release, as the patch's opacity may have changed since the press.
    if (!patch || patch->getOpacity() != kSpaShown)
        return;
    // Set before the fade starts, so a second touch during the 0.5 seconds no longer finds a shown
    // patch.
    patch->setOpacity(kSpaUsed);
    // Turns the patch's name into an index: yantie2 gives 1, yantie1 gives 0. Nothing sets an
    // entry back to false.
    peeled_[patch->getName() == assets::kEyePatch2Node ? 1 : 0] = true;
    patch->runAction(engine::Spawn::create({
        engine::MoveTo::create(kPeelTime, patch->getPosition() - engine::Vec2(0, kPeelDrop)),
        engine::FadeTo::create(kPeelTime, 0),
    }));
    pointAtStuckPatch();
    // The dark circles go only when both patches have been on and come off in this visit;
    // a patch never stuck on has taken nothing away.
    if (peeled_[0] && peeled_[1]) {
        if (engine::Node* circles = getLayer(assets::kDarkCirclesNode))
            circles->setVisible(false);
    }
}

void MaskView::pointAtStuckPatch() {
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    if (!effects)
        return;
    effects->removeClickHead();
    // The patch just peeled is already kSpaUsed here, so at most one of the two can still get the
    // hand.
    for (std::string_view name : kPatches) {
        engine::Node* patch = getLayer(name);
        if (patch && patch->getOpacity() == kSpaShown)
            effects->addClickHead(patch, HEADPOSITION::Centre);
    }
}

}  // namespace lumo
