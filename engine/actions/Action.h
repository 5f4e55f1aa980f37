#pragma once
// Actions change a node over time. Run one with Node::runAction; the action manager steps
// it once per frame with the frame's dt, from the first frame after it was started, so a
// 0.3 s action ends on the 18th step of 1/60 s.
//
// An action instance runs on one node at a time; build a new one for another node.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Sets the state at progress t in [0, 1].
    virtual void update(float t) {}
    [[nodiscard]] virtual bool isDone() const = 0;

    [[nodiscard]] Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }

    bool init() { return true; }

protected:
    Action() = default;
    Node* target_ = nullptr;  // not owned; the manager keeps the node alive while stepping

private:
    int tag_ = kInvalidTag;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
};

// Runs over its duration; elapsed time is kept in double precision so that long chains of
// fixed steps do not drift.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] double getElapsed() const { return elapsed_; }

    // Steps that land within this margin of the end count as the end.
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}

private:
    bool done_ = false;
};

}  // namespace engine
