/*
 * Passes both calls straight to the shared LumoLockManager and keeps no answer or state of its
 * own.
 */
#include "framework/ToolLock.h"

#include "locks/LumoLockManager.h"

namespace lumo {

bool getToolIsLocked(engine::Node* node) {
    return LumoLockManager::getInstance()->getNodeIsLock(node);
}

void onLockedToolClick(engine::Node* node) {
    LumoLockManager::getInstance()->onClickNodeLock(node);
}

}  // namespace lumo
