#pragma once
// A full-window node that can receive input. Its origin sits at its position (the anchor
// does not move it). Subclasses override the touch operations and take touches with
// listenForTouches.

#include <memory>

#include "engine/input/TouchTaker.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event) { return false; }
    virtual void onTouchMoved(Touch* touch, Event* event) {}
    virtual void onTouchEnded(Touch* touch, Event* event) {}
    virtual void onTouchCancelled(Touch* touch, Event* event) {}

    [[nodiscard]] const char* typeName() const override { return "Layer"; }

protected:
    Layer();
    // A swallowing one-by-one listener calling the four operations above (TouchTaker);
    // scene-graph priority when fixedPriority is 0. Again: replaces the one before.
    void listenForTouches(int fixedPriority = TouchTaker::kSceneGraph) {
        touches_.listen(this, fixedPriority);
    }
    void stopTouches() { touches_.stop(); }
    [[nodiscard]] const TouchTaker& touches() const { return touches_; }

private:
    TouchTaker touches_;
};

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "Scene"; }

protected:
    Scene();
};

}  // namespace engine
