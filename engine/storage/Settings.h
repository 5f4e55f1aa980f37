#pragma once
// The process-wide settings store the game reads and writes. A memory store until a host
// installs a persistent one (the desktop and JVM hosts install a SqliteStore at start).
// Main thread only.

#include <memory>

#include "engine/storage/SettingsStore.h"

namespace engine {

class Settings {
public:
    // The installed store; never null.
    static SettingsStore& get();
    // Replaces the store and returns the previous one (null restores a fresh memory store).
    static std::unique_ptr<SettingsStore> install(std::unique_ptr<SettingsStore> store);
};

}  // namespace engine
