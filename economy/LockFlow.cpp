/*
 * Carries a locked item from its badge to its opening by video or coins. A touch reaches
 * onOpenFlow, which either parks the item in pending_ until onRewardVideoClose or hands it to a
 * purchase dialog. Both ways store the item as opened first, then update its other copies on
 * stage, then the touched node. badges_ holds the badges now on stage and is used both to find
 * those copies and to refresh the pictures.
 */
#include "economy/LockFlow.h"

#include <algorithm>

#include "app/LumoEffectLayer.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "bridge/LumoSDKManager.h"
#include "economy/LockView.h"
#include "economy/StoreAssets.h"
#include "economy/StoreDialogs.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "framework/LumoListIconView.h"
#include "state/LumoData.h"

namespace lumo {

namespace {

LumoLockManager* locks() {
    return LumoLockManager::getInstance();
}

// The overload is chosen by the pointer's static type, so an icon held as a plain Node must be
// cast first, or its node name and tag would be used as the key.
LOCK_TYPE itemOf(const LumoListIconView* icon) {
    return {icon->getIconName(), icon->getIconNum()};
}
LOCK_TYPE itemOf(const engine::Node* node) {
    return {node->getName(), node->getTag()};
}

// y is a fraction of the item's height: on a 100 x 200 item, 0.4 puts the badge at (50, 80).
void addBadge(engine::Node* item, float y) {
    LockView* badge = LockView::create();
    if (!badge)
        return;
    badge->addLockPng();
    const engine::Size s = item->getContentSize();
    badge->setPosition(0.5f * s.width, y * s.height);
    item->addChild(badge);
}

}  // namespace

LockFlow* LockFlow::getInstance() {
    static LockFlow* instance = new LockFlow();  // never destroyed; reset by the lock manager
    return instance;
}

void LockFlow::install() {
    LumoLockManager::setFlow(getInstance());
}

void LockFlow::addIconLock(LumoListIconView* icon) {
    if (!icon || !locks()->isLocked(itemOf(icon)))
        return;
    icon->setIsLock(true);
    addBadge(icon, LumoLockManager::kIconBadgeY);
}

void LockFlow::addNodeLock(engine::Node* node) {
    // The check for an existing badge keeps a second call from stacking another on the same node.
    if (!node || !locks()->getNodeIsLock(node) || node->getChildByName(LockView::kBadgeName))
        return;
    addBadge(node, LumoLockManager::kNodeBadgeY);
}


void LockFlow::onClickIconLock(LumoListIconView* icon) {
    if (icon && !locks()->isLocked(itemOf(icon))) {
        removeIconLock(icon);  // opened already, through another copy of it
        return;
    }
    onOpenFlow(icon, true);
}

void LockFlow::syncIconLock(LumoListIconView* icon) {
    if (icon && icon->getIsLock() && !locks()->isLocked(itemOf(icon)))
        removeIconLock(icon);
}


void LockFlow::openCopiesOnStage(const LOCK_TYPE& item, const engine::Node* except) {
    // A copy is walked because removing a badge makes it unregister, which erases from badges_
    // during the loop.
    const std::vector<LockView*> now = badges_;
    for (LockView* badge : now) {
        engine::Node* owner = badge->getParent();
        // The touched node is left out since the callers update it themselves, with sparkle and
        // sound if it is on stage.
        if (!owner || owner == except)
            continue;
        // An icon is also a Node, so it is tried first; otherwise it would be compared by the
        // wrong key.
        if (auto* icon = dynamic_cast<LumoListIconView*>(owner)) {
            if (itemOf(icon) == item)
                showOpened(icon, true, false);
        } else if (itemOf(owner) == item) {
            showOpened(owner, false, false);
        }
    }
}

void LockFlow::onClickNodeLock(engine::Node* node) {
    onOpenFlow(node, false);
}

// Three outcomes: a ready video is played whether or not there is a target, a target without a
// video gets the purchase dialog, and no target without a video gets the notice that there is
// none.
void LockFlow::onOpenFlow(engine::Node* target, bool isIcon) {
    LumoUiLayer* ui = LumoUiLayer::getInstance();
    if (LumoSDKManager::isRewardVideoLoader()) {
        if (auto* loading = VideoLoadingView::create()) {
            loading->setName(assets::kVideoLoadingName);
            ui->addChild(loading);
        }
        LumoData::getInstance()->setOpenLock(target);
        // Cleared even for a null target, so that closing its video cannot open an item left from
        // an earlier touch.
        clearPending();
        if (target) {
            pending_ = isIcon ? itemOf(static_cast<LumoListIconView*>(target)) : itemOf(target);
            pendingNode_ = target;
            pendingIsIcon_ = isIcon;
        }
        if (!LumoSDKManager::showRewardVideo()) {
            // The host cannot play it: no video will close, so nothing may wait for one.
            ui->removeChildByName(assets::kVideoLoadingName, true);
            LumoData::getInstance()->setOpenLock(nullptr);
            clearPending();
            // showRewardVideo had already paused the music and cleared the ready flag before
            // failing, so the sound is started here and the badges then go back to the coin
            // picture.
            LumoSoundManager::getInstance()->onPlayBgSoundAD();
            changeLockIcon();
        }
        return;
    }
    if (target) {
        BuyView* buy = BuyView::create();
        if (!buy)
            return;
        buy->addCoinNum(LumoLockManager::kPrice);
        // Held by item and node: the dialog may outlive the screen the item was on.
        const LOCK_TYPE item = isIcon ? itemOf(static_cast<LumoListIconView*>(target))
                                      : itemOf(target);
        engine::RefPtr<engine::Node> node(target);
        buy->setPurchaseAction([this, item, node, isIcon] {
            locks()->storeOpened(item);
            openCopiesOnStage(item, node.get());
            // The node is held by the callback but may have left the stage by now; the sparkle and
            // chime are played only if it is still running.
            showOpened(node.get(), isIcon, node->isRunning());
            LumoData::getInstance()->setOpenLock(nullptr);
        });
        ui->addChild(buy);
        return;
    }
    if (auto* fail = VideoFailView::create())
        ui->addChild(fail);
}


// isIcon must be true only for a LumoListIconView, as the cast is unchecked. A null target is
// ignored.
void LockFlow::showOpened(engine::Node* target, bool isIcon, bool effects) {
    if (!target)
        return;
    if (isIcon)
        static_cast<LumoListIconView*>(target)->setIsLock(false);
    target->removeChildByName(LockView::kBadgeName, true);
    if (!effects)
        return;
    LumoEffectLayer::getInstance()->addParticle(std::string(assets::kUnlockParticle), target);
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kUnlockSound));
}

void LockFlow::removeIconLock(LumoListIconView* icon) {
    if (!icon)
        return;
    // The result is not looked at: syncIconLock and onClickIconLock come here when the item is
    // already off the list, and the flag and badge must still go.
    locks()->removeFirst(itemOf(icon));
    icon->setIsLock(false);
    icon->removeChildByName(LockView::kBadgeName, true);
}

void LockFlow::removeNodeLock(engine::Node* node) {
    if (!node)
        return;
    // Unlike for icons, the badge goes only if an entry was really removed.
    if (locks()->removeAll(itemOf(node)))
        node->removeChildByName(LockView::kBadgeName, true);
}

void LockFlow::changeLockIcon() {
    if (badges_.empty())
        return;
    // The first badge merely carries the 0.2 s timer. badges_ is read when it fires, so badges
    // that came on stage meanwhile are refreshed too.
    badges_.front()->runAction(engine::Sequence::create({
        engine::DelayTime::create(LumoLockManager::kUnlockDelay),
        engine::CallFunc::create([this] {
            const std::vector<LockView*> now = badges_;
            for (LockView* b : now)
                b->changeLockPng();
        }),
    }));
}

void LockFlow::onRewardVideoClose() {
    if (LumoUiLayer* ui = LumoUiLayer::getInstance())
        ui->removeChildByName(assets::kVideoLoadingName, true);
    // An empty name means the video was played for no item, as with a null target, so nothing is
    // opened.
    if (pending_.name.empty()) {
        LumoData::getInstance()->setOpenLock(nullptr);
        return;
    }
    // Stored at once, whatever became of the node while the video played.
    const LOCK_TYPE item = pending_;
    // Taken out before clearPending, which drops the flow's own reference to the node.
    engine::RefPtr<engine::Node> node = pendingNode_;
    const bool isIcon = pendingIsIcon_;
    clearPending();
    locks()->storeOpened(item);
    openCopiesOnStage(item, node.get());
    LumoData::getInstance()->setOpenLock(nullptr);
    if (!node)
        return;
    // The flag goes now, while the badge stays for the 0.2 s until showOpened removes it.
    if (isIcon)
        static_cast<LumoListIconView*>(node.get())->setIsLock(false);
    if (!node->isRunning()) {
        // Off stage (another screen, or an icon scrolled out of view): no show, no badge.
        showOpened(node.get(), isIcon, false);
        changeLockIcon();
        return;
    }
    node->runAction(engine::Sequence::create({
        engine::DelayTime::create(LumoLockManager::kUnlockDelay),
        engine::CallFunc::create([this, raw = node.get(), isIcon] {
            showOpened(raw, isIcon, true);
            // Comes after the opened item's badge is gone, so the refresh timer is not put on a
            // badge that is leaving.
            changeLockIcon();
        }),
    }));
}

void LockFlow::registerBadge(LockView* badge) {
    badges_.push_back(badge);
}

void LockFlow::unregisterBadge(LockView* badge) {
    // A badge that is not listed is ignored, as happens when reset has emptied the list before the
    // badge exits.
    auto it = std::find(badges_.begin(), badges_.end(), badge);
    if (it != badges_.end())
        badges_.erase(it);
}

void LockFlow::clearPending() {
    pending_ = {};
    pendingNode_.reset();
    pendingIsIcon_ = false;
}

void LockFlow::refreshBadge(engine::Node* item) {
    if (!item)
        return;
    if (auto* badge = dynamic_cast<LockView*>(item->getChildByName(LockView::kBadgeName)))
        badge->changeLockPng();
}

void LockFlow::reset() {
    badges_.clear();
    clearPending();
}

}  // namespace lumo
