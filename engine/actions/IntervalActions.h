#pragma once
// Actions over time on one property of a node. Positions are in the parent's space,
// angles in degrees (clockwise positive), opacity 0-255.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float d, Vec2 to) : ActionInterval(d), to_(to) {}
    Vec2 from_, to_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 from_, delta_;
    Vec2 last_;  // the position this action set last
};

// Uniform or per-axis scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns linearly from the current angle to the given one (no wrapping).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float d, float to) : ActionInterval(d), to_(to) {}
    float from_ = 0, to_;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float d, float delta) : ActionInterval(d), delta_(delta) {}
    float from_ = 0, delta_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float d, uint8_t to) : ActionInterval(d), to_(to) {}
    uint8_t from_ = 255, to_;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

protected:
    using FadeTo::FadeTo;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

protected:
    using FadeTo::FadeTo;
};

// Moves by delta while hopping `jumps` times up to `height` above the straight line.
// Relative moves and jumps running together on one node add up.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(float d, Vec2 delta, float h, int j)
        : ActionInterval(d), delta_(delta), height_(h), jumps_(j < 1 ? 1 : j) {}
    Vec2 from_, delta_;
    Vec2 last_;  // the position this action set last
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& to, float height, int jumps);
    void startWithTarget(Node* target) override;

protected:
    JumpTo(float d, Vec2 to, float h, int j) : JumpBy(d, Vec2(), h, j), to_(to) {}
    Vec2 to_;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

protected:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

}  // namespace engine
