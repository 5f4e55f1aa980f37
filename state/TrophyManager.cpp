/*
 * Keeps one record per trophy id in a vector. Winning and moving a trophy both look the record up
 * with find(), change it in place and then have LumoLocalManager write the progress, so the change
 * must come before the write. A win also sets the mark that getIsNewOpenTrophy() later turns into
 * a pop-up.
 */
#include "state/TrophyManager.h"

#include "engine/core/ProcessState.h"
#include "state/LumoLocalManager.h"
#include "state/PopupViews.h"

namespace lumo {

TrophyManager* TrophyManager::getInstance() {
    static TrophyManager* instance =  // never destroyed
        engine::withReset("TrophyManager", new TrophyManager(), &TrophyManager::reset);
    return instance;
}

TrophyManager::TrophyManager() {
    reset();
}

void TrophyManager::reset() {
    newOpenTrophy_ = 0;
    records_.clear();
    for (int id = 1; id <= kTrophies; ++id)
        records_.push_back({id, 0, 0, false});
}

// The pointer leads into records_, so it holds only until the vector changes, as in reset().
TrophyRecord* TrophyManager::find(int id) {
    for (auto& r : records_) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

TrophyRecord TrophyManager::getTrophy(int id) const {
    for (const auto& r : records_) {
        if (r.id == id)
            return r;
    }
    return {id, 0, 0, false};
}

void TrophyManager::onOpenTrophy(int id) {
    TrophyRecord* r = find(id);
    // A repeated win stops here and neither raises the pop-up again nor writes.
    if (!r || r->open)
        return;
    r->open = true;
    setNewOpenTrophy(id);
    LumoLocalManager::getInstance()->onWriteLocal();
}

void TrophyManager::changeTrophyPosition(int id, int x, int y) {
    TrophyRecord* r = find(id);
    if (!r)
        return;
    r->x = x;
    r->y = y;
    LumoLocalManager::getInstance()->onWriteLocal();
}

bool TrophyManager::getIsNewOpenTrophy() {
    if (getNewOpenTrophy() < 1)
        return false;
    return engine::ViewRegistry::make(views::kTrophyOpenView) != nullptr;
}

}  // namespace lumo
