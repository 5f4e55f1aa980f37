/*
 * Tests the effect layer, which holds the pointing hands, screen stars and particles above the
 * game, and the effect manager that plays sparkles and bounces. The fixture launches the game,
 * leaves the logo and then works on the layer's children directly: each test adds an effect, moves
 * the clock and looks at what is there, where it is and when it goes. Times and bounds are chosen
 * a little off the moments of change, so a single frame does not decide a result.
 */
#include "app/LumoEffectLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/LumoBaseView.h"
#include "app/LumoEffectManager.h"
#include "app/LumoScreenManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "support/AssetMisses.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;
using testing_support::GameTest;

class EffectLayerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
        // Off the logo (whose timer would change the screen) onto a screen with no view.
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, false);
        effects_ = LumoEffectLayer::getInstance();
    }
    // Looks only at direct children, by the picture they show at the moment. An animated hand
    // changes its picture, so its two names have to be added up.
    size_t count(const std::string& picture) {
        size_t n = 0;
        for (engine::Node* c : effects_->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(c);
            if (s && s->getTextureName() == picture)
                ++n;
        }
        return n;
    }
    // The anchor is in the middle, so the given position is the centre of the box; a test that
    // needs a corner anchor sets it afterwards.
    engine::Node* target(engine::Vec2 at, engine::Size size) {
        engine::Node* n = engine::Node::create();
        n->setContentSize(size);
        n->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        n->setPosition(at);
        director()->getRunningScene()->addChild(n);
        return n;
    }
    LumoEffectLayer* effects_ = nullptr;
};

TEST_F(EffectLayerTest, ClickHandsReplaceEachOtherAndSitOnTheTarget) {
    engine::Node* first = target(engine::Vec2(100, 100), engine::Size(40, 40));
    engine::Node* second = target(engine::Vec2(300, 500), engine::Size(80, 60));
    second->setAnchorPoint(engine::Vec2(0, 0));
    effects_->addClickHead(first, HEADPOSITION::Centre);
    effects_->addClickHead(second, HEADPOSITION::Centre);
    // The sum is 1 whichever of its two pictures the hand shows, and a hand left from the first
    // call would make it 2.
    EXPECT_EQ(count("head3.png") + count("head4.png"), 1u);
    engine::Sprite* hand = effects_->getClickHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getLocalZOrder(), LumoEffectLayer::kHandZ);
    // Centre of the box: the anchor moved by half the size (scale 1 here).
    EXPECT_EQ(hand->getPosition(), engine::Vec2(340, 530));
    effects_->addClickHead(second, HEADPOSITION::Right);
    // From the corner at (300, 500) the full width of 80 is added, giving 380; the height is left
    // alone.
    EXPECT_EQ(effects_->getClickHand()->getPosition(), engine::Vec2(380, 500));
    effects_->addClickHead(second, 2);
    // A position that is neither Centre nor Right leaves the hand at the node's own place.
    EXPECT_EQ(effects_->getClickHand()->getPosition(), engine::Vec2(300, 500));

    // The hand taps: two pictures, 0.3 s each.
    hand = effects_->getClickHand();
    // After 0.35 s the first change, due at 0.3, has happened; after 0.65 s the second, due at
    // 0.6, has too.
    advance(0.35);
    EXPECT_EQ(hand->getTextureName(), "head4.png");
    advance(0.3);
    EXPECT_EQ(hand->getTextureName(), "head3.png");

    effects_->removeClickHead();
    EXPECT_EQ(effects_->getClickHand(), nullptr);
    effects_->removeClickHead();  // nothing shown: nothing happens
    effects_->removeMoveHead();
    effects_->removeInstructHead();
    EXPECT_EQ(effects_->getChildrenCount(), 0u);
}

TEST_F(EffectLayerTest, MoveHandSlidesAgainAndAgainAndIsReplaced) {
    effects_->addMoveHead(engine::Vec2(10, 10), engine::Vec2(110, 10));
    effects_->addMoveHead(engine::Vec2(0, 0), engine::Vec2(0, 300));
    EXPECT_EQ(count("head2.png"), 1u);
    engine::Sprite* hand = effects_->getMoveHand();
    EXPECT_EQ(hand->getRotation(), 180);
    advance(0.5);
    // One slide takes about a second, so half the time is half of the 300 units.
    EXPECT_NEAR(hand->getPositionY(), 150, 3);
    advance(0.52);  // past the end and the jump back
    // At 1.02 s the second slide is about 0.02 s old, which is some 6 units from the start.
    EXPECT_LT(hand->getPositionY(), 20);

    // From a node: a third of the window to the right.
    engine::Node* n = target(engine::Vec2(100, 200), engine::Size(10, 10));
    effects_->addMoveHead(n);
    advance(1.0);
    // A third of 768 is 256, so the hand nears 356 at the end of its slide.
    EXPECT_NEAR(effects_->getMoveHand()->getPositionX(), 100 + 768 / 3.0f, 1);
}

TEST_F(EffectLayerTest, StarsComeOnlyWhileTheFlagIsOn) {
    advance(0.5);
    EXPECT_EQ(count("xingxing.png"), 0u);
    effects_->setIsScreenStar(true);
    step(7);  // within 0.1 s
    EXPECT_GE(count("xingxing.png"), 5u);
    advance(1.0);
    const size_t shining = count("xingxing.png");
    // About 1.1 s of stars at five per tenth of a second makes some 55, so the bounds leave room
    // for one wave either way.
    EXPECT_GE(shining, 50u);
    EXPECT_LE(shining, 60u);
    effects_->setIsScreenStar(false);
    advance(0.5);
    EXPECT_GT(count("xingxing.png"), 0u);  // the stars already shown finish
    advance(0.7);
    // By 1.2 s after the flag went off even the last star has ended.
    EXPECT_EQ(count("xingxing.png"), 0u);
}

TEST_F(EffectLayerTest, StarsAreScaledByTheirDrawAndStayInTheWindow) {
    // A fixed seed makes the draws repeatable, so they can be replayed below and compared.
    srand48(11);
    effects_->addScreenStar();
    advance(0.35);  // the growth is over
    int zero = 0;
    for (engine::Node* c : effects_->getChildren()) {
        EXPECT_GE(c->getPositionX(), 0);
        EXPECT_LT(c->getPositionX(), 768);
        EXPECT_LT(c->getPositionY(), 1024);
        // Taking out the window scale leaves the drawn size: a draw of 7 gives 0.7 times the scale
        // and comes out as 7 here.
        const float tenths = c->getScale() / LumoScreenManager::getScreenBigScale() * 10;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-3);
        if (c->getScale() == 0)
            ++zero;
    }
    // Replay the draws: every third draw is the size.
    srand48(11);
    int expectZero = 0;
    // Five stars with three draws each. One more or one fewer lrand48() per star in the layer
    // would shift the replay.
    for (int i = 0; i < 5; ++i) {
        lrand48();
        lrand48();
        if (lrand48() % 10 == 0)
            ++expectZero;
    }
    EXPECT_EQ(zero, expectZero);
}

TEST_F(EffectLayerTest, SwallowsTouchesWhileADraggedCopyIsOnIt) {
    struct Counter : public LumoBaseView {
        static Counter* create() { return engine::finishCreate(new (std::nothrow) Counter()); }
        bool onTouchBegan(engine::Touch*, engine::Event*) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    Counter* button = Counter::create();
    // The index relies on the order in which the layers stand in the scene.
    director()->getRunningScene()->getChildren()[2]->addChild(button);  // on the button bar
    auto& d = director()->getEventDispatcher();
    d.touchBegan(engine::Vec2(50, 50));
    d.touchEnded(engine::Vec2(50, 50));
    // The control: without a dragged copy the touch passes through the effect layer.
    EXPECT_EQ(button->began, 1);

    engine::Node* copy = engine::Node::create();
    // The copy is an empty node, so nothing but its name and its place on the layer can mark it.
    copy->setName(LumoEffectLayer::kDropViewName);
    effects_->addChild(copy, LumoEffectLayer::kDropViewZ);
    d.touchBegan(engine::Vec2(50, 50));
    d.touchEnded(engine::Vec2(50, 50));
    EXPECT_EQ(button->began, 1);

    copy->removeFromParent();
    d.touchBegan(engine::Vec2(50, 50));
    EXPECT_EQ(button->began, 2);
}

TEST_F(EffectLayerTest, ParticlesGoWhereTheNodeIsScaledToTheWindow) {
    director()->setFrameSize(engine::Size(540, 960));
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 50);
    director()->getRunningScene()->addChild(parent);
    engine::Node* n = engine::Node::create();
    n->setPosition(20, 30);
    parent->addChild(n);
    effects_->addParticle("xiaoxing.plist", n);
    ASSERT_EQ(effects_->getChildrenCount(), 1u);
    auto* p = dynamic_cast<engine::ParticleSystem*>(effects_->getChildren()[0]);
    ASSERT_NE(p, nullptr);
    // The parent's (100, 50) plus the node's own (20, 30).
    EXPECT_EQ(p->getPosition(), engine::Vec2(120, 80));
    // 540 / 768, the width against that of a 768 by 1024 window.
    EXPECT_FLOAT_EQ(p->getScale(), 0.703125f);
    testing_support::ExpectAssetMisses misses;
    effects_->addParticle("no-such-file.plist", engine::Vec2(1, 1));  // reported, nothing added
    EXPECT_EQ(effects_->getChildrenCount(), 1u);
    EXPECT_TRUE(misses.saw("no-such-file.plist"));
}

TEST_F(EffectLayerTest, DressUpSparkleIsOneOfThreeWithAChime) {
    engine::Node* n = target(engine::Vec2(200, 200), engine::Size(10, 10));
    LumoEffectManager::getInstance()->addDressUpPar(n);
    ASSERT_EQ(effects_->getChildrenCount(), 1u);
    auto* p = dynamic_cast<engine::ParticleSystem*>(effects_->getChildren()[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getPosition(), engine::Vec2(200, 200));
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayEffect, "lingling.mp3"), 1u);
}

TEST_F(EffectLayerTest, PressBounceCallsBackOnceItIsOver) {
    engine::Node* n = target(engine::Vec2(200, 200), engine::Size(10, 10));
    n->setScale(0.5f);
    int called = 0;
    LumoEffectManager::getInstance()->playBigToSmall(n, [&] { ++called; });
    advance(0.2);
    // A fifth larger: 0.5 * 1.2.
    EXPECT_NEAR(n->getScale(), 0.6f, 0.01f);
    advance(0.15);
    // At 0.35 s the bounce is still running; the call comes before 0.45 s, and just once.
    EXPECT_EQ(called, 0);
    advance(0.1);
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(n->getScale(), 0.5f, 1e-4f);

    LumoEffectManager::getInstance()->playFineToWide(n);
    advance(0.2);
    // Only the width gives way, to 0.5 * 0.8, while the height stays as it was.
    EXPECT_NEAR(n->getScaleX(), 0.4f, 0.01f);
    EXPECT_NEAR(n->getScaleY(), 0.5f, 1e-4f);
    advance(0.25);
    EXPECT_NEAR(n->getScaleX(), 0.5f, 1e-4f);
}

}  // namespace
