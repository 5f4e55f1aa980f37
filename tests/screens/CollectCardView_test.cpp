/*
 * Drives the pop-up shown for a found card through its life: a pulse, a flight into the album
 * button with a looping sound, then its removal. The tests move the game clock with advance() and
 * read the outcome from the UI layer's children, the recorded audio calls and the sound manager's
 * loop list. Loops are checked in two places, since the list of running loops and the sounds
 * really playing are separate records that must agree.
 */
#include "screens/CollectCardView.h"

#include <gtest/gtest.h>

#include "app/LumoButtonLayer.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "screens/KeepsakeTest.h"
#include "state/CollectionManager.h"

namespace {

using namespace lumo;
using Op = engine::RecordingAudio::Op;

constexpr const char* kLoop = "lizilingling.mp3";

class CardPopupTest : public testing_support::KeepsakeTest {
protected:
    // A card attempt that finds card 1 (the first draw a multiple of 5).
    CollectCardView* findFirstCard() {
        // Tries seeds until one gives a first draw divisible by 5, then seeds again with the same
        // value. Without the second srand48 the trial draw would be used up and onOpenCollect()
        // would get the next number instead.
        for (long seed = 1; seed < 100; ++seed) {
            srand48(seed);
            if (lrand48() % 5 == 0) {
                srand48(seed);
                break;
            }
        }
        CollectionManager::getInstance()->onOpenCollect();
        return popup();
    }
    // Looks the pop-up up afresh on each call and gives null once it has left the layer, so tests
    // can ask whether it has gone without using an old pointer.
    static CollectCardView* popup() {
        for (engine::Node* c : LumoUiLayer::getInstance()->getChildren()) {
            if (auto* v = dynamic_cast<CollectCardView*>(c))
                return v;
        }
        return nullptr;
    }
    // Counts entries rather than testing for one, so a loop listed twice shows up as 2.
    size_t loopsListed() const {
        size_t n = 0;
        for (const auto& [name, id] : LumoSoundManager::getInstance()->loopEffects())
            n += name == kLoop ? 1 : 0;
        return n;
    }
};

TEST_F(CardPopupTest, AFoundCardPulsesThenFliesAndThePopupGoesAfterFiveSeconds) {
    CollectCardView* view = findFirstCard();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(CollectionManager::getInstance()->getCollect(1).open);
    EXPECT_EQ(view->getLocalZOrder(), 100);
    EXPECT_EQ(audio_->count(Op::PlayEffect, "hecai.mp3"), 1u);
    engine::Node* ui = view->getUINode();
    engine::Node* core = ui->getChildByName("core");
    ASSERT_EQ(core->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(core->getChildren()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTextureName(), "collect/card_1.png");
    engine::Node* trail = ui->getChildByName("particle");
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getPosition(), core->getPosition());
    // Taken before the clock moves, so the pulse is checked as a factor of the layout's own scale.
    const float s = core->getScale();
    advance(0.5);
    EXPECT_NEAR(core->getScale(), 1.1f * s, 1e-4);

    const engine::Vec2 start = ui->convertToWorldSpace(core->getPosition());
    advance(3.5);  // the flight
    EXPECT_FALSE(ui->getChildByName("guang")->isVisible());
    EXPECT_EQ(loopsListed(), 1u);
    EXPECT_EQ(audio_->playingCount(kLoop), 1u);
    // 0.5 + 3.5 + 0.95 = 4.95 s since the pop-up came: the flight began at 4 s and has 0.05 s
    // left.
    advance(0.95);
    EXPECT_LT(core->getScale(), 0.2f) << "shrinks to a tenth on its way";
    EXPECT_LT(trail->getScale(), 0.2f);
    // ... on its way into the album button of the bar: 0.95 of a 1 s flight done.
    engine::Node* button = LumoButtonLayer::getInstance()->getCollectButton();
    // The button and the card hang under different parents, so both ends of the path are turned
    // into world space before they are compared.
    const engine::Vec2 goal = button->getParent()->convertToWorldSpace(button->getPosition());
    const engine::Vec2 expected = start + (goal - start) * 0.95f;
    for (engine::Node* flier : {core, trail}) {
        const engine::Vec2 at = ui->convertToWorldSpace(flier->getPosition());
        EXPECT_NEAR(at.x, expected.x, 2) << flier->getName();
        EXPECT_NEAR(at.y, expected.y, 2) << flier->getName();
    }
    advance(0.05);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(loopsListed(), 0u);
    EXPECT_EQ(audio_->playingCount(kLoop), 0u);
}

TEST_F(CardPopupTest, APopupThatLeavesDuringItsFlightStopsItsLoop) {
    ASSERT_NE(findFirstCard(), nullptr);
    // A screen change asked just before the flight: its stop-all comes first, the UI layer
    // is emptied 0.3 s later, while the loop plays.
    advance(3.9);
    LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, true);
    // 3.9 + 0.2 = 4.1 s: the flight and its loop began at 4 s, after the stop-all. The next 0.2 s
    // passes 4.2 s, when the layer is emptied.
    advance(0.2);
    EXPECT_EQ(audio_->playingCount(kLoop), 1u);
    advance(0.2);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(audio_->playingCount(kLoop), 0u) << "no loop plays on the next screen";
    EXPECT_EQ(loopsListed(), 0u) << "no stale loop entry";
}

TEST_F(CardPopupTest, WithSoundOffNoLoopStartsAndAnotherPopupsLoopIsKept) {
    LumoSoundManager::getInstance()->onStopSound();
    CollectCardView* quiet = CollectCardView::create(2);
    LumoUiLayer::getInstance()->addChild(quiet);
    advance(4.1);
    EXPECT_EQ(loopsListed(), 0u);
    // Someone else's flight loop, started after sound came back, outlives this pop-up.
    LumoSoundManager::getInstance()->onPlaySound();
    LumoSoundManager::getInstance()->onPlayLoopEffect(kLoop);
    // The quiet pop-up started no loop, so its leaving must not stop one by name: the entry listed
    // here belongs to someone else.
    quiet->removeFromParent();
    EXPECT_EQ(loopsListed(), 1u);
    LumoSoundManager::getInstance()->onStopAllLoopEffect();
}

}  // namespace
