#pragma once
// Fixture of the album and trophy tests: the launched game moved off the logo onto the map
// (no map view in these tests), and fingers aimed at the middle of a node on screen.

#include <string>

#include "app/LumoScreenManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "support/GameTest.h"

namespace testing_support {

class KeepsakeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        srand48(7);
        launch();
        // Off the logo (whose timer would change the screen) onto a screen with no view.
        lumo::LumoScreenManager::getInstance()->changeScene(lumo::CURRENTSCENE::Map, false);
    }

    // The middle of the node's box in window pixels.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 mid(box.origin.x + box.size.width / 2,
                               box.origin.y + box.size.height / 2);
        return node->getParent() ? node->getParent()->convertToWorldSpace(mid) : mid;
    }
    engine::EventDispatcher& fingers() { return director()->getEventDispatcher(); }
    void tap(engine::Vec2 at) {
        fingers().touchBegan(at);
        fingers().touchEnded(at);
    }
    void tap(const engine::Node* node) { tap(middleOf(node)); }
    // A drag in `steps` moves of the same length.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        fingers().touchBegan(from);
        for (int i = 1; i <= steps; ++i)
            fingers().touchMoved(from + (to - from) * (static_cast<float>(i) / steps));
        fingers().touchEnded(to);
    }

    // The direct child of `parent` with that name and tag; null if none.
    static engine::Node* child(const engine::Node* parent, const std::string& name, int tag) {
        for (engine::Node* c : parent->getChildren()) {
            if (c->getName() == name && c->getTag() == tag)
                return c;
        }
        return nullptr;
    }
};

}  // namespace testing_support
