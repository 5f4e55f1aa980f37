#pragma once
// Actions built from other actions. They own (retain) their parts.

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// One action after the other; total time is the sum. Time left over when one part ends
// goes to the next, so chains stay exact.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped; an empty list gives null.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence(FiniteTimeAction* first, FiniteTimeAction* second);

private:
    static Sequence* createPair(FiniteTimeAction* a, FiniteTimeAction* b);
    RefPtr<FiniteTimeAction> parts_[2];
    int last_ = -1;
};

// All at once; lasts as long as the longest part.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn(const std::vector<FiniteTimeAction*>& parts, float duration);

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
};

// Runs the inner action `times` times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times);

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

// Runs the inner action again and again; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }

protected:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
