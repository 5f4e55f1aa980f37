// The map asks the step gate before it opens a prince's step that is not paid yet.
#include <gtest/gtest.h>

#include "app/LumoMainLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "economy/MiniStoreView.h"
#include "screens/MapView.h"
#include "state/MapManager.h"
#include "support/StoreTest.h"

namespace {

using namespace lumo;
using testing_support::StoreTest;
using testing_support::tap;

// An empty view for screen 8, so the tests need only the scene number to tell that the step was
// opened.
class PrinceMakeUpStandIn : public LumoBaseView {
public:
    static PrinceMakeUpStandIn* create() {
        return engine::finishCreate(new (std::nothrow) PrinceMakeUpStandIn());
    }
};

class MapGateTest : public StoreTest {
protected:
    MapView* openMap() {
        LumoScreenManager::getInstance()->setScreenFactory(
            8, [] { return PrinceMakeUpStandIn::create(); });
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, false);
        return dynamic_cast<MapView*>(LumoMainLayer::getInstance()->getUINode());
    }
    // All steps share the name "step" and differ by tag, which is the step number. Returns null
    // when the map has no such step.
    static engine::Node* step(MapView* map, int tag) {
        for (engine::Node* c : map->getUINode()->getChildren()) {
            if (c->getName() == "step" && c->getTag() == tag)
                return c;
        }
        return nullptr;
    }
    // The gate hangs on the map view itself, not on its UI node as the steps do. Null means no
    // gate is up.
    static MiniStoreView* gateOn(MapView* map) {
        return dynamic_cast<MiniStoreView*>(map->getChildByName(MiniStoreView::kViewName));
    }
};

TEST_F(MapGateTest, APaidStepOpensAtOnce) {
    MapView* map = openMap();
    tap(step(map, 5));
    advance(0.8);
    EXPECT_EQ(gateOn(map), nullptr);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 8);
}

TEST_F(MapGateTest, AStepNotPaidShowsItsGateAndOpensOnceItIsPaid) {
    MapView* map = openMap();
    // The records count from 0, so index 4 is the one getMap(5) returns. It is changed before the
    // tap, which is when the map asks.
    MapManager::getInstance()->records()[4].buyOpen = false;  // step 5, the prince's make-up
    setCoins(120);
    tap(step(map, 5));
    advance(0.8);
    MiniStoreView* gate = gateOn(map);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->getCoinNum(), 100);
    EXPECT_EQ(gate->getVideoNum(), 6);
    // Still the map's own number: the gate stands over the map and nothing has been opened.
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 3);
    // The gate's panel comes in after an animation, and its buy button can be tapped only then.
    advance(3.5);
    tap(LumoReaderManager::findNode(gate->getUINode(), "buy/buy", "ministore.csb"));
    ASSERT_TRUE(press<BuyConfimView>("yes"));
    // 120 coins less the price of 100.
    EXPECT_EQ(coins(), 20);
    EXPECT_TRUE(MapManager::getInstance()->getMap(5).buyOpen);
    // The purchase must reach the saved store as well as the record in memory.
    EXPECT_TRUE(store_->getBool("map5_buy_open"));
    advance(2);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 8);
}

}  // namespace
