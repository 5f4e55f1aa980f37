#pragma once
// The layer that holds the current screen.

#include "engine/scene/Layer.h"

namespace lumo {

class LumoMainLayer : public engine::Layer {
public:
    static LumoMainLayer* getInstance();
    static void destroyInstance();

    // Adds the screen (null does nothing) and records it as the UI node.
    void addUINode(engine::Node* node);
    // The screen last added; null again once it has been removed from the layer.
    virtual engine::Node* getUINode() const { return uiNode_; }
    virtual void setUINode(engine::Node* node) { uiNode_ = node; }

    // Forgets the screen when it goes, so the record never points at a freed screen.
    void removeChild(engine::Node* child, bool cleanup = true) override;

protected:
    LumoMainLayer() = default;

private:
    engine::Node* uiNode_ = nullptr;  // not owned: a child of this layer, or null
};

}  // namespace lumo
