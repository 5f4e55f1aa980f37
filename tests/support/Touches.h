#pragma once
// Touches for game tests, aimed at nodes or at window points (pixels, origin bottom left),
// delivered through the engine's dispatcher as the hosts deliver them.

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace testing_support {

// The centre of a node's box in window pixels.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

inline engine::EventDispatcher& touches() {
    return engine::Director::getInstance()->getEventDispatcher();
}

inline void tapAt(engine::Vec2 at) {
    touches().touchBegan(at);
    touches().touchEnded(at);
}

inline void tap(const engine::Node* node) {
    tapAt(centreOf(node));
}

}  // namespace testing_support
