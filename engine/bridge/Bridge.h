#pragma once
// The process-wide host bridge the game calls through: a NullBridge until a host installs
// another (the desktop host and tests a RegistryBridge, the JVM host a JniBridge).

#include "engine/bridge/HostBridge.h"
#include "engine/core/ServiceSlot.h"

namespace engine {

class Bridge : public ServiceSlot<HostBridge, NullBridge> {};

}  // namespace engine
