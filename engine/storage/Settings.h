#pragma once
// The process-wide settings store the game reads and writes. A memory store until a host
// installs a persistent one (the desktop and JVM hosts install a SqliteStore at start).
// Main thread only.

#include "engine/core/ServiceSlot.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SettingsStore.h"

namespace engine {

class Settings : public ServiceSlot<SettingsStore, MemoryStore> {};

}  // namespace engine
