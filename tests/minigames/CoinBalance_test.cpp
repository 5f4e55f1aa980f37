// The coin balance stays within 0 … 999,999,999 wherever coins come in: a won game's pay,
// a stored balance read at start, and a purchase.
#include <gtest/gtest.h>

#include <climits>

#include "economy/LumoCoinManager.h"
#include "minigames/DaDiShuView.h"
#include "minigames/MiniGameTest.h"
#include "state/Coins.h"
#include "state/LumoLocalManager.h"

namespace {

using namespace lumo;

class CoinBalanceTest : public testing_support::MiniGameTest {};

TEST_F(CoinBalanceTest, AWonGameNeverTakesTheBalancePastTheTop) {
    struct Case {
        int balance;
        int won;
        int expected;
    };
    // Several rows add up to more than an int can hold, such as INT_MAX + 9, so they also show
    // that the cap holds when a plain int sum would overflow. Zero winnings must leave the balance
    // alone: 12 stays 12.
    const Case cases[] = {
        {0, 3, 3},
        {999'999'996, 3, 999'999'999},
        {999'999'998, 3, 999'999'999},
        {999'999'999, 1, 999'999'999},
        {INT_MAX, 9, 999'999'999},
        {INT_MAX - 3, INT_MAX, 999'999'999},
        {-5, 3, 3},  // a balance that went wrong starts again from 0
        {12, 0, 12},
    };
    auto* game = start(DaDiShuView::create());
    ASSERT_NE(game, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.balance << " + " << c.won);
        LumoData::getInstance()->setCoinNum(c.balance);
        DaDiShuGameOverView* panel = DaDiShuGameOverView::create(game);
        ASSERT_NE(panel, nullptr);
        // This call does the paying, so the balance in memory and the stored one are both compared
        // right after it.
        panel->onChangeScore(c.won);
        EXPECT_EQ(coins(), c.expected);
        EXPECT_EQ(storedCoins(), c.expected);
    }
}

TEST_F(CoinBalanceTest, AStoredBalanceOutOfRangeIsReadWithinIt) {
    const std::pair<int, int> cases[] = {
        {0, 0},         {1, 1},          {999'999'999, 999'999'999}, {1'000'000'000, 999'999'999},
        {INT_MAX, 999'999'999}, {-1, 0}, {-5, 0},  {INT_MIN, 0},
    };
    for (const auto& [stored, read] : cases) {
        // Writes the raw number under the key that onReadLocal reads, going around the balance
        // setter, so the limiting has to happen during the read.
        store_->setInteger("coin", stored);
        LumoLocalManager::getInstance()->onReadLocal();
        EXPECT_EQ(coins(), read) << "stored " << stored;
    }
}

TEST(CoinSums, AddingIsClampedAtBothEnds) {
    EXPECT_EQ(coins::add(0, 0), 0);
    EXPECT_EQ(coins::add(999'999'999, 1), coins::kMax);
    // Wrapped to 32 bits this sum would be -2, which clamps to 0. Expecting kMax therefore rules
    // out a wrapped sum.
    EXPECT_EQ(coins::add(INT_MAX, INT_MAX), coins::kMax);
    EXPECT_EQ(coins::add(5, -10), 0);
    EXPECT_EQ(coins::add(INT_MIN, INT_MIN), 0);
    EXPECT_EQ(coins::add(100, -100), 0);
    EXPECT_EQ(coins::clamp(-1), 0);
    EXPECT_EQ(coins::clamp(1'000'000'000), coins::kMax);
}

}  // namespace
