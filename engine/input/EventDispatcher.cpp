/*
 * Each touch or key call copies the registered listeners into dispatch order, takes references to
 * their nodes, and then checks each listener again just before calling it. Handlers can therefore
 * change the registration lists while the copy is being walked. A began also records in claimers_
 * which listeners accepted the touch, and later moves, ends and cancels go to those alone. The
 * claimers are held weakly, so removing a listener needs no clean-up there. touchDown_ gates the
 * sequence: without a began, the other touch calls do nothing.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Draw order index of every node of the tree under root.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& out, int& next) {
    // The first loop stops at the first child with z 0 or more, so it relies on the children being
    // sorted by z. For children with z -1, 0 and 2, the -1 child gets index 0, the node itself 1
    // and the others 2 and 3. A higher index means drawn later, thus further on top.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], out, next);
    }
    out[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], out, next);
}

// Keeps the nodes of the listeners being served alive for the whole dispatch, so that a
// handler may remove (and so release) its own node and still return normally.
template <class L>
std::vector<RefPtr<Node>> keepNodes(const std::vector<L>& listeners) {
    std::vector<RefPtr<Node>> keep;
    keep.reserve(listeners.size());
    for (const auto& l : listeners) {
        if (Node* n = l->getNode())
            keep.emplace_back(n);
    }
    return keep;
}

}  // namespace

void EventDispatcher::add(const std::shared_ptr<EventListener>& listener, Node* node,
                          int priority) {
    if (!listener)
        return;
    if (listener->registered_) {
        logWarn("input", "listener registered twice; ignored");
        return;
    }
    // These fields are set before the listener enters a list, since ordering and the activity
    // check read them from there. The order number only grows, so it records who registered first.
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    if (auto t = std::dynamic_pointer_cast<TouchListener>(listener)) {
        touch_.push_back(std::move(t));
    } else if (auto k = std::dynamic_pointer_cast<KeyboardListener>(listener)) {
        keys_.push_back(std::move(k));
    }
}

void EventDispatcher::addListenerWithSceneGraphPriority(
    const std::shared_ptr<EventListener>& listener, Node* node) {
    if (!node)
        return;
    add(listener, node, 0);
}

void EventDispatcher::addListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener,
                                                   int priority, Node* node) {
    // ordered() sorts listeners into groups by the sign of the priority alone, so a 0 here would
    // land among the scene-graph listeners.
    if (priority == 0) {
        logWarn("input", "fixed priority 0 is reserved for scene-graph listeners; using 1");
        priority = 1;
    }
    add(listener, node, priority);
}

void EventDispatcher::unregister(EventListener& listener) {
    // A dispatch in progress may still hold this listener in its copy; the cleared flag makes
    // isActive() refuse it there. Clearing the node leaves no pointer to one that may soon be
    // gone.
    listener.registered_ = false;
    listener.node_ = nullptr;
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_)
        return;
    // This must come before the erasing, which may release the last owner. From here on the
    // pointer is only compared, not followed.
    unregister(*listener);
    std::erase_if(touch_, [&](const auto& l) { return l.get() == listener; });
    std::erase_if(keys_, [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeListener(const std::shared_ptr<EventListener>& listener) {
    removeListener(listener.get());
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    if (!node)
        return;
    // Matches any listener tied to the node, fixed-priority ones included. Each is marked while it
    // is still in the list, because erasing may destroy it.
    auto drop = [&](auto& list) {
        std::erase_if(list, [&](const auto& l) {
            if (l->node_ != node)
                return false;
            unregister(*l);
            return true;
        });
    };
    drop(touch_);
    drop(keys_);
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : touch_)
        unregister(*l);
    for (auto& l : keys_)
        unregister(*l);
    touch_.clear();
    keys_.clear();
    // A touch in progress is dropped without an ended or cancelled call, and later moves are
    // ignored until the next began.
    claimers_.clear();
    touchDown_ = false;
}

bool EventDispatcher::isActive(const EventListener& l) {
    if (!l.registered_ || !l.enabled_)
        return false;
    // A listener without a node depends on its own flags only.
    if (l.node_ && (!l.node_->isRunning() || l.node_->isPaused()))
        return false;
    return true;
}

template <class L>
std::vector<std::shared_ptr<L>> EventDispatcher::ordered(
    const std::vector<std::shared_ptr<L>>& list) const {
    std::vector<std::shared_ptr<L>> negative, graph, positive;
    for (const auto& l : list) {
        if (l->fixedPriority_ < 0) {
            negative.push_back(l);
        } else if (l->fixedPriority_ > 0) {
            positive.push_back(l);
        } else {
            graph.push_back(l);
        }
    }
    // std::sort is not stable, so equal priorities fall back to the registration number.
    // Priorities -1, -3, -1 come out as -3, then the two -1 in the order they were added.
    auto byPriority = [](const auto& a, const auto& b) {
        if (a->fixedPriority_ != b->fixedPriority_)
            return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<const Node*, int> index;
        int next = 0;
        // The index is rebuilt for each dispatch that has scene-graph listeners, so changes to the
        // tree or its z-orders count at once. Without a running scene every listener gets -1 and
        // registration order stands.
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            numberInDrawOrder(scene, index, next);
        }
        auto drawIndex = [&](const auto& l) {
            auto it = index.find(l->node_);
            // A node outside the running scene gets -1 and so sorts behind every node in it.
            return it == index.end() ? -1 : it->second;
        };
        // The stable sort keeps listeners on the same node in registration order.
        std::stable_sort(graph.begin(), graph.end(), [&](const auto& a, const auto& b) {
            return drawIndex(a) > drawIndex(b);  // top-most first
        });
    }
    std::vector<std::shared_ptr<L>> out;
    out.reserve(list.size());
    out.insert(out.end(), negative.begin(), negative.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), positive.begin(), positive.end());
    return out;
}

void EventDispatcher::touchBegan(Vec2 location) {
    // Runs before the touch is overwritten, so the old claimers are cancelled with the old touch's
    // locations.
    if (touchDown_)
        touchCancelled();
    touch.begin(location);
    touchDown_ = true;
    claimers_.clear();
    Event event(Event::Type::Touch);
    // Listeners added by a handler below are not in this copy and first take part in the next
    // dispatch.
    const auto listeners = ordered(touch_);
    const auto keep = keepNodes(listeners);
    for (const auto& l : listeners) {
        if (!isActive(*l) || !l->onTouchBegan)
            continue;
        if (!l->onTouchBegan(&touch, &event))
            continue;
        // Stored in call order, which is also the order of the later moved, ended and cancelled
        // calls. If the top listener declines and the second claims and swallows, a third is not
        // asked and claimers_ holds just the second.
        claimers_.push_back(l);
        if (l->isSwallowTouches())
            break;
    }
}

void EventDispatcher::touchMoved(Vec2 location) {
    if (!touchDown_)
        return;
    // Moved before the handlers run, so that getDelta() gives them the step just made.
    touch.moveTo(location);
    Event event(Event::Type::Touch);
    const auto claimers = liveClaimers(claimers_);
    const auto keep = keepNodes(claimers);
    for (const auto& l : claimers) {
        if (isActive(*l) && l->onTouchMoved)
            l->onTouchMoved(&touch, &event);
    }
}

void EventDispatcher::touchEnded(Vec2 location) {
    if (!touchDown_)
        return;
    // Handlers of the end see the final location; a cancel has none and leaves the touch at its
    // last one.
    touch.moveTo(location);
    finishTouch(&TouchListener::onTouchEnded);
}

void EventDispatcher::touchCancelled() {
    if (!touchDown_)
        return;
    finishTouch(&TouchListener::onTouchCancelled);
}

void EventDispatcher::finishTouch(std::function<void(Touch*, Event*)> TouchListener::*handler) {
    // Cleared before any handler runs, so a handler that cancels or ends the touch again returns
    // at once instead of calling the claimers twice.
    touchDown_ = false;
    Event event(Event::Type::Touch);
    const auto claimers = liveClaimers(claimers_);
    claimers_.clear();
    const auto keep = keepNodes(claimers);
    for (const auto& l : claimers) {
        if (isActive(*l) && (l.get()->*handler))
            (l.get()->*handler)(&touch, &event);
    }
}

std::vector<std::shared_ptr<TouchListener>> EventDispatcher::liveClaimers(
    const std::vector<std::weak_ptr<TouchListener>>& claimers) {
    std::vector<std::shared_ptr<TouchListener>> out;
    for (const auto& w : claimers) {
        // A claimer whose last owner has gone is skipped. One removed but still owned elsewhere
        // passes here and is stopped by isActive().
        if (auto l = w.lock())
            out.push_back(std::move(l));
    }
    return out;
}

void EventDispatcher::keyPressed(KeyCode key) {
    dispatchKey(key, &KeyboardListener::onKeyPressed);
}

void EventDispatcher::keyReleased(KeyCode key) {
    dispatchKey(key, &KeyboardListener::onKeyReleased);
}

void EventDispatcher::dispatchKey(KeyCode key,
                                  std::function<void(KeyCode, Event*)> KeyboardListener::*handler) {
    Event event(Event::Type::Keyboard);
    const auto listeners = ordered(keys_);
    const auto keep = keepNodes(listeners);
    // Keys have no claiming or swallowing: one handler cannot keep a key from the listeners after
    // it.
    for (const auto& l : listeners) {
        if (isActive(*l) && (l.get()->*handler))
            (l.get()->*handler)(key, &event);
    }
}

}  // namespace engine
