#include "framework/ToolLock.h"

namespace lumo {

bool getToolIsLocked(engine::Node*) {
    return false;
}

void onLockedToolClick(engine::Node*) {}

}  // namespace lumo
