/*
 * Keeps integers and booleans in one in-memory map, where missing keys read as 0 or false.
 */
#include "engine/storage/MemoryStore.h"

namespace engine {

int MemoryStore::getInteger(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryStore::setInteger(const std::string& key, int value) {
    values_[key] = value;
}

bool MemoryStore::getBool(const std::string& key) const {
    return getInteger(key) != 0;
}

void MemoryStore::setBool(const std::string& key, bool value) {
    values_[key] = value ? 1 : 0;
}

// Only the commit that brings the depth to 0 counts: at depth 2, two calls add one batch.
void MemoryStore::commitBatch() {
    if (batchDepth_ == 0)
        return;
    if (--batchDepth_ == 0)
        ++committedBatches_;
}

}  // namespace engine
