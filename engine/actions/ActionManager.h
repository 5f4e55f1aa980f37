#pragma once
// Steps the running actions of every node once per frame. Nodes are served in the order in
// which they first ran an action, actions of one node in the order they were started.
// Actions may start, stop or remove anything while they run, their own node included.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/RefPtr.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);
    void clear();

private:
    struct Target {
        Node* node = nullptr;  // retained while it has actions (see addAction)
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        bool dead = false;
    };
    std::shared_ptr<Target> find(const Node* target) const;
    void drop(const std::shared_ptr<Target>& t);

    std::vector<std::shared_ptr<Target>> order_;
    std::unordered_map<const Node*, std::shared_ptr<Target>> targets_;
};

}  // namespace engine
