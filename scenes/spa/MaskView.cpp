/*
 * Peels the two eye patches off the girl's face and keeps the hint on what is still stuck on. The
 * release takes the pressed patch from the click node, starts its slide and fade, records it in
 * peeled_ and renews the hint.
 */
#include "scenes/spa/MaskView.h"

#include <string>

#include "app/LumoEffectLayer.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "scenes/spa/MaskToolView.h"
#include "scenes/spa/MaskViewAssets.h"
#include "scenes/spa/SpaLayers.h"

namespace lumo {

namespace {

constexpr std::string_view kPatches[] = {assets::kEyePatch1Node, assets::kEyePatch2Node};

}  // namespace

MaskView::MaskView() : SpaView(kGirlSpa) {}

MaskView* MaskView::create() {
    return engine::finishCreate(new (std::nothrow) MaskView());
}

SpaToolView* MaskView::createTray() {
    maskToolView_ = MaskToolView::create();
    return maskToolView_;
}

bool MaskView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    return claimPutOnLayer({kPatches[0], kPatches[1]}, touch);
}

void MaskView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* patch = getClickNode();
    setClickNode(nullptr);
    if (!patch || patch->getOpacity() != kSpaShown)
        return;
    // Marked at once, because the fade has not run a step yet when pointAtStuckPatch looks: a
    // patch still at kSpaShown would get the hint again, and a second release could peel it twice.
    patch->setOpacity(kSpaUsed);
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
    // Taken off first, so that no hint is left once neither patch is at kSpaShown.
    effects->removeClickHead();
    for (std::string_view name : kPatches) {
        engine::Node* patch = getLayer(name);
        if (patch && patch->getOpacity() == kSpaShown)
            effects->addClickHead(patch, HEADPOSITION::Centre);
    }
}

}  // namespace lumo
