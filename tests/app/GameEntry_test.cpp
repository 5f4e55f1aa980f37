/*
 * Checks that the lumo::probe functions give no value before the launch and read the running game
 * after it, and that the requested GL context has the expected bit depths.
 */
#include "app/GameEntry.h"

#include <gtest/gtest.h>

#include "state/LumoData.h"
#include "support/GameTest.h"

namespace {

using testing_support::GameTest;

class GameEntryTest : public GameTest {};

TEST_F(GameEntryTest, ProbesAnswerOnlyOnceTheGameRuns) {
    EXPECT_EQ(lumo::probe::currentScene(), std::nullopt);
    EXPECT_EQ(lumo::probe::coins(), std::nullopt);
    EXPECT_EQ(lumo::probe::data("TouFa"), std::nullopt);
    // Stored ahead of launch(), so the 25 coins expected below come from the store.
    store_->setInteger("coin", 25);
    launch();
    EXPECT_EQ(lumo::probe::currentScene(), 1);
    EXPECT_EQ(lumo::probe::coins(), 25);
    struct Case {
        const char* name;
        std::optional<std::string> value;
    };
    lumo::LumoData::getInstance()->setPrinceTouShi(3);
    // Numbers and booleans come back as text; a name with a get prefix or an empty name gives
    // nullopt.
    for (const Case& c :
         {Case{"TouFa", "10"}, Case{"CoinNum", "25"}, Case{"PrinceTouShi", "3"},
          Case{"RewardVideoSuccess", "false"}, Case{"BannerVisible", "false"},
          Case{"getTouFa", std::nullopt}, Case{"SaveFace", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(lumo::probe::data(c.name), c.value) << c.name;
    }
}

TEST_F(GameEntryTest, AsksForAFullColourContextWithDepthAndStencil) {
    const auto bits = lumo::AppDelegate::glContextAttrs();
    // Only the sum is fixed, for example 8 + 8 + 8 + 8.
    EXPECT_EQ(bits.red + bits.green + bits.blue + bits.alpha, 32);
    EXPECT_EQ(bits.depth, 24);
    EXPECT_EQ(bits.stencil, 8);
}

}  // namespace
