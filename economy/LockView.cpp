/*
 * Builds a lock badge's picture and keeps the badge listed with the lock manager while it is on
 * stage. A refresh swaps only the child sprite, so the badge keeps its position and its listing.
 */
#include "economy/LockView.h"

#include <string>

#include "locks/LumoLockManager.h"
#include "bridge/LumoSDKManager.h"
#include "economy/StoreAssets.h"

namespace lumo {

LockView* LockView::create() {
    return engine::finishCreate(new (std::nothrow) LockView());
}

void LockView::addLockPng() {
    const std::string_view file = LumoSDKManager::isRewardVideoLoader() ? assets::kLockVideoBadge
                                                                        : assets::kLockCoinBadge;
    engine::Sprite* picture = engine::Sprite::create(std::string(file));
    picture->setName(kPictureNode);
    picture->setPosition(0, 0);
    addChild(picture);
    // Named here, not in create: LockFlow finds and removes badges by this name.
    setName(kBadgeName);
}

void LockView::changeLockPng() {
    removeChildByName(kPictureNode, true);
    addLockPng();
}

void LockView::onEnter() {
    LumoLockManager::getInstance()->registerBadge(this);
    engine::Sprite::onEnter();
}

void LockView::onExit() {
    LumoLockManager::getInstance()->unregisterBadge(this);
    engine::Sprite::onExit();
}

}  // namespace lumo
