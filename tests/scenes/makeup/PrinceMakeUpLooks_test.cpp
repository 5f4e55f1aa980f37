/*
 * Checks the tables that describe the prince's make-up: which lists exist, which LumoData value
 * each one reads and writes, and which pictures, layer and list belong to a tool name. The app is
 * launched because the lookups work on the live LumoData record, but no make-up screen is opened.
 * Tests set values through the record or through a row's member pointers and then compare what the
 * lookups return.
 */
#include "scenes/makeup/PrinceMakeUpLooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/LumoReaderManager.h"
#include "engine/core/RefPtr.h"
#include "scenes/makeup/PrinceMakeUpAssets.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;
using L = PRINCE_MAKE_UP_LIST;

class PrinceMakeUpLooksTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
    }
    LumoData* data() const { return LumoData::getInstance(); }
};

TEST_F(PrinceMakeUpLooksTest, HeHasEyesBrowsLashesAndHairButNoShadowLinerBlusherOrLipstick) {
    // Runs past both ends on purpose: 0, 1 and 12 to 14 must give null, and 2 to 11 a row.
    for (int list = 0; list <= 14; ++list) {
        const PrinceMakeUpRow* row = princeMakeUpRow(list);
        EXPECT_EQ(row != nullptr, list >= 2 && list <= 11) << "list " << list;
    }
    EXPECT_EQ(princeMakeUpRow(static_cast<int>(L::TouFa))->items, 6);
    EXPECT_EQ(princeMakeUpRow(static_cast<int>(L::YanJing))->items, 12);

    // The tray's layout has none of the girl's other tools.
    engine::RefPtr<engine::Node> tray(LumoReaderManager::getNodeFromStudio(
        std::string(assets::kPrinceMakeUpToolLayout), ALIGNTYPE::None, SCALETYPE::None));
    ASSERT_TRUE(tray);
    ASSERT_EQ(tray->getChildByName("tool")->getChildrenCount(),
              static_cast<size_t>(assets::kPrinceMakeUpPages));
    // A std::function because the lambda calls itself by name to reach nodes at every depth.
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
        for (const char* girlOnly : {"yanying", "yanxian", "saihong", "kouhong"})
            EXPECT_EQ(n->getName().find(girlOnly), std::string::npos) << n->getName();
        for (const engine::Node* c : n->getChildren())
            walk(c);
    };
    walk(tray.get());
}

TEST_F(PrinceMakeUpLooksTest, EveryClearValueIsOneAndEveryListWritesItsOwnValue) {
    for (const PrinceMakeUpRow& row : princeMakeUpRows()) {
        SCOPED_TRACE(row.iconName);
        EXPECT_EQ((data()->*row.get)(), kPrinceClearValue) << "the starting look";
        (data()->*row.set)(row.items);
        EXPECT_EQ((data()->*row.get)(), row.items);
        // Rows are told apart by address, which works because each call gives the same table and
        // not a copy.
        for (const PrinceMakeUpRow& other : princeMakeUpRows()) {
            if (&other != &row) {
                EXPECT_EQ((data()->*other.get)(), kPrinceClearValue) << other.iconName;
            }
        }
        (data()->*row.set)(kPrinceClearValue);
    }
}

TEST_F(PrinceMakeUpLooksTest, PencilTipsCountDownWhileTheirColoursCountUp) {
    struct Case {
        const char* tool;
        int value;
        const char* tip;
        const char* colour;
    };
    // Only three values are set; the jiemao4 case below relies on its starting value of 1.
    data()->setPrinceMeiMao1(3);
    data()->setPrinceMeiMao4(5);
    data()->setPrinceJieMao2(6);
    // For the brow pencils the number in the tip's file name is 5 minus the tool's: meimao1 gives
    // mei4 and meimao4 gives mei1, while the colour picture keeps the tool's own number. Lash
    // tools use their own number in both. A name that is no painting tool gives two empty strings.
    for (const Case& c : {Case{"meimao1", 3, "5/1/mei4_3.png", "5/3/meimao1_3.png"},
                          Case{"meimao4", 5, "5/1/mei1_5.png", "5/3/meimao4_5.png"},
                          Case{"jiemao2", 6, "5/1/jie2_6.png", "5/3/jiemao2_6.png"},
                          Case{"jiemao4", 1, "5/1/jie4_1.png", "5/3/jiemao4_1.png"},
                          Case{"toufa", 0, "", ""}}) {
        SCOPED_TRACE(c.tool);
        EXPECT_EQ(princeTipPicture(c.tool), c.tip);
        EXPECT_EQ(princeColourPicture(c.tool), c.colour);
    }
    // Brows and lashes paint their own layers over their own blanks.
    EXPECT_EQ(princeMakeUpTool("meimao3")->layer, "meimao");
    EXPECT_EQ(princeMakeUpTool("meimao3")->blank, assets::kPrinceBrowBase);
    EXPECT_EQ(princeMakeUpTool("jiemao3")->layer, "jiemao");
    EXPECT_EQ(princeMakeUpTool("jiemao3")->blank, assets::kPrinceLashBase);
}

TEST_F(PrinceMakeUpLooksTest, EachToolOpensItsList) {
    struct Case {
        const char* tool;
        L list;
    };
    // A lash pot opens the same list as its brush, but meimaoping opens none. Of the two eye tools
    // only yanjing_guan has a list.
    for (const Case& c : {Case{"meimao1", L::MeiMao1}, Case{"meimao4", L::MeiMao4},
                          Case{"jiemao1", L::JieMao1}, Case{"jiemao3ping", L::JieMao3},
                          Case{"jiemao4ping", L::JieMao4}, Case{"yanjing_guan", L::YanJing},
                          Case{"yanjing_kai", L::None}, Case{"toufa", L::TouFa},
                          Case{"fendiping", L::None}, Case{"meimaoping", L::None}}) {
        EXPECT_EQ(princeMakeUpListOfTool(c.tool), c.list) << c.tool;
    }
}

}  // namespace
