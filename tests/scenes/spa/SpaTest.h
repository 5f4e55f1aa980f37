#pragma once
// Fixture of the girl's spa tests: the launched game on the map, moved onto the spa screen
// as the map moves it there; fingers that lift, slide and drop the tray's tools.

#include <string>
#include <string_view>

#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "scenes/spa/MaskToolView.h"
#include "scenes/spa/MaskView.h"
#include "screens/KeepsakeTest.h"

namespace testing_support {

class SpaTest : public KeepsakeTest {
protected:
    void SetUp() override {
        KeepsakeTest::SetUp();  // launched, on the map
        srand48(11);
    }

    // A visit of the spa screen (a fresh one every call), without the curtain.
    lumo::MaskView* visit() {
        lumo::LumoScreenManager::getInstance()->changeScene(lumo::CURRENTSCENE::Mask, false);
        spa_ = dynamic_cast<lumo::MaskView*>(lumo::LumoMainLayer::getInstance()->getUINode());
        EXPECT_NE(spa_, nullptr);
        return spa_;
    }
    engine::Node* layer(std::string_view name) const { return spa_->getLayer(name); }


    // The tray on `page`, settled.
    void showPage(int page) {
        lumo::MaskToolView* tray = spa_->getMaskToolView();
        tray->setCurrentPage(page);
        tray->onInitPage(true);
        advance(0.25);
    }
    engine::Node* tool(int page, const std::string& name, int tag = -1) const {
        engine::Node* group = spa_->getMaskToolView()->getToolNode("tool" + std::to_string(page));
        if (!group)
            return nullptr;
        for (engine::Node* c : group->getChildren())
            if (c->getName() == name && (tag < 0 || c->getTag() == tag))
                return c;
        return nullptr;
    }
    // The finger on a tool, raised far enough to lift it.
    void lift(int page, const std::string& name, int tag = -1) {
        engine::Node* t = tool(page, name, tag);
        ASSERT_NE(t, nullptr) << name;
        finger_ = middleOf(t);
        fingers().touchBegan(finger_);
        moveFinger(finger_ + engine::Vec2(0, 100));
    }
    void moveFinger(engine::Vec2 to) {
        finger_ = to;
        fingers().touchMoved(to);
    }
    // The finger slides to `to` in `moves` equal steps, one frame each.
    void slide(engine::Vec2 to, int moves) {
        const engine::Vec2 from = finger_;
        for (int i = 1; i <= moves; ++i) {
            advance(1.0 / 60);
            moveFinger(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        }
    }
    void release() { fingers().touchEnded(finger_); }
    // Lifts the tool, drags it onto `at` and lets it go; the copy has flown back after.
    void use(int page, const std::string& name, engine::Vec2 at, int tag = -1) {
        lift(page, name, tag);
        slide(at, 10);
        release();
        advance(0.4);
    }

    lumo::MaskView* spa_ = nullptr;
    engine::Vec2 finger_;
};

}  // namespace testing_support
