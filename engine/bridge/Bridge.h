#pragma once
// The process-wide host bridge the game calls through: a NullBridge until a host installs
// another (the desktop host and tests a RegistryBridge, the JVM host a JniBridge).

#include <memory>

#include "engine/bridge/HostBridge.h"

namespace engine {

class Bridge {
public:
    // The installed bridge; never null.
    static HostBridge& get();
    // Replaces the bridge and returns the previous one (null installs a NullBridge). Install
    // before any other thread calls get().
    static std::unique_ptr<HostBridge> install(std::unique_ptr<HostBridge> bridge);
};

}  // namespace engine
