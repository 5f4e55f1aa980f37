#pragma once
// The one way a node takes touches: a one-by-one swallowing listener tied to the node, at
// scene-graph priority (the node drawn on top first) or at a fixed priority (negative ones
// come before every scene-graph listener, lowest first). Held as a member; stop() or the
// member's end removes the listener.
//
//     touches_.listen(this);         // scene graph: onTouchBegan/Moved/Ended/Cancelled
//     touches_.listen(this, -3);     // fixed priority -3 (a dialog above the lists)
//     touches_.stop();               // in onExit

#include <memory>

#include "engine/input/Listeners.h"

namespace engine {

class Node;

class TouchTaker {
public:
    static constexpr int kSceneGraph = 0;

    struct Handlers {
        std::function<bool(Touch*, Event*)> began;
        std::function<void(Touch*, Event*)> moved;
        std::function<void(Touch*, Event*)> ended;
        std::function<void(Touch*, Event*)> cancelled;
    };

    TouchTaker() = default;
    TouchTaker(const TouchTaker&) = delete;
    TouchTaker& operator=(const TouchTaker&) = delete;
    ~TouchTaker() { stop(); }

    // Listens with the node's own four touch operations (public onTouchBegan, onTouchMoved,
    // onTouchEnded, onTouchCancelled). Replaces a listener taken before: a node that enters
    // the stage again keeps one, not two.
    template <class N>
    void listen(N* node, int priority = kSceneGraph) {
        listen(node, priority,
               Handlers{[node](Touch* t, Event* e) { return node->onTouchBegan(t, e); },
                        [node](Touch* t, Event* e) { node->onTouchMoved(t, e); },
                        [node](Touch* t, Event* e) { node->onTouchEnded(t, e); },
                        [node](Touch* t, Event* e) { node->onTouchCancelled(t, e); }});
    }
    // The same with handlers of the caller's choice (a missing one does nothing; a missing
    // `began` claims nothing).
    void listen(Node* node, int priority, Handlers handlers);
    // Removes the listener; nothing when none is registered.
    void stop();

    [[nodiscard]] bool isListening() const { return listener_ && listener_->isRegistered(); }
    [[nodiscard]] const std::shared_ptr<TouchListener>& listener() const { return listener_; }

private:
    std::shared_ptr<TouchListener> listener_;
};

}  // namespace engine
