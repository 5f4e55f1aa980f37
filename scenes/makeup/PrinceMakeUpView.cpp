/*
 * Builds the prince's make-up screen, starts his blink and puts the opening of the step behind the
 * store's gate. Eyes and hair are redrawn from LumoData through one helper that swaps the picture
 * in a container. The lids' visibility is shared by the blink and the capture of the face, so
 * saveLeavingFace hides them for the moment of saving.
 */
#include "scenes/makeup/PrinceMakeUpView.h"

#include <string>

#include "app/LumoEffectManager.h"
#include "app/LumoReaderManager.h"
#include "economy/GatedStep.h"
#include "engine/scene/Sprite.h"
#include "scenes/dressup/PrinceDressUpView.h"
#include "scenes/makeup/PrinceMakeUpAssets.h"
#include "scenes/spa/SpaEyes.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace lumo {

namespace a = assets;

namespace {

// Empties `container` and puts the numbered picture of `value` at its origin.
engine::Node* showPicture(engine::Node* container, std::string_view prefix, int value) {
    if (!container)
        return nullptr;
    container->removeAllChildren();
    if (engine::Sprite* picture =
            engine::Sprite::create(SaveFaceView::numberedPicture(prefix, value)))
        container->addChild(picture);
    // The container comes back even when the picture could not be created; null means only that
    // the container was not there. The callers' sparkle depends on this result.
    return container;
}

}  // namespace

PrinceMakeUpView* PrinceMakeUpView::create() {
    return engine::finishCreate(new (std::nothrow) PrinceMakeUpView());
}

std::string_view PrinceMakeUpView::layoutFile() const {
    return a::kPrinceMakeUpLayout;
}

void PrinceMakeUpView::onRun() {
    addRoom(a::kPrinceRoomSkeleton, a::kPrinceRoomAtlas);
    addChild(LumoReaderManager::getNodeFromStudio(std::string(a::kPrinceRoomLayout),
                                                  ALIGNTYPE::Centre, SCALETYPE::Big));
    addFace(a::kPrinceMakeUpLayout);
    addTrayAndList(princeMakeUpTray(), princeMakeUpRows());
    // The blink looks up "face/yanpi", a node of the face layout, so it starts after addFace.
    onEye();
    onOpenLock();
}

void PrinceMakeUpView::addYanJing(bool effect) {
    engine::Node* eyes = showPicture(findUINode("face/yanjing"), a::kPrinceEyePrefix,
                                     LumoData::getInstance()->getPrinceYanJing());
    if (eyes && effect)
        LumoEffectManager::getInstance()->addDressUpPar(eyes);
}

void PrinceMakeUpView::addTouFa(bool effect) {
    engine::Node* hair = showPicture(findUINode("toufa"), a::kPrinceHairPrefix,
                                     LumoData::getInstance()->getPrinceTouFa());
    if (hair && effect)
        LumoEffectManager::getInstance()->addDressUpPar(hair);
}

void PrinceMakeUpView::onEye() {
    spa::blinkForever(findUINode("face/yanpi"), nullptr, PrinceDressUpView::kBlinkOpen);
}

void PrinceMakeUpView::onOpenLock() {
    // The opening is handed over as a callback, so the trophy and the map step wait until the gate
    // lets the step through.
    openStepOrGate(this, CURRENTSCENE::PrinceMakeUp, a::kPrinceStepParticles,
                   [this] { onOpenStep(); });
}

void PrinceMakeUpView::onOpenStep() {
    TrophyManager::getInstance()->onOpenTrophy(kTrophy);
    MapManager::getInstance()->onOpenMap(kNextStep);
}

void PrinceMakeUpView::saveLeavingFace() {
    engine::Node* lids = findUINode("face/yanpi");
    // Remembers whether the capture falls within a blink. Lids that were already hidden stay
    // hidden afterwards, and shut ones are shown again, so the blink goes on from the state it
    // had.
    const bool shut = lids && lids->isVisible();
    if (shut)
        lids->setVisible(false);
    onSavePrinceFace();
    if (shut)
        lids->setVisible(true);
}

}  // namespace lumo
