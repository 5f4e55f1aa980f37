#pragma once
// The tool trays' one question to the item locks: is this tray node locked, and what a
// tap on a locked one does. The lock manager answers (locks/LumoLockManager).

namespace engine {
class Node;
}

namespace lumo {

// Whether the tray node is locked: a locked tool is never lifted and never tapped.
bool getToolIsLocked(engine::Node* node);
// A tap on a locked tool (the lock dialog).
void onLockedToolClick(engine::Node* node);

}  // namespace lumo
