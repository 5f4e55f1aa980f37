/*
 * Keeps the cards in memory and opens at most one per attempt, saving before the card is shown.
 */
#include "state/CollectionManager.h"

#include <cstdlib>

#include "engine/core/ProcessState.h"
#include "state/LumoLocalManager.h"
#include "state/PopupViews.h"

namespace lumo {

CollectionManager* CollectionManager::getInstance() {
    static CollectionManager* instance =  // never destroyed
        engine::withReset("CollectionManager", new CollectionManager(), &CollectionManager::reset);
    return instance;
}

CollectionManager::CollectionManager() {
    reset();
}

void CollectionManager::reset() {
    records_.clear();
    // Later cards are much rarer: card 1 gets a chance value of 5, card 2 gets 105 and card 12
    // gets 1105.
    for (int id = 1; id <= kCards; ++id)
        records_.push_back({id, 100 * id - 95, false});
}

CollectRecord CollectionManager::getCollect(int id) const {
    for (const auto& r : records_) {
        if (r.id == id)
            return r;
    }
    return {id, 0, false};
}

void CollectionManager::onOpenCollect() {
    for (auto& r : records_) {
        if (r.open)
            continue;
        // Success is a draw divisible by chance, so chance must not be zero. With 5, the draws 0,
        // 5, 10 and so on succeed.
        if (lrand48() % r.chance != 0)
            continue;
        // Set before writing, because onWriteLocal reads the flag from these records.
        r.open = true;
        LumoLocalManager::getInstance()->onWriteLocal();
        engine::ViewRegistry::make(views::kCollectCardView, r.id);  // shows itself
        return;
    }
}

}  // namespace lumo
