#pragma once
// Input listeners. Create them with make_shared, fill in the callbacks, register them with
// the EventDispatcher. The dispatcher keeps them alive while registered.

#include <functional>
#include <memory>

#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventListener {
public:
    virtual ~EventListener() = default;
    [[nodiscard]] bool isRegistered() const { return registered_; }
    [[nodiscard]] Node* getNode() const { return node_; }
    [[nodiscard]] int getFixedPriority() const { return fixedPriority_; }
    [[nodiscard]] bool isSceneGraph() const { return node_ != nullptr && fixedPriority_ == 0; }
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;  // not owned; the node removes its listeners when it goes
    int fixedPriority_ = 0;
    bool registered_ = false;
    bool enabled_ = true;
    unsigned long long order_ = 0;
};

// One-by-one touch listener. Began returns whether the listener claims the touch; only a
// claimer gets moved, ended and cancelled. A swallowing claimer ends the search.
class TouchListener : public EventListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool on) { swallow_ = on; }
    [[nodiscard]] bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

class KeyboardListener : public EventListener {
public:
    static std::shared_ptr<KeyboardListener> create() {
        return std::make_shared<KeyboardListener>();
    }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
