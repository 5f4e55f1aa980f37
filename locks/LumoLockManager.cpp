/*
 * Keeps the in-memory list of locked items in step with the flags stored for opened ones.
 * getInstance() fills the list from the family table, minus the items whose key is true;
 * isLocked() and the remove methods then work on that list alone, while storeOpened() changes both
 * list and store. Badge and opening calls pass to the flow given to setFlow() and do nothing
 * without one. reset() empties the list and leaves the refill to the next getInstance().
 */
#include "locks/LumoLockManager.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/scene/Node.h"
#include "engine/storage/Settings.h"
#include "state/LumoLocalManager.h"
#include "state/StoredKeys.h"

namespace lumo {

namespace {

// The families and the last locked number of each: 2, 4, ... up to it are locked.
struct Family {
    // Part of the stored key as well as of the match, so renaming an entry loses track of the
    // items already opened under the old name.
    const char* name;
    // Included: 12 locks 2, 4, 6, 8, 10 and 12, while an odd 7 would stop at 6.
    int last;
};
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

LOCK_TYPE itemOf(const engine::Node* node) {
    return {node->getName(), node->getTag()};
}

LumoLockFlow* gFlow = nullptr;  // not owned; a singleton of the flow, never destroyed

// getBadges() and getPendingLock() return references, so without a flow they need objects that
// outlive the call.
const std::vector<LockView*> kNoBadges;
const LOCK_TYPE kNoLock;

}  // namespace

LumoLockManager* LumoLockManager::getInstance() {
    static LumoLockManager* instance =  // never destroyed
        engine::withReset("LumoLockManager", new LumoLockManager(), &LumoLockManager::reset);
    // built_ is separate from the static pointer so that reset() can ask for a new list while the
    // instance, and pointers to it, stay the same.
    if (!instance->built_) {
        instance->built_ = true;
        instance->onInitLock();
    }
    return instance;
}

void LumoLockManager::setFlow(LumoLockFlow* flow) {
    gFlow = flow;
}

void LumoLockManager::reset() {
    built_ = false;
    locks_.clear();
    if (gFlow)
        gFlow->reset();
}

// Appends without clearing, so a second call without reset() would list items twice. With nothing
// opened the table gives 140 entries.
void LumoLockManager::onInitLock() {
    const engine::SettingsStore& store = engine::Settings::get();
    for (const Family& f : kFamilies) {
        for (int i = 2; i <= f.last; i += 2) {
            if (!store.getBool(keys::lockOpen(f.name, i)))
                locks_.push_back({f.name, i});
        }
    }
}

bool LumoLockManager::getNodeIsLock(const engine::Node* node) const {
    return node && isLocked(itemOf(node));
}

bool LumoLockManager::isLocked(const LOCK_TYPE& item) const {
    return std::find(locks_.begin(), locks_.end(), item) != locks_.end();
}

// Drops every matching entry, and writes the key even if the item was not listed. The batch lasts
// until the function returns, so onWriteLocal() runs inside it too.
void LumoLockManager::storeOpened(const LOCK_TYPE& item) {
    locks_.erase(std::remove(locks_.begin(), locks_.end(), item), locks_.end());
    engine::SettingsStore& store = engine::Settings::get();
    engine::SettingsBatch batch(store);
    store.setBool(keys::lockOpen(item.name, item.index), true);
    LumoLocalManager::getInstance()->onWriteLocal();
}

// Only the list changes here and in removeAll(): without storeOpened() the item is locked again
// when the list is next built.
bool LumoLockManager::removeFirst(const LOCK_TYPE& item) {
    auto it = std::find(locks_.begin(), locks_.end(), item);
    if (it == locks_.end())
        return false;
    locks_.erase(it);
    return true;
}

bool LumoLockManager::removeAll(const LOCK_TYPE& item) {
    const size_t before = locks_.size();
    locks_.erase(std::remove(locks_.begin(), locks_.end(), item), locks_.end());
    return locks_.size() != before;
}

void LumoLockManager::addIconLock(LumoListIconView* icon) {
    if (gFlow)
        gFlow->addIconLock(icon);
}
void LumoLockManager::addNodeLock(engine::Node* node) {
    if (gFlow)
        gFlow->addNodeLock(node);
}
void LumoLockManager::onClickIconLock(LumoListIconView* icon) {
    if (gFlow)
        gFlow->onClickIconLock(icon);
}
// A null node goes through to the flow; only the flow itself is checked.
void LumoLockManager::onClickNodeLock(engine::Node* node) {
    if (gFlow)
        gFlow->onClickNodeLock(node);
}
void LumoLockManager::syncIconLock(LumoListIconView* icon) {
    if (gFlow)
        gFlow->syncIconLock(icon);
}
void LumoLockManager::removeIconLock(LumoListIconView* icon) {
    if (gFlow)
        gFlow->removeIconLock(icon);
}
void LumoLockManager::removeNodeLock(engine::Node* node) {
    if (gFlow)
        gFlow->removeNodeLock(node);
}
void LumoLockManager::changeLockIcon() {
    if (gFlow)
        gFlow->changeLockIcon();
}
void LumoLockManager::onRewardVideoClose() {
    if (gFlow)
        gFlow->onRewardVideoClose();
}
void LumoLockManager::registerBadge(LockView* badge) {
    if (gFlow)
        gFlow->registerBadge(badge);
}
void LumoLockManager::unregisterBadge(LockView* badge) {
    if (gFlow)
        gFlow->unregisterBadge(badge);
}
void LumoLockManager::refreshBadge(engine::Node* item) {
    if (gFlow)
        gFlow->refreshBadge(item);
}
const std::vector<LockView*>& LumoLockManager::getBadges() const {
    return gFlow ? gFlow->getBadges() : kNoBadges;
}
const LOCK_TYPE& LumoLockManager::getPendingLock() const {
    return gFlow ? gFlow->getPendingLock() : kNoLock;
}

}  // namespace lumo
