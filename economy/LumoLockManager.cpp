/*
 * Keeps the list of locked items, badges their nodes and opens them through a rewarded video or a
 * coin purchase. The list comes from a fixed table minus the items stored as opened, and nodes are
 * matched to it by name and number. A touch enters onOpenFlow(); a video ends in
 * onRewardVideoClose(), which reads the pending item, and a purchase ends in the dialog's action.
 * Both store the opening before they change a node, then clear the other badged copies and last
 * the touched one.
 */
#include "economy/LumoLockManager.h"

#include <algorithm>

#include "app/LumoEffectLayer.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "economy/LockView.h"
#include "economy/LumoSDKManager.h"
#include "economy/StoreAssets.h"
#include "economy/StoreDialogs.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/Settings.h"
#include "framework/LumoListIconView.h"
#include "state/LumoData.h"
#include "state/LumoLocalManager.h"
#include "state/StoredKeys.h"

namespace lumo {

namespace {

// The families and the last locked number of each: 2, 4, ... up to it are locked.
struct Family {
    const char* name;
    int last;
};
// The "saihong" row gives 2, 4, 6, 8, 10 and 12, six locked items; its odd numbers and those above
// 12 stay free. A name is also part of the stored key, so renaming a row makes its opened items
// count as locked again.
constexpr Family kFamilies[] = {
    {"saihong", 12},
    {"kouhong", 12},
    {"icon_prince_toufa", 6},
    {"icon_prince_toushi", 6},
    {"icon_prince_shouchi", 6},
    {"icon_jiemao1", 6},
    {"icon_jiemao2", 6},
    {"icon_jiemao3", 6},
    {"icon_jiemao4", 6},
    {"icon_meimao1", 6},
    {"icon_meimao2", 6},
    {"icon_meimao3", 6},
    {"icon_meimao4", 6},
    {"icon_prince_jiemao1", 6},
    {"icon_prince_jiemao2", 6},
    {"icon_prince_jiemao3", 6},
    {"icon_prince_jiemao4", 6},
    {"icon_prince_meimao1", 6},
    {"icon_prince_meimao2", 6},
    {"icon_prince_meimao3", 6},
    {"icon_prince_meimao4", 6},
    {"icon_qunzi", 8},
    {"icon_weiba", 8},
    {"icon_prince_yifu", 8},
    {"icon_prince_weiba", 8},
    {"icon_erhuan", 10},
    {"icon_xianglian", 10},
    {"icon_toushi", 10},
    {"icon_toufa", 10},
    {"icon_shouchi", 10},
    {"icon_lianyiqun", 12},
    {"icon_yanjing", 12},
    {"icon_prince_yanjing", 12},
    {"icon_yanying", 12},
    {"icon_yanxian", 12},
};

// The overload is picked by the pointer's static type. An icon passed as engine::Node* is looked
// up by node name and tag, so it must be cast first.
LOCK_TYPE itemOf(const LumoListIconView* icon) {
    return {icon->getIconName(), icon->getIconNum()};
}
LOCK_TYPE itemOf(const engine::Node* node) {
    return {node->getName(), node->getTag()};
}

// Centred across the item, with y as a fraction of its height: on an item of 100 x 200,
// kIconBadgeY 0.4 puts the badge at (50, 80).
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

LumoLockManager* LumoLockManager::getInstance() {
    static LumoLockManager* instance =  // never destroyed
        engine::withReset("LumoLockManager", new LumoLockManager(), &LumoLockManager::reset);
    // Kept apart from the static because reset() leaves the object alive: old pointers stay valid
    // and the next call fills the list again.
    if (!instance->built_) {
        instance->built_ = true;
        instance->onInitLock();
    }
    return instance;
}

void LumoLockManager::reset() {
    built_ = false;
    locks_.clear();
    badges_.clear();
    clearPending();
}

// Appends without looking for duplicates, so the list must be empty on entry, as it is after
// reset() or at the first call.
void LumoLockManager::onInitLock() {
    const engine::SettingsStore& store = engine::Settings::get();
    for (const Family& f : kFamilies) {
        for (int i = 2; i <= f.last; i += 2) {
            if (!store.getBool(keys::lockOpen(f.name, i)))
                locks_.push_back({f.name, i});
        }
    }
}

void LumoLockManager::addIconLock(LumoListIconView* icon) {
    if (!icon || !isLocked(itemOf(icon)))
        return;
    icon->setIsLock(true);
    addBadge(icon, kIconBadgeY);
}

// The look for an existing badge makes a repeated call on the same node add nothing.
void LumoLockManager::addNodeLock(engine::Node* node) {
    if (!node || !getNodeIsLock(node) || node->getChildByName(LockView::kBadgeName))
        return;
    addBadge(node, kNodeBadgeY);
}

bool LumoLockManager::getNodeIsLock(const engine::Node* node) const {
    return node && isLocked(itemOf(node));
}

void LumoLockManager::onClickIconLock(LumoListIconView* icon) {
    if (icon && !isLocked(itemOf(icon))) {
        removeIconLock(icon);  // opened already, through another copy of it
        return;
    }
    onOpenFlow(icon, true);
}

void LumoLockManager::syncIconLock(LumoListIconView* icon) {
    if (icon && icon->getIsLock() && !isLocked(itemOf(icon)))
        removeIconLock(icon);
}

bool LumoLockManager::isLocked(const LOCK_TYPE& item) const {
    return std::find(locks_.begin(), locks_.end(), item) != locks_.end();
}

void LumoLockManager::openCopiesOnStage(const LOCK_TYPE& item, const engine::Node* except) {
    // Works on a copy: a badge taken off its owner unregisters itself, which would change badges_
    // under the loop.
    const std::vector<LockView*> now = badges_;
    for (LockView* badge : now) {
        engine::Node* owner = badge->getParent();
        if (!owner || owner == except)
            continue;
        if (auto* icon = dynamic_cast<LumoListIconView*>(owner)) {
            if (itemOf(icon) == item)
                showOpened(icon, true, false);
        } else if (itemOf(owner) == item) {
            showOpened(owner, false, false);
        }
    }
}

void LumoLockManager::onClickNodeLock(engine::Node* node) {
    onOpenFlow(node, false);
}

// With a video ready it plays that; with none, a real target gets the purchase dialog and a null
// one the no-video dialog. isIcon must be true just when target is a LumoListIconView, since the
// static_cast here and in showOpened() does not check it.
void LumoLockManager::onOpenFlow(engine::Node* target, bool isIcon) {
    LumoUiLayer* ui = LumoUiLayer::getInstance();
    if (LumoSDKManager::isRewardVideoLoader()) {
        if (auto* loading = VideoLoadingView::create()) {
            loading->setName(assets::kVideoLoadingName);
            ui->addChild(loading);
        }
        LumoData::getInstance()->setOpenLock(target);
        // Pending is set before the video is asked for, so onRewardVideoClose() finds it however
        // soon the close comes. Clearing first drops an older item when this video is for none.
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
            // showRewardVideo() stopped the music and cleared the ready flag before it failed, so
            // the music and the badge pictures have to be brought back in line.
            LumoSoundManager::getInstance()->onPlayBgSoundAD();
            changeLockIcon();
        }
        return;
    }
    if (target) {
        BuyView* buy = BuyView::create();
        if (!buy)
            return;
        buy->addCoinNum(kPrice);
        // Held by item and node: the dialog may outlive the screen the item was on.
        const LOCK_TYPE item = isIcon ? itemOf(static_cast<LumoListIconView*>(target))
                                      : itemOf(target);
        engine::RefPtr<engine::Node> node(target);
        // The sparkle and sound depend on the node still being on stage; the stored opening does
        // not.
        buy->setPurchaseAction([this, item, node, isIcon] {
            storeOpened(item);
            openCopiesOnStage(item, node.get());
            showOpened(node.get(), isIcon, node->isRunning());
            LumoData::getInstance()->setOpenLock(nullptr);
        });
        ui->addChild(buy);
        return;
    }
    if (auto* fail = VideoFailView::create())
        ui->addChild(fail);
}

void LumoLockManager::storeOpened(const LOCK_TYPE& item) {
    // Removes all matching entries. The item must not be a reference into locks_, since its name
    // and index are still read for the key after the erase.
    locks_.erase(std::remove(locks_.begin(), locks_.end(), item), locks_.end());
    engine::SettingsStore& store = engine::Settings::get();
    engine::SettingsBatch batch(store);
    store.setBool(keys::lockOpen(item.name, item.index), true);
    LumoLocalManager::getInstance()->onWriteLocal();
}

void LumoLockManager::showOpened(engine::Node* target, bool isIcon, bool effects) {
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

// Changes the list in memory and the icon, but stores no key. The flag and badge go even when the
// item is off the list already, which is what syncIconLock() and onClickIconLock() rely on.
void LumoLockManager::removeIconLock(LumoListIconView* icon) {
    if (!icon)
        return;
    auto it = std::find(locks_.begin(), locks_.end(), itemOf(icon));
    if (it != locks_.end())
        locks_.erase(it);
    icon->setIsLock(false);
    icon->removeChildByName(LockView::kBadgeName, true);
}

// Takes out all matching entries, and leaves the badge alone when none matches, unlike
// removeIconLock().
void LumoLockManager::removeNodeLock(engine::Node* node) {
    if (!node)
        return;
    const LOCK_TYPE item = itemOf(node);
    for (auto it = locks_.begin(); it != locks_.end();) {
        if (*it == item) {
            it = locks_.erase(it);
            node->removeChildByName(LockView::kBadgeName, true);
        } else {
            ++it;
        }
    }
}

void LumoLockManager::changeLockIcon() {
    if (badges_.empty())
        return;
    // The delay needs a node to run on, and the first badge serves for them all. The list is read
    // when the delay ends, so badges that came on stage meanwhile are refreshed too.
    badges_.front()->runAction(engine::Sequence::create({
        engine::DelayTime::create(kUnlockDelay),
        engine::CallFunc::create([this] {
            const std::vector<LockView*> now = badges_;
            for (LockView* b : now)
                b->changeLockPng();
        }),
    }));
}

void LumoLockManager::onRewardVideoClose() {
    if (LumoUiLayer* ui = LumoUiLayer::getInstance())
        ui->removeChildByName(assets::kVideoLoadingName, true);
    // The name decides, not the node: it is empty when the video was for no item, as from the
    // store's "see" button.
    if (pending_.name.empty()) {
        LumoData::getInstance()->setOpenLock(nullptr);
        return;
    }
    // Stored at once, whatever became of the node while the video played.
    const LOCK_TYPE item = pending_;
    // Copied out first because clearPending() lets go of the node; this reference keeps it alive
    // to the end of the method.
    engine::RefPtr<engine::Node> node = pendingNode_;
    const bool isIcon = pendingIsIcon_;
    clearPending();
    storeOpened(item);
    openCopiesOnStage(item, node.get());
    LumoData::getInstance()->setOpenLock(nullptr);
    if (!node)
        return;
    if (isIcon)
        static_cast<LumoListIconView*>(node.get())->setIsLock(false);
    if (!node->isRunning()) {
        // Off stage (another screen, or an icon scrolled out of view): no show, no badge.
        showOpened(node.get(), isIcon, false);
        changeLockIcon();
        return;
    }
    // The action belongs to the node it works on, so a raw pointer is enough; a RefPtr in it would
    // make the node hold itself until the action ends.
    node->runAction(engine::Sequence::create({
        engine::DelayTime::create(kUnlockDelay),
        engine::CallFunc::create([this, raw = node.get(), isIcon] {
            showOpened(raw, isIcon, true);
            changeLockIcon();
        }),
    }));
}

void LumoLockManager::registerBadge(LockView* badge) {
    badges_.push_back(badge);
}

void LumoLockManager::unregisterBadge(LockView* badge) {
    auto it = std::find(badges_.begin(), badges_.end(), badge);
    if (it != badges_.end())
        badges_.erase(it);
}

void LumoLockManager::clearPending() {
    pending_ = {};
    pendingNode_.reset();
    pendingIsIcon_ = false;
}

}  // namespace lumo
