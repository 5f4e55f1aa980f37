/*
 * Checks a bottle-throwing mini-game by feeding it touches and simulated time, then reading its
 * physics body, shared game data, recorded sounds and coins. The fixture starts a game and lets
 * the first scroll finish; a test then throws with flick(), waits with playOut() and looks at the
 * score or the end panel. Game state lives in the RongPingZiData singleton, while game_ names the
 * view begin() started last. Physics runs in metres and the scene in pixels, 68 pixels to a metre,
 * and the tests convert by hand.
 */
#include "minigames/RongPingZiView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/LumoEffectLayer.h"
#include "engine/render/Label.h"
#include "engine/scene/Sprite.h"
#include "minigames/MiniGameTest.h"

namespace {

using namespace lumo;
using engine::RecordingAudio;
using engine::Vec2;

class RongPingZiTest : public testing_support::MiniGameTest {
protected:
    RongPingZiView* game_ = nullptr;
    RongPingZiData* data_ = nullptr;

    void SetUp() override {
        MiniGameTest::SetUp();
        begin();
    }
    void begin() {
        // Both pointers are set again here, so a test that leaves the game and calls begin() works
        // on the new view. An ASSERT in this helper ends the helper alone, not the test that
        // called it.
        game_ = start(RongPingZiView::create());
        ASSERT_NE(game_, nullptr);
        data_ = RongPingZiData::getInstance();
        advance(0.5);  // the first scroll
        ASSERT_FALSE(data_->getIsPause());
    }
    // Down, held for `hold` seconds, up `dx` pixels further right.
    void flick(float dx, double hold = 0.1) {
        const Vec2 p(384, 300);
        input().touchBegan(p);
        advance(hold);
        input().touchEnded(p + Vec2(dx, 0));
    }
    // A quick flick aimed at the newest board.
    void flickAtNewestBoard() {
        // A flick of dx pixels gives dx / 68 m/s sideways, which is dx pixels a second on screen.
        // Dividing the gap by 1.65 crosses it in 1.65 s, and the 12 taken off puts the bottle
        // about 20 pixels left of the board's centre: a gap of 330 gives 188, and 188 * 1.65 is
        // 310.
        const float gap = data_->getNewestQiao()->getPositionX() - game_->getPingZi()->getPositionX();
        flick(gap / 1.65f - 12);
    }
    // Steps until the game scores, ends or `seconds` pass.
    void playOut(double seconds) {
        // The score at entry is the reference, so a landing stops the loop on the step that counts
        // it, before the scroll is over. Running out of time is silent; callers check the score or
        // the end flag afterwards.
        const int score = data_->getScore();
        for (int i = 0; i < seconds * 60 && !data_->getIsEnd() && data_->getScore() == score; ++i)
            step();
    }
    int panels() const {
        int n = 0;
        for (engine::Node* c : game_->getChildren())
            n += dynamic_cast<RongPingZiGameOverView*>(c) != nullptr;
        return n;
    }
};

TEST_F(RongPingZiTest, GravityAndThrowSpeedFollowTheWindowHeight) {
    struct Case {
        float width, height;
        double hold;
        float gravity;  // m/s^2
        float reach;    // the window heights a throw aims at
    };
    // Gravity scales with the height: 30 * 960 / 1024 = 28.125. The holds lie on both sides of the
    // limit between a quick and a slow press: 0.1 and 0.2 s against 0.5 and 0.75 s.
    for (Case c : {Case{768, 1024, 0.1, 30.0f, 2}, Case{768, 1024, 0.5, 30.0f, 1},
                   Case{540, 960, 0.2, 28.125f, 2}, Case{540, 960, 0.75, 28.125f, 1}}) {
        game_->leaveGame();
        director()->setFrameSize(engine::Size(c.width, c.height));
        begin();
        EXPECT_FLOAT_EQ(game_->getWorld()->GetGravity().y, -c.gravity) << c.height;
        EXPECT_FLOAT_EQ(game_->getWorld()->GetGravity().x, 0);
        const float half = game_->getPingZi()->getContentSize().height / 2 *
                           game_->getPingZi()->getScaleY();
        flick(34, c.hold);
        const b2Vec2 v = game_->getPingZiBody()->GetLinearVelocity();
        // At a height of 1024 a quick flick gives a little under 2048 / 68 = 30.1 m/s, a slow one
        // a little under 15.1.
        EXPECT_NEAR(v.y, (c.reach * c.height - half) / 68, 1e-3) << c.height << " held " << c.hold;
        EXPECT_NEAR(v.x, 0.5f, 1e-4);
        EXPECT_FLOAT_EQ(game_->getPingZiBody()->GetAngularVelocity(), b2_pi);
        EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/rongpingzi/rong.mp3"),
                  1u);
        audio_->clearCalls();
    }
}

TEST_F(RongPingZiTest, AHandShowsTheFirstThrowUntilTheFirstTouchOrTheGameGoes) {
    lumo::LumoEffectLayer* effects = lumo::LumoEffectLayer::getInstance();
    ASSERT_NE(effects, nullptr);
    engine::Sprite* hand = effects->getMoveHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(game_->getIsThrowHint());
    // It starts on the bottle and slides upwards.
    const Vec2 bottle = game_->getPingZi()->getPosition();
    EXPECT_NEAR(hand->getPositionX(), bottle.x, 1);
    const float y0 = hand->getPositionY();
    advance(0.5);
    EXPECT_GT(effects->getMoveHand()->getPositionY(), y0);

    flick(0);
    EXPECT_EQ(effects->getMoveHand(), nullptr);
    EXPECT_FALSE(game_->getIsThrowHint());

    // A new game shows it again; leaving the game takes it away.
    game_->leaveGame();
    begin();
    EXPECT_NE(effects->getMoveHand(), nullptr);
    game_->leaveGame();
    EXPECT_EQ(effects->getMoveHand(), nullptr);
}

TEST_F(RongPingZiTest, ASecondFlickInTheAirIsIgnored) {
    flick(0);
    advance(0.2);
    input().touchBegan(Vec2(300, 300));
    advance(0.1);
    // Read right before the release with no step in between, so gravity cannot change the speed. A
    // release 200 pixels to the right would otherwise set about 2.9 m/s sideways.
    const b2Vec2 before = game_->getPingZiBody()->GetLinearVelocity();
    input().touchEnded(Vec2(500, 300));
    const b2Vec2 after = game_->getPingZiBody()->GetLinearVelocity();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/rongpingzi/rong.mp3"), 1u);
}

TEST_F(RongPingZiTest, ALandingOverTheNewBoardScoresAndScrollsHalfAScreen) {
    QiaoView* target = data_->getNewestQiao();
    flickAtNewestBoard();
    playOut(4);
    ASSERT_EQ(data_->getScore(), 1);
    EXPECT_FALSE(data_->getIsEnd());
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/rongpingzi/success.mp3"), 1u);
    EXPECT_GE(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/rongpingzi/luodi.mp3"), 1u);
    EXPECT_TRUE(data_->getIsPause()) << "scrolling";
    EXPECT_FALSE(data_->getIsStart());
    const float y = target->getPositionY();
    advance(0.45);
    EXPECT_FALSE(data_->getIsPause());
    EXPECT_NEAR(target->getPositionY(), y - 512, 1);
    EXPECT_NE(data_->getNewestQiao(), target) << "a new board waits above";
    EXPECT_EQ(data_->getNewestQiao()->getBody(), nullptr) << "not solid before the bottle comes down";
}

TEST_F(RongPingZiTest, ABottleComingDownBesideTheBoardScoresNothing) {
    QiaoView* target = data_->getNewestQiao();
    // Touching the new board with the centre beyond its edge is no landing.
    game_->getPingZi()->setPositionX(target->getPositionX() + target->getContentSize().width);
    // The hit is reported by hand with a throw marked as under way, so the missing score comes
    // from the bottle's position and not from the start flag. The wait leaves time for a late
    // score to show.
    data_->setIsStart(true);
    game_->onDecodeHit(target);
    advance(1.5);
    EXPECT_EQ(data_->getScore(), 0);
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/rongpingzi/success.mp3"), 0u);
}

TEST_F(RongPingZiTest, ASlowPressFallsBackOnTheOlderBoardAndEndsTheGame) {
    flick(0, 0.6);  // one screen high does not reach the next board
    playOut(5);
    EXPECT_TRUE(data_->getIsEnd());
    EXPECT_EQ(data_->getScore(), 0);
    EXPECT_EQ(panels(), 1);
    EXPECT_EQ(coins(), 0);
}

TEST_F(RongPingZiTest, ThreeLandingsPayThirtyCoins) {
    for (int landing = 1; landing <= 3; ++landing) {
        flickAtNewestBoard();
        playOut(4);
        ASSERT_EQ(data_->getScore(), landing);
        advance(0.45);
    }
    flick(0, 0.6);
    playOut(5);
    ASSERT_TRUE(data_->getIsEnd());
    EXPECT_EQ(panels(), 1);
    EXPECT_EQ(coins(), 30);
    EXPECT_EQ(storedCoins(), 30);
    auto* panel = overlay<RongPingZiGameOverView>(game_);
    auto* shown = dynamic_cast<engine::Label*>(find(panel, "coin"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), "30");
}

// Built with the address sanitizer this shows that nothing is freed while the world steps: a
// landing, a board removed below the screen, then an older board touched while the bottle
// leaves the window in one update.
TEST_F(RongPingZiTest, AnOlderBoardAndTheWindowEdgeInOneUpdatePayOnce) {
    // Kept for a pointer comparison further down and not dereferenced, as the board is gone from
    // the list by then.
    QiaoView* first = data_->getQiaoList().front();
    flickAtNewestBoard();
    playOut(4);
    ASSERT_EQ(data_->getScore(), 1);
    advance(0.45);
    EXPECT_EQ(std::count(data_->getQiaoList().begin(), data_->getQiaoList().end(), first), 0)
        << "the first board went below the screen";
    // The bottle, now over the left edge, drops onto the board it stood on.
    QiaoView* older = data_->getQiaoList()[data_->getQiaoList().size() - 2];
    ASSERT_NE(older->getBody(), nullptr);
    const float top = older->getPositionY() + older->getContentSize().height / 2 * older->getScaleY();
    older->getBody()->SetTransform(b2Vec2(0, older->getPositionY() / 68), 0);
    b2Body* bottle = game_->getPingZiBody();
    const float half = game_->getPingZi()->getContentSize().height / 2 * game_->getPingZi()->getScaleY();
    bottle->SetTransform(b2Vec2(-2.0f / 68, (top + half + 1) / 68), 0);
    // 3 m/s down is 204 pixels a second or 3.4 a step, so the gap of 1 pixel closes in the first
    // step, while the bottle's centre is already 2 pixels outside the window.
    bottle->SetLinearVelocity(b2Vec2(0, -3));
    bottle->SetAngularVelocity(0);
    data_->setIsStart(true);
    advance(0.1);
    EXPECT_TRUE(data_->getIsEnd());
    EXPECT_EQ(panels(), 1);
    // The one landing pays 10; a payment for the board and another for the window edge would show
    // 20.
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(storedCoins(), 10);
}

TEST_F(RongPingZiTest, PauseStopsTheWorldAndAgainStartsAFreshGame) {
    flick(0);
    advance(0.2);
    game_->onPause();
    const Vec2 at = game_->getPingZi()->getPosition();
    advance(1);
    EXPECT_EQ(game_->getPingZi()->getPosition(), at);
    tapNode(find(overlay<RongPingZiPauseView>(game_), "goon"));
    advance(0.1);
    EXPECT_NE(game_->getPingZi()->getPosition(), at);
    game_->onGameOver();
    ASSERT_EQ(panels(), 1);
    tapNode(find(overlay<RongPingZiGameOverView>(game_), "again"));
    auto* fresh = dynamic_cast<RongPingZiView*>(LumoUiLayer::getInstance()->getChildren().at(0));
    ASSERT_NE(fresh, nullptr);
    // game_ still names the old view, but data_ is the singleton, so the checks below read the new
    // game's state.
    EXPECT_NE(fresh, game_);
    EXPECT_FALSE(data_->getIsEnd());
    EXPECT_EQ(data_->getScore(), 0);
    EXPECT_EQ(data_->getQiaoList().size(), 2u);
    EXPECT_GE(data_->getUiStyle(), 1);
    EXPECT_LE(data_->getUiStyle(), 4);
}

}  // namespace
