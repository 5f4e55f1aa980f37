#pragma once
// Routes the single touch and key events to listeners.
//
// Order: fixed-priority listeners with a negative priority (lowest first), then
// scene-graph listeners (the node drawn on top first: reverse draw order of the running
// scene), then fixed priorities above zero. A listener tied to a node is inactive while the
// node is not running or is paused; that holds for a claimer too, which then gets no more
// calls for the touch. Handlers may add or remove listeners and nodes, their own included.

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Listeners.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    void addListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener,
                                           Node* node);
    // priority must not be 0. A node may be given so that the listener follows its
    // running and paused state; it is not needed.
    void addListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener, int priority,
                                      Node* node = nullptr);
    void removeListener(const std::shared_ptr<EventListener>& listener);
    void removeListener(EventListener* listener);
    void removeListenersForNode(const Node* node);
    void removeAllListeners();
    [[nodiscard]] size_t listenerCount() const { return touch_.size() + keys_.size(); }

    // The single touch, in window pixels. A began while a touch is down cancels the old one.
    void touchBegan(Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    void touchCancelled();
    [[nodiscard]] bool isTouchDown() const { return touchDown_; }

    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

private:
    template <class L>
    std::vector<std::shared_ptr<L>> ordered(const std::vector<std::shared_ptr<L>>& list) const;
    static bool isActive(const EventListener& l);
    // Ends the touch: the claimers get `handler` (ended or cancelled) once, then none is left.
    void finishTouch(std::function<void(Touch*, Event*)> TouchListener::*handler);
    // Hands the key to `handler` (pressed or released) of every active keyboard listener.
    void dispatchKey(KeyCode key, std::function<void(KeyCode, Event*)> KeyboardListener::*handler);
    // Marks a listener as no longer registered; the caller takes it out of its list.
    static void unregister(EventListener& listener);
    static std::vector<std::shared_ptr<TouchListener>> liveClaimers(
        const std::vector<std::weak_ptr<TouchListener>>& claimers);
    void add(const std::shared_ptr<EventListener>& listener, Node* node, int priority);

    std::vector<std::shared_ptr<TouchListener>> touch_;
    std::vector<std::shared_ptr<KeyboardListener>> keys_;
    std::vector<std::weak_ptr<TouchListener>> claimers_;
    Touch touch;
    bool touchDown_ = false;
    unsigned long long nextOrder_ = 1;
};

}  // namespace engine
