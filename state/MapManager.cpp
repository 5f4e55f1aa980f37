/*
 * Tracks which map steps are open and paid, and writes all progress when either changes. A step
 * has to be open before it can be paid.
 */
#include "state/MapManager.h"

#include "engine/core/ProcessState.h"
#include "state/LumoLocalManager.h"

namespace lumo {

MapManager* MapManager::getInstance() {
    static MapManager* instance =  // never destroyed
        engine::withReset("MapManager", new MapManager(), &MapManager::reset);
    return instance;
}

MapManager::MapManager() {
    reset();
}

void MapManager::reset() {
    newOpenMap_ = 0;
    records_.clear();
    for (int id = 1; id <= kSteps; ++id)
        records_.push_back({id, false, false});
}

MapRecord* MapManager::find(int id) {
    // The pointer refers into records_ and is no longer valid once reset() refills the list.
    for (auto& r : records_) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

MapRecord MapManager::getMap(int id) const {
    for (const auto& r : records_) {
        if (r.id == id)
            return r;
    }
    return {id, false, false};
}

void MapManager::onOpenMap(int id) {
    MapRecord* r = find(id);
    // A step already open returns here, so it is not marked new a second time.
    if (!r || r->open)
        return;
    // The new mark lives in memory only; onWriteLocal stores just the two flags of each step.
    setNewOpenMap(id);
    r->open = true;
    LumoLocalManager::getInstance()->onWriteLocal();
}

void MapManager::onOpenBuyMap(int id) {
    MapRecord* r = find(id);
    if (!r || !r->open || r->buyOpen)
        return;
    r->buyOpen = true;
    LumoLocalManager::getInstance()->onWriteLocal();
}

}  // namespace lumo
