// A window resized while a screen shows: the screen and the button bar are built again at
// the new size, nothing of the old size stays behind, and touches land on what is drawn.
#include <gtest/gtest.h>

#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "screens/MapView.h"
#include "state/MapManager.h"
#include "support/GameTest.h"
#include "support/Touches.h"

namespace {

using namespace lumo;
using testing_support::GameTest;

engine::Rect windowBox(const engine::Node* n) {
    const engine::Size s = n->getContentSize();
    return n->getNodeToWorldTransform().apply(engine::Rect(0, 0, s.width, s.height));
}

bool inside(const engine::Rect& r, engine::Size win) {
    return r.minX() >= -0.5f && r.minY() >= -0.5f && r.maxX() <= win.width + 0.5f &&
           r.maxY() <= win.height + 0.5f;
}

void collectButtons(engine::Node* n, std::vector<engine::Node*>& out) {
    if (!n->isVisible())
        return;
    if (dynamic_cast<engine::MenuItemImage*>(n))
        out.push_back(n);
    for (engine::Node* c : n->getChildren())
        collectButtons(c, out);
}

class ScreenRelayoutTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
        for (MapRecord& r : MapManager::getInstance()->records())
            r.open = r.buyOpen = true;
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, false);
        step(5);
    }
    static MapView* mapView() {
        return dynamic_cast<MapView*>(LumoMainLayer::getInstance()->getUINode());
    }
    static engine::Node* step(MapView* view, int tag) {
        for (engine::Node* c : view->getUINode()->getChildren()) {
            if (c->getName() == "step" && c->getTag() == tag)
                return c;
        }
        return nullptr;
    }
    using GameTest::step;

    // A view freed by the rebuild may leave its address to the new one: the old view is
    // told apart by a marker child, never by its address.
    static void markOld(engine::Node* view) {
        engine::Node* marker = engine::Node::create();
        marker->setName("built-before-the-resize");
        view->addChild(marker);
    }
    static bool isOld(engine::Node* view) { return view->getChildByName("built-before-the-resize") != nullptr; }
};

TEST_F(ScreenRelayoutTest, AResizedMapFillsTheNewWindowAndItsStepsTakeTouchesWhereDrawn) {
    const struct {
        engine::Size size;
        int tapped;
    } cases[] = {{{720, 900}, 1}, {{360, 780}, 5}, {{1024, 768}, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.size.width)) + "x" + std::to_string(int(c.size.height)));
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, false);
        step(5);
        MapView* before = mapView();
        ASSERT_NE(before, nullptr);
        markOld(before);
        // Something of the old size on the effect layer: a swirl, a flying card.
        LumoEffectLayer::getInstance()->addChild(engine::Node::create());

        director()->setFrameSize(c.size);
        step(2);

        MapView* after = mapView();
        ASSERT_NE(after, nullptr);
        EXPECT_FALSE(isOld(after)) << "the map was not built again";
        EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 3);
        EXPECT_EQ(LumoEffectLayer::getInstance()->getChildrenCount(), 0u);
        // Every layer covers the new window: no band of the old size beside it.
        for (engine::Node* layer : director()->getRunningScene()->getChildren()) {
            if (!dynamic_cast<engine::Layer*>(layer))
                continue;
            EXPECT_EQ(layer->getContentSize().width, c.size.width);
            EXPECT_EQ(layer->getContentSize().height, c.size.height);
        }
        // The map's layout is fitted to the new window (centred, inside it).
        const engine::Rect root = windowBox(after->getUINode());
        EXPECT_TRUE(inside(root, c.size));
        EXPECT_NEAR(root.midX(), c.size.width / 2, 1);
        // The bar's buttons are inside the new window.
        std::vector<engine::Node*> buttons;
        collectButtons(LumoButtonLayer::getInstance(), buttons);
        EXPECT_FALSE(buttons.empty());
        for (engine::Node* b : buttons)
            EXPECT_TRUE(inside(windowBox(b), c.size)) << b->getName();
        // A touch where the step is drawn opens it.
        engine::Node* target = step(after, c.tapped);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(inside(windowBox(target), c.size));
        testing_support::tap(target);
        advance(0.8);
        // The change is under way; the next case goes back to the map at once.
        EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), c.tapped + 3);
    }
}

TEST_F(ScreenRelayoutTest, TheSameSizeAgainOrNoAreaBuildsNothing) {
    MapView* before = mapView();
    ASSERT_NE(before, nullptr);
    markOld(before);
    director()->setFrameSize(director()->getFrameSize());
    EXPECT_TRUE(isOld(mapView()));
    director()->setFrameSize({0, 0});  // a minimised window
    step(2);
    EXPECT_TRUE(isOld(mapView()));
    director()->setFrameSize({540, 960});
    step(2);
    ASSERT_NE(mapView(), nullptr);
    EXPECT_FALSE(isOld(mapView())) << "the map was not built again";
    EXPECT_TRUE(inside(windowBox(mapView()->getUINode()), {540, 960}));
}

}  // namespace
