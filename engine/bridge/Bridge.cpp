/*
 * Holds the bridge in a static that is created on first use and not left null, so get can
 * dereference it unchecked. install turns null into a NullBridge and hands the previous bridge to
 * the caller.
 */
#include "engine/bridge/Bridge.h"

namespace engine {
namespace {

std::unique_ptr<HostBridge>& slot() {
    static std::unique_ptr<HostBridge> bridge = std::make_unique<NullBridge>();
    return bridge;
}

}  // namespace

HostBridge& Bridge::get() {
    return *slot();
}

std::unique_ptr<HostBridge> Bridge::install(std::unique_ptr<HostBridge> bridge) {
    if (!bridge)
        bridge = std::make_unique<NullBridge>();
    std::unique_ptr<HostBridge> old = std::move(slot());
    slot() = std::move(bridge);
    return old;
}

}  // namespace engine
