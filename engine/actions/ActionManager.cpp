/*
 * Steps the running actions of each node once per update and lets actions be added or removed
 * while that happens. targets_ finds a node's entry and order_ keeps the stepping order; drop
 * marks an entry dead and takes it out of targets_ at once, while order_ keeps it until update or
 * clear tidies up. A stopped action has no target, which is how the loop spots one removed under
 * it.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<ActionManager::Target> ActionManager::find(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    auto t = find(target);
    if (!t) {
        t = std::make_shared<Target>();
        t->node = target;
        // Counts only for a new entry; a later action joins the entry and follows its present
        // state.
        t->paused = paused;
        targets_[target] = t;
        order_.push_back(t);
    }
    t->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::drop(const std::shared_ptr<Target>& t) {
    t->dead = true;
    targets_.erase(t->node);
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    auto t = find(action->getTarget());
    if (!t)
        return;
    auto it = std::find(t->actions.begin(), t->actions.end(), action);
    if (it == t->actions.end())
        return;
    RefPtr<Action> keep = *it;
    // An emptied entry stays, with its paused flag, until an update finds it not paused.
    t->actions.erase(it);
    keep->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto t = find(target);
    if (!t)
        return;
    std::vector<RefPtr<Action>> actions;
    // The list is emptied and the entry dropped first, so code run by a stop finds nothing left
    // for the node.
    actions.swap(t->actions);
    drop(t);
    for (auto& a : actions)
        a->stop();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto t = find(target);
    if (!t)
        return;
    for (auto it = t->actions.begin(); it != t->actions.end(); ++it) {
        if ((*it)->getTag() == tag) {
            RefPtr<Action> keep = *it;
            t->actions.erase(it);
            keep->stop();
            // One call takes one action, the earliest added with this tag.
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto t = find(target);
    if (!t)
        return nullptr;
    for (const auto& a : t->actions) {
        if (a->getTag() == tag)
            return a.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto t = find(target);
    return t ? t->actions.size() : 0;
}

void ActionManager::pauseTarget(const Node* target) {
    if (auto t = find(target))
        t->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (auto t = find(target))
        t->paused = false;
}

void ActionManager::update(float dt) {
    // Works on a copy, since a step may start actions on new nodes and grow order_; those entries
    // wait for the next update.
    const std::vector<std::shared_ptr<Target>> targets = order_;
    std::vector<RefPtr<Action>> actions;
    for (const auto& t : targets) {
        if (t->dead || t->paused)
            continue;
        RefPtr<Node> keepNode(t->node);  // an action may remove and release its node
        // Actions added to this node during its turn are not in the copy and wait for the next
        // update.
        actions = t->actions;
        for (const auto& a : actions) {
            if (t->dead || t->paused)
                break;
            if (a->getTarget() != t->node)
                continue;  // stopped by an earlier action
            a->step(dt);
            // The target is checked again because the step itself may have stopped the action, and
            // it is not stopped twice.
            if (a->getTarget() == t->node && a->isDone()) {
                auto it = std::find(t->actions.begin(), t->actions.end(), a);
                if (it != t->actions.end())
                    t->actions.erase(it);
                a->stop();
            }
        }
        if (!t->dead && t->actions.empty())
            drop(t);
    }
    std::erase_if(order_, [](const auto& t) { return t->dead; });
}

void ActionManager::clear() {
    auto targets = order_;
    for (auto& t : targets) {
        std::vector<RefPtr<Action>> actions;
        actions.swap(t->actions);
        drop(t);
        for (auto& a : actions)
            a->stop();
    }
    order_.clear();
    targets_.clear();
}

}  // namespace engine
