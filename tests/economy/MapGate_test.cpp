// A prince's step on the map opens its screen whether it is paid or not; a step not paid yet
// shows its gate on that screen, and paying opens the next step there.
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

// One row is one test run: coins is the gate's price and videos the number of videos it asks for
// instead.
struct GatedStepCase {
    const char* name;
    int step;   // the map step's tag
    int scene;  // the screen it opens
    int coins;
    int videos;
};

// Lets a failure message print the case's name in place of its raw bytes. It has to stay in the
// namespace of the type to be found.
std::ostream& operator<<(std::ostream& os, const GatedStepCase& c) {
    return os << c.name;
}

// The price is the same for each step, while the videos rise by three: 3, 6, 9.
const GatedStepCase kGatedSteps[] = {
    {"PrinceSpa", 4, 7, 100, 3},
    {"PrinceMakeUp", 5, 8, 100, 6},
    {"PrinceDressUp", 6, 9, 100, 9},
};

class MapGateTest : public StoreTest, public testing::WithParamInterface<GatedStepCase> {
protected:
    // Gives null when the screen now shown is not the map, which the tests assert before using it.
    MapView* openMap() {
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, false);
        return dynamic_cast<MapView*>(screen());
    }
    static engine::Node* screen() { return LumoMainLayer::getInstance()->getUINode(); }
    // The step nodes share one name, so the tag tells them apart.
    static engine::Node* step(MapView* map, int tag) {
        for (engine::Node* c : map->getUINode()->getChildren()) {
            if (c->getName() == "step" && c->getTag() == tag)
                return c;
        }
        return nullptr;
    }
    // A missing view and a view without a gate both give null.
    static MiniStoreView* gateOn(engine::Node* view) {
        return view ? dynamic_cast<MiniStoreView*>(view->getChildByName(MiniStoreView::kViewName))
                    : nullptr;
    }
};

// Nothing is marked as unpaid here, so the test relies on the starting records counting these
// steps as bought.
TEST_P(MapGateTest, APaidStepOpensItsScreenWithoutAGate) {
    MapView* map = openMap();
    ASSERT_NE(map, nullptr);
    tap(step(map, GetParam().step));
    advance(2.5);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), GetParam().scene);
    EXPECT_EQ(dynamic_cast<MapView*>(screen()), nullptr);
    EXPECT_EQ(gateOn(screen()), nullptr);
    EXPECT_EQ(LumoData::getInstance()->getRewardVideoStepView(), nullptr);
}

TEST_P(MapGateTest, AStepNotPaidOpensItsScreenWhichShowsTheGate) {
    MapView* map = openMap();
    ASSERT_NE(map, nullptr);
    // Steps count from 1 and records from 0: for step 4, records()[3] is the step itself and
    // records()[4] the next one.
    MapManager::getInstance()->records()[GetParam().step - 1].buyOpen = false;
    MapManager::getInstance()->records()[GetParam().step].open = false;  // the next step
    // Enough for the price with some left over: 120 - 100 = 20, checked after the purchase.
    setCoins(120);
    tap(step(map, GetParam().step));
    advance(2.5);  // the click, then the animated change
    ASSERT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), GetParam().scene);
    // Kept so that the end of the test can show that paying did not replace the screen.
    engine::Node* gated = screen();
    ASSERT_EQ(dynamic_cast<MapView*>(gated), nullptr) << "the map gave way to the step";
    MiniStoreView* gate = gateOn(gated);
    ASSERT_NE(gate, nullptr) << "the gate is a child of the step's screen";
    EXPECT_EQ(gate->getCoinNum(), GetParam().coins);
    EXPECT_EQ(gate->getVideoNum(), GetParam().videos);
    advance(3.5);
    tap(LumoReaderManager::findNode(gate->getUINode(), "buy/buy", "ministore.csb"));
    ASSERT_TRUE(press<BuyConfimView>("yes"));
    EXPECT_EQ(coins(), 20);
    EXPECT_TRUE(MapManager::getInstance()->getMap(GetParam().step).buyOpen);
    // For step 5 the key is "map5_buy_open".
    EXPECT_TRUE(store_->getBool("map" + std::to_string(GetParam().step) + "_buy_open"));
    EXPECT_TRUE(MapManager::getInstance()->getMap(GetParam().step + 1).open);
    advance(2);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), GetParam().scene);
    EXPECT_EQ(screen(), gated) << "paying opens the step on the screen already shown";
    EXPECT_EQ(gateOn(gated), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PrinceSteps, MapGateTest, testing::ValuesIn(kGatedSteps),
                         [](const testing::TestParamInfo<GatedStepCase>& info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
