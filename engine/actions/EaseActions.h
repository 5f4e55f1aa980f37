#pragma once
// Easing wrappers: they run the inner action with a reshaped progress.

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Pure easing curves on t in [0, 1].
namespace ease {
float backIn(float t);   // pulls back a little before moving
float backOut(float t);  // overshoots a little and settles
}  // namespace ease

class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    explicit EaseAction(ActionInterval* inner);
    RefPtr<ActionInterval> inner_;
};

class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(ActionInterval* inner);
    void update(float t) override;

protected:
    using EaseAction::EaseAction;
};

class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(ActionInterval* inner);
    void update(float t) override;

protected:
    using EaseAction::EaseAction;
};

}  // namespace engine
