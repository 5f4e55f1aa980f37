#pragma once
// Fixture of the prince's spa tests: the launched game on the map, moved onto the prince's
// spa as the map moves it there; fingers that lift, slide and drop the tray's tools.

#include <string>
#include <string_view>

#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "scenes/spa/PrinceMaskToolView.h"
#include "scenes/spa/PrinceMaskView.h"
#include "screens/KeepsakeTest.h"

namespace testing_support {

class PrinceSpaTest : public KeepsakeTest {
protected:
    void SetUp() override {
        KeepsakeTest::SetUp();  // launched, on the map
        srand48(11);
    }

    // A visit of the prince's spa (a fresh one every call), without the curtain.
    lumo::PrinceMaskView* visit() {
        lumo::LumoScreenManager::getInstance()->changeScene(lumo::CURRENTSCENE::PrinceMask, false);
        spa_ = dynamic_cast<lumo::PrinceMaskView*>(lumo::LumoMainLayer::getInstance()->getUINode());
        trayInUse_ = nullptr;
        EXPECT_NE(spa_, nullptr);
        return spa_;
    }
    lumo::PrinceMaskToolView* tray() const {
        return trayInUse_ ? trayInUse_ : spa_->getPrinceMaskToolView();
    }
    // Puts `tray` (a test's own kind) on the scene in place of the scene's own.
    void replaceTray(lumo::PrinceMaskToolView* tray) {
        spa_->getPrinceMaskToolView()->removeFromParent();
        spa_->addChild(tray);
        trayInUse_ = tray;
    }
    engine::Node* layer(std::string_view name) const { return spa_->getLayer(name); }
    engine::Sprite* copy() const { return tray()->getDropingView(); }

    // The tray on `page`, settled (the page's own state put in place).
    void showPage(int page) {
        tray()->setCurrentPage(page);
        tray()->onInitPage(true);
        advance(0.25);
    }
    engine::Node* tool(int page, const std::string& name) const {
        return tray()->getToolNode("tool" + std::to_string(page) + "/" + name);
    }
    // The finger on a tool, raised far enough to lift it.
    void lift(int page, const std::string& name) {
        engine::Node* t = tool(page, name);
        ASSERT_NE(t, nullptr) << name;
        finger_ = middleOf(t);
        fingers().touchBegan(finger_);
        moveFinger(finger_ + engine::Vec2(0, 100));
        advance(0.4);  // the copy has popped to its size
    }
    void moveFinger(engine::Vec2 to) {
        finger_ = to;
        fingers().touchMoved(to);
    }
    // The finger that puts the dragged tool's working point (-a, b of the copy) on `target`.
    engine::Vec2 fingerFor(engine::Vec2 target, float ta, float tb) const {
        const engine::Size s = copy()->getContentSize();
        const float k = copy()->getScale();
        return {target.x + ta * s.width * k, target.y - tb * s.height * k};
    }
    void release() {
        fingers().touchEnded(finger_);
        advance(0.4);
    }

    lumo::PrinceMaskView* spa_ = nullptr;
    lumo::PrinceMaskToolView* trayInUse_ = nullptr;  // child of the scene
    engine::Vec2 finger_;
};

}  // namespace testing_support
