/*
 * Builds the girl's make-up screen and draws the parts of her look that come straight from
 * LumoData: eye colour and hair. onRun puts down the room, the face and then the tray with its
 * list, and opens the trophy and map step last. addYanJing and addTouFa read the record afresh on
 * each call, so a new choice has to be stored before they run. Both empty their containers first,
 * so calling them again replaces the picture instead of stacking another on it.
 */
#include "scenes/makeup/MakeUpView.h"

#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectManager.h"
#include "engine/scene/Sprite.h"
#include "scenes/makeup/MakeUpAssets.h"
#include "state/LumoData.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace lumo {

namespace a = assets;

namespace {

// Front hair styles that sway: skeletal animations instead of pictures.
bool isAnimatedHair(int n) {
    return n == 2 || n == 3 || n == 6 || n == 7 || n == 8;
}

// Centres the child by the container's own size: in a container of 200 by 100 it lands at (100,
// 50). A null child, as from a picture that could not be created, leaves the container as it is.
void placeAtCentre(engine::Node* container, engine::Node* child) {
    if (!child)
        return;
    const engine::Size& s = container->getContentSize();
    child->setPosition(s.width / 2, s.height / 2);
    container->addChild(child);
}

}  // namespace

MakeUpView* MakeUpView::create() {
    return engine::finishCreate(new (std::nothrow) MakeUpView());
}

std::string_view MakeUpView::layoutFile() const {
    return a::kMakeUpLayout;
}

void MakeUpView::onRun() {
    addRoom(a::kMakeUpBgSkeleton, a::kMakeUpBgAtlas);
    addFace(a::kMakeUpLayout);
    addTrayAndList(girlMakeUpTray(), girlMakeUpRows());
    TrophyManager::getInstance()->onOpenTrophy(kTrophy);
    MapManager::getInstance()->onOpenMap(kMapStep);
}

void MakeUpView::addYanJing(bool effect) {
    engine::Node* eyes = findUINode("face/yanjing");
    if (!eyes)
        return;
    eyes->removeAllChildren();
    placeAtCentre(eyes, engine::Sprite::create(
                            numberedPicture(a::kEyeColourPrefix, LumoData::getInstance()->getYanJing())));
    if (effect)
        LumoEffectManager::getInstance()->addDressUpPar(eyes);
}

void MakeUpView::addTouFa(bool effect) {
    const int hair = LumoData::getInstance()->getTouFa();
    if (engine::Node* front = findUINode("toufa_qian")) {
        front->removeAllChildren();
        // One hair number picks the kind of node as well as the file: 3 builds a skeleton, 4 a
        // plain sprite.
        if (isAnimatedHair(hair)) {
            placeAtCentre(front, LumoDragonBonesManager::getActionNodeFromDragonBones(
                                     numberedSkeleton(a::kFrontHairSkeletonPrefix, hair),
                                     numberedAtlas(a::kFrontHairSkeletonPrefix, hair),
                                     ALIGNTYPE::Origin, SCALETYPE::AsLoaded));
        } else {
            placeAtCentre(front, engine::Sprite::create(numberedPicture(a::kFrontHairPrefix, hair)));
        }
    }
    // The back hair is a still picture for every style, also behind an animated front.
    if (engine::Node* back = findUINode("toufa_hou")) {
        back->removeAllChildren();
        placeAtCentre(back, engine::Sprite::create(numberedPicture(a::kBackHairPrefix, hair)));
    }
    if (effect) {
        if (engine::Node* face = findUINode("face"))
            LumoEffectManager::getInstance()->addDressUpPar(face);
    }
}

}  // namespace lumo
