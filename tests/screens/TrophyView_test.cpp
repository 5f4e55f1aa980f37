/*
 * Builds the trophy shelf on the main layer and checks what it shows, where won trophies stand and
 * which touches it claims. The open flags must be set before visit(), because the view reads them
 * as it is built; places go the other way, from the view into the records and the store. Fingers
 * move in window pixels and trophies in shelf units, so the tests convert through the UI node. A
 * stored place of (0, 0) means that a trophy has not been placed yet, which brings back both its
 * shelf place and the drag hint.
 */
#include "screens/TrophyView.h"

#include <gtest/gtest.h>

#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Settings.h"
#include "screens/KeepsakeTest.h"
#include "state/LumoLocalManager.h"
#include "state/TrophyManager.h"

namespace {

using namespace lumo;
using Op = engine::RecordingAudio::Op;

class TrophyShelfTest : public testing_support::KeepsakeTest {
protected:
    TrophyManager* trophies() { return TrophyManager::getInstance(); }
    // Sets the flags in the records directly, so no trophy becomes new and nothing is written. Ids
    // must be 1 to 7, since id - 1 is used as an unchecked index.
    void win(std::initializer_list<int> ids) {
        for (int id : ids)
            trophies()->records()[static_cast<size_t>(id - 1)].open = true;
    }
    // A visit of the trophy screen, built as the screen manager builds it.
    TrophyView* visit() {
        // The earlier view goes first, so a second visit in the same test leaves one shelf on the
        // layer.
        LumoMainLayer::getInstance()->removeAllChildren();
        view_ = TrophyView::create();
        EXPECT_NE(view_, nullptr);
        LumoMainLayer::getInstance()->addUINode(view_);
        return view_;
    }
    // Looks in the view of the latest visit. Call it after visit(), and again after another visit,
    // since nodes found earlier belong to the old view.
    engine::Node* trophy(int id) const { return child(view_->getUINode(), "jiangbei", id); }
    engine::Node* silhouette(int id) const { return child(view_->getUINode(), "jiangbeihui", id); }
    static int stored(const std::string& key) { return engine::Settings::get().getInteger(key); }
    TrophyView* view_ = nullptr;
};

TEST_F(TrophyShelfTest, WonTrophiesShowInColourAndTheOthersAsSilhouettes) {
    win({2, 5});
    visit();
    for (int id = 1; id <= 7; ++id) {
        const bool won = id == 2 || id == 5;
        ASSERT_NE(trophy(id), nullptr) << id;
        ASSERT_NE(silhouette(id), nullptr) << id;
        EXPECT_EQ(trophy(id)->isVisible(), won) << id;
        EXPECT_EQ(silhouette(id)->isVisible(), !won) << id;
    }
    EXPECT_TRUE(silhouette(7)->isVisible()) << "the show's trophy is never won";
    EXPECT_EQ(view_->getUIBgNode()->getParent(), view_) << "the sea-palace background";
}

TEST_F(TrophyShelfTest, EveryTrophyIsAtLeast80DesignUnitsSquare) {
    win({1, 2, 3, 4, 5, 6, 7});
    visit();
    for (int id = 1; id <= 7; ++id) {
        const engine::Rect box = trophy(id)->getBoundingBox();  // shelf space: design units
        EXPECT_GE(box.size.width, 80) << id;
        EXPECT_GE(box.size.height, 80) << id;
    }
}

TEST_F(TrophyShelfTest, AFirstVisitStoresTheShelfPlacesAndHintsADragOfTheFirstTrophy) {
    director()->setFrameSize(engine::Size(540, 960));
    win({1, 3});
    visit();
    for (int id : {1, 3}) {
        const engine::Vec2 p = trophy(id)->getPosition();
        const std::string key = "trophy" + std::to_string(id);
        // Places are stored as whole numbers, cut toward zero: 120.7 is kept as 120.
        EXPECT_EQ(stored(key + "_x"), static_cast<int>(p.x)) << id;
        EXPECT_EQ(stored(key + "_y"), static_cast<int>(p.y)) << id;
    }
    EXPECT_EQ(trophies()->getTrophy(2).x, 0) << "a trophy not won is not placed";
    engine::Sprite* hand = LumoEffectLayer::getInstance()->getMoveHand();
    ASSERT_NE(hand, nullptr);
    // The hand lives on the effect layer, outside the shelf's scaling, so the trophy's place is
    // converted to window space before comparing.
    EXPECT_EQ(hand->getPosition(),
              view_->getUINode()->convertToWorldSpace(trophy(1)->getPosition()));

    // The hand slides toward the middle of the window; the first touch on a trophy takes it.
    advance(1.0 - 1.0 / 60);
    // Half of the 540 x 960 window. The clock stops one frame short of a second, so the hand may
    // still be a few pixels away.
    EXPECT_NEAR(hand->getPositionX(), 270, 4);
    EXPECT_NEAR(hand->getPositionY(), 480, 4);
    // Trophy 3 is not the one the hand points at: touching another won trophy ends the hint as
    // well.
    tap(trophy(3));
    EXPECT_EQ(LumoEffectLayer::getInstance()->getMoveHand(), nullptr);
}

TEST_F(TrophyShelfTest, ADraggedTrophyFollowsTheFingerAndKeepsItsPlaceOnTheNextVisit) {
    director()->setFrameSize(engine::Size(540, 960));
    win({1});
    visit();
    const engine::Vec2 start = trophy(1)->getPosition();
    const engine::Vec2 from = middleOf(trophy(1));
    drag(from, from + engine::Vec2(100, -50));
    // Window pixels into shelf units: the shelf is drawn at 0.703125.
    const float s = view_->getUINode()->getScaleX();
    // At this scale 100 pixels are about 142.2 shelf units and 50 pixels about 71.1.
    EXPECT_NEAR(trophy(1)->getPositionX(), start.x + 100 / s, 1e-3);
    EXPECT_NEAR(trophy(1)->getPositionY(), start.y - 50 / s, 1e-3);
    const engine::Vec2 dropped = trophy(1)->getPosition();
    EXPECT_EQ(stored("trophy1_x"), static_cast<int>(dropped.x));
    EXPECT_EQ(stored("trophy1_y"), static_cast<int>(dropped.y));

    // Progress read back as after a restart; the trophy comes back where it was dropped
    // (whole units) and no hint shows.
    trophies()->reset();
    // reset() has emptied the records, so a place found on the next visit can only have come from
    // the store.
    LumoLocalManager::getInstance()->onReadLocal();
    visit();
    EXPECT_EQ(trophy(1)->getPosition(),
              engine::Vec2(static_cast<float>(static_cast<int>(dropped.x)),
                           static_cast<float>(static_cast<int>(dropped.y))));
    EXPECT_EQ(LumoEffectLayer::getInstance()->getMoveHand(), nullptr);
}

TEST_F(TrophyShelfTest, ATrophyDroppedAtTheOriginGoesBackToItsShelfPlace) {
    win({1});
    visit();
    const engine::Vec2 shelfPlace = trophy(1)->getPosition();
    // Taken away here so that a hand seen at the end must come from the second visit.
    LumoEffectLayer::getInstance()->removeMoveHead();
    // Dropped so that both whole coordinates are 0 (x and y between -1 and 1).
    const engine::Vec2 from = middleOf(trophy(1));
    const engine::Vec2 origin = view_->getUINode()->convertToWorldSpace(engine::Vec2(0.4f, -0.6f));
    // The finger holds the trophy by its middle, not by its position point, so the drag is given
    // as the distance between two positions. The trophy lands at (0.4, -0.6), and both parts are
    // cut to 0.
    drag(from, from + (origin - view_->getUINode()->convertToWorldSpace(shelfPlace)));
    EXPECT_EQ(stored("trophy1_x"), 0);
    EXPECT_EQ(stored("trophy1_y"), 0);
    visit();
    EXPECT_EQ(trophy(1)->getPosition(), shelfPlace);
    EXPECT_EQ(stored("trophy1_x"), static_cast<int>(shelfPlace.x)) << "stored again";
    EXPECT_NE(LumoEffectLayer::getInstance()->getMoveHand(), nullptr) << "the hint shows again";
}

TEST_F(TrophyShelfTest, TouchesOffTheWonTrophiesReachTheViewsBelow) {
    win({4});
    visit();
    int below = 0;
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        // Counts the touch and returns false, so the listener claims nothing itself.
        ++below;
        return false;
    };
    // Under the screen: fixed priorities above zero come after every scene-graph listener.
    fingers().addListenerWithFixedPriority(listener, 1);
    for (const engine::Node* n : {silhouette(1), silhouette(7), trophy(4)}) {
        tap(n);
    }
    EXPECT_EQ(below, 2) << "silhouettes are not claimed, the won trophy is";
    // The listener refers to a local counter and must not outlive this test.
    fingers().removeListener(listener);
}

TEST_F(TrophyShelfTest, ReachingTheShelfWhileATrophyIsNewSparklesOnIt) {
    win({3});
    // Has to be set before the visit, because the sparkle is decided while the shelf is being
    // built.
    trophies()->setNewOpenTrophy(3);
    visit();
    int particles = 0;
    for (engine::Node* c : LumoEffectLayer::getInstance()->getChildren())
        particles += dynamic_cast<engine::ParticleSystem*>(c) ? 1 : 0;
    EXPECT_EQ(particles, 1);
    EXPECT_EQ(audio_->count(Op::PlayEffect, "lingling.mp3"), 1u);
    EXPECT_EQ(trophies()->getNewOpenTrophy(), 3) << "the shelf leaves the number to the pop-up";
}

}  // namespace
