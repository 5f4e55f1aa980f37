#pragma once
// Fixture of the girl's spa tests: the launched game moved onto the spa screen as the map
// moves it there, fingers aimed at the middle of a node on screen, and the girl's layers.

#include <string>
#include <string_view>

#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "scenes/spa/MaskView.h"
#include "support/GameTest.h"

namespace testing_support {

class SpaTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        srand48(11);
        launch();
    }

    // A visit of the spa screen (a fresh one every call), without the curtain.
    lumo::MaskView* visit() {
        lumo::LumoScreenManager::getInstance()->changeScene(lumo::CURRENTSCENE::Mask, false);
        spa_ = dynamic_cast<lumo::MaskView*>(lumo::LumoMainLayer::getInstance()->getUINode());
        EXPECT_NE(spa_, nullptr);
        return spa_;
    }
    engine::Node* layer(std::string_view name) const { return spa_->getLayer(name); }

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

    lumo::MaskView* spa_ = nullptr;
};

}  // namespace testing_support
