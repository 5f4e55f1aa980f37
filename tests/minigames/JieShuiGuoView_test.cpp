/*
 * Plays the fruit-catching game by calling its spawn, catch, pause and end handlers directly and
 * by stepping simulated time, so a result does not hang on where a random item happens to fall.
 * The fixture starts a game and clears the items it opened with; a test then pins items at points
 * measured from the basket's origin and calls onDecodeHit for one catch check. Outcomes are read
 * from the score, the item list, the recorded sounds and the coin balance, both live and stored.
 */
#include "minigames/JieShuiGuoView.h"

#include <gtest/gtest.h>

#include "app/LumoScreenManager.h"
#include "engine/render/Label.h"
#include "engine/scene/Sprite.h"
#include "minigames/MiniGameTest.h"

namespace {

using namespace lumo;
using engine::RecordingAudio;
using engine::Vec2;

class JieShuiGuoTest : public testing_support::MiniGameTest {
protected:
    JieShuiGuoView* game_ = nullptr;

    void SetUp() override {
        MiniGameTest::SetUp();
        game_ = start(JieShuiGuoView::create());
        // A null game stops the fixture here, before the loop below uses it. That loop walks a
        // copy of the list, so an item leaving the game's own list cannot upset the iteration.
        ASSERT_NE(game_, nullptr);
        // Let the first items fall away, so each test places its own.
        for (ShuiGuoView* item : std::vector<ShuiGuoView*>(game_->getItems()))
            item->onDied();
    }
    // The basket's origin (its centre) in window pixels.
    Vec2 basketAt() const {
        // The basket's position is in its parent's space, so the parent does the conversion. The
        // result stays right when a test moves the whole basket group.
        engine::Node* b = game_->getBasket();
        return b->getParent()->convertToWorldSpace(b->getPosition());
    }
    // The content size is unscaled; multiplying by the scale on screen gives window pixels, the
    // unit that basketAt() and itemAt() use.
    float basketHalfWidth() const {
        return game_->getBasket()->getContentSize().width / 2 *
               LumoScreenManager::getScreenNodeScaleX(game_->getBasket());
    }
    // A new item of the kind asked for, held still at a window point.
    ShuiGuoView* itemAt(Vec2 p, bool bomb = false) {
        // Spawning through the game puts the item on its list, newest at the back. The actions are
        // stopped before the item is placed, or the fall would carry it off at the next step. A
        // held item no longer leaves by itself: it has to be caught or told onDied.
        game_->onAddShuiGuo();
        ShuiGuoView* item = game_->getItems().back();
        item->setIsZhaDan(bomb);
        item->stopAllActions();
        item->setPosition(p);
        return item;
    }
    size_t pile() const { return game_->getBasket()->getChildrenCount(); }
};

TEST_F(JieShuiGuoTest, FruitFallsFromAboveTheTopInThreeToSixSeconds) {
    const float h = director()->getFrameSize().height;
    // Position and duration are random, so twenty spawns sample the ranges; the fixture's fixed
    // seed makes the run repeatable.
    for (int i = 0; i < 20; ++i) {
        game_->onAddShuiGuo();
        ShuiGuoView* item = game_->getItems().back();
        EXPECT_GT(item->getPosition().y, h) << "starts just above the top";
        EXPECT_GE(item->getFallSeconds(), 3);
        EXPECT_LE(item->getFallSeconds(), 6);
        EXPECT_GT(item->getPosition().x, 0);
        EXPECT_LT(item->getPosition().x, director()->getFrameSize().width);
    }
    // Nothing is caught up there; after six seconds every one has gone without a cost.
    game_->getBasketGroup()->setPositionX(-2000);
    advance(6.1);
    EXPECT_EQ(game_->getScore(), 0);
    EXPECT_FALSE(game_->getIsOver());
}

TEST_F(JieShuiGuoTest, OneCatchEveryTenthOfASecond) {
    itemAt(basketAt() + Vec2(0, 10));
    itemAt(basketAt() + Vec2(0, 12));
    // Both items are within reach, yet one call takes one of them. The other stays on the list
    // until the next call.
    game_->onDecodeHit();
    EXPECT_EQ(game_->getScore(), 1);
    EXPECT_EQ(game_->getItems().size(), 1u);
    game_->onDecodeHit();
    EXPECT_EQ(game_->getScore(), 2);
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/jieshuiguo/jieshuiguo.mp3"),
              2u);
}

TEST_F(JieShuiGuoTest, CatchNeedsTheItemAboveTheOriginLineAndWithinTheWidth) {
    struct Case {
        const char* what;
        float dx, dy;  // from the basket's origin, in units of its half width / pixels
        bool caught;
    };
    const float half = basketHalfWidth();
    // The x offset is scaled by the half width, so 0.98 is just inside the rim and 1.15 just
    // outside it at any screen scale.
    for (Case c : {Case{"centred just above", 0, 1, true},
                   Case{"at the left rim", -0.98f, 5, true},
                   Case{"beside the basket, square touching its box", 1.15f, 5, false},
                   Case{"inside the width but below the origin line", 0, -5, false}}) {
        ShuiGuoView* item = itemAt(basketAt() + Vec2(c.dx * half, c.dy));
        // The score runs on through the cases, so each case is judged by the difference. An item
        // that was missed is removed afterwards, or the next case would start with it still on the
        // list.
        const int before = game_->getScore();
        game_->onDecodeHit();
        EXPECT_EQ(game_->getScore() - before, c.caught ? 1 : 0) << c.what;
        if (!c.caught)
            item->onDied();
    }
}

TEST_F(JieShuiGuoTest, TheBasketFollowsTheFingerAcrossEvenOffTheScreen) {
    const Vec2 start = basketAt();
    input().touchBegan(start);
    // The finger moves in y as well, which shows that the basket takes over x alone.
    input().touchMoved(Vec2(-150, 900));
    EXPECT_LT(basketAt().x, 0);
    EXPECT_FLOAT_EQ(basketAt().y, start.y) << "only across";
    input().touchEnded(Vec2(-150, 900));
    itemAt(basketAt() + Vec2(0, 5));
    game_->onDecodeHit();
    EXPECT_EQ(game_->getScore(), 1) << "caught wherever the basket is";
    // A touch beside the basket does not take it.
    const Vec2 now = basketAt();
    input().touchBegan(Vec2(600, 600));
    input().touchMoved(Vec2(300, 600));
    input().touchEnded(Vec2(300, 600));
    EXPECT_EQ(basketAt(), now);
}

TEST_F(JieShuiGuoTest, TheFirstFruitStaysInTheBasketAndThePileGrowsSlowerThanTheScore) {
    itemAt(basketAt() + Vec2(0, 5));
    game_->onDecodeHit();
    advance(0.3);
    EXPECT_EQ(pile(), 1u);
    for (int i = 0; i < 12; ++i) {
        itemAt(basketAt() + Vec2(0, 5));
        game_->onDecodeHit();
        advance(0.3);
    }
    // One catch before the loop and twelve in it make 13 points. The pile is only bounded, from 2
    // to 12 nodes, so its exact growth is left open.
    EXPECT_EQ(game_->getScore(), 13);
    EXPECT_GE(pile(), 2u);
    EXPECT_LT(pile(), 13u);
}

TEST_F(JieShuiGuoTest, ACaughtBombEndsTheGameAndTheClockInTheSameMomentPaysOnce) {
    for (int i = 0; i < 2; ++i) {
        itemAt(basketAt() + Vec2(0, 5));
        game_->onDecodeHit();
    }
    itemAt(basketAt() + Vec2(0, 5), true);
    game_->onDecodeHit();
    EXPECT_TRUE(game_->getIsOver());
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/jieshuiguo/zhadan.mp3"), 1u);
    game_->onGameOver();  // the clock running out in the same update
    advance(0.5);
    int panels = 0;
    // Every child is counted, because overlay() stops at the first match and would not notice a
    // second panel.
    for (engine::Node* c : game_->getChildren())
        panels += dynamic_cast<JieShuiGuoGameOverView*>(c) != nullptr;
    EXPECT_EQ(panels, 1);
    // Two fruits caught pay two coins; a second payout from the extra onGameOver call would show
    // as four.
    EXPECT_EQ(coins(), 2);
    EXPECT_EQ(storedCoins(), 2);
    // After the end the basket stays where it is.
    const Vec2 at = basketAt();
    input().touchBegan(at);
    input().touchMoved(at + Vec2(100, 0));
    input().touchEnded(at + Vec2(100, 0));
    EXPECT_EQ(basketAt(), at);
}

TEST_F(JieShuiGuoTest, TheClockEndsTheGameOneSecondAfterZero) {
    game_->getBasketGroup()->setPositionX(-2000);  // no bombs caught
    advance(60);
    auto* clock = dynamic_cast<engine::Label*>(find(game_->getUINode(), "shijian"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getString(), "00:00");
    // The label already reads zero, but the game runs for one more second before it ends.
    EXPECT_FALSE(game_->getIsOver());
    advance(1);
    EXPECT_TRUE(game_->getIsOver());
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/jieshuiguo/guoguan.mp3"), 1u);
    advance(0.1);
    EXPECT_NE(overlay<JieShuiGuoGameOverView>(game_), nullptr);
}

TEST_F(JieShuiGuoTest, PausedItemsStayPutAndThePanelSwallowsTouches) {
    ShuiGuoView* item = nullptr;
    game_->onAddShuiGuo();
    item = game_->getItems().back();
    const Vec2 before = item->getPosition();
    game_->onPause();
    advance(1);
    EXPECT_EQ(item->getPosition(), before);
    const Vec2 at = basketAt();
    input().touchBegan(at);
    input().touchMoved(at + Vec2(100, 0));
    input().touchEnded(at + Vec2(100, 0));
    EXPECT_EQ(basketAt(), at) << "the basket under the panel does not move";
    tapNode(find(overlay<JieShuiGuoPauseView>(game_), "goon"));
    advance(0.5);
    EXPECT_NE(item->getPosition(), before);
    // The fixture showed the button bar before the game began; it must still be hidden after the
    // resume.
    EXPECT_FALSE(barVisible());
}

}  // namespace
