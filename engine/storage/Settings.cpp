/*
 * Owns the current store in a function-local static, built on first use.
 */
#include "engine/storage/Settings.h"

#include "engine/storage/MemoryStore.h"

namespace engine {
namespace {

std::unique_ptr<SettingsStore>& slot() {
    static std::unique_ptr<SettingsStore> store = std::make_unique<MemoryStore>();
    return store;
}

}  // namespace

SettingsStore& Settings::get() {
    return *slot();
}

std::unique_ptr<SettingsStore> Settings::install(std::unique_ptr<SettingsStore> store) {
    // Null becomes a fresh memory store, so get() can still dereference the slot.
    if (!store)
        store = std::make_unique<MemoryStore>();
    // Moved out first, since assigning over it would destroy the old store.
    std::unique_ptr<SettingsStore> old = std::move(slot());
    slot() = std::move(store);
    return old;
}

}  // namespace engine
