// Map, card and trophy records and their storage.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameViews.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoUiLayer.h"
#include "engine/scene/Node.h"
#include "state/CollectionManager.h"
#include "state/LumoData.h"
#include "state/LumoLocalManager.h"
#include "state/MapManager.h"
#include "state/PopupViews.h"
#include "state/StoredKeys.h"
#include "state/TrophyManager.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;
using testing_support::GameTest;

class ProgressTest : public GameTest {
protected:
    // Shutdown puts the records back to fresh ones while the store stays, so whatever a test finds
    // afterwards was written before. Changes made in memory and not written are lost here, as in a
    // real restart.
    void restart() {
        LumoMain::shutdown();
        LumoLocalManager::getInstance()->onReadLocal();
    }
};

// The names are spelled out as literals because they are the format of the stored data: with a key
// spelled differently, progress saved under the old name would no longer be found.
TEST_F(ProgressTest, KeysAreSpelledAsStored) {
    EXPECT_EQ(keys::mapOpen(3), "map3_open");
    EXPECT_EQ(keys::mapBuyOpen(7), "map7_buy_open");
    EXPECT_EQ(keys::collectionOpen(12), "collection12_open");
    EXPECT_EQ(keys::trophyX(1), "trophy1_x");
    EXPECT_EQ(keys::trophyY(7), "trophy7_y");
    EXPECT_EQ(keys::trophyOpen(5), "trophy5_open");
    EXPECT_EQ(keys::lockOpen("meimao", 2), "lock_meimao_2_open");
}

TEST_F(ProgressTest, FirstStartHasNothingAndEveryStepOpenAndBought) {
    // With an empty store it is this read that opens and buys all map steps. Fresh records that
    // were not read start closed.
    LumoLocalManager::getInstance()->onReadLocal();
    EXPECT_EQ(LumoData::getInstance()->getCoinNum(), 0);
    for (int id = 1; id <= 7; ++id) {
        EXPECT_TRUE(MapManager::getInstance()->getMap(id).open) << id;
        EXPECT_TRUE(MapManager::getInstance()->getMap(id).buyOpen) << id;
        EXPECT_FALSE(TrophyManager::getInstance()->getTrophy(id).open) << id;
        EXPECT_EQ(TrophyManager::getInstance()->getTrophy(id).x, 0);
    }
    for (int id = 1; id <= 12; ++id)
        EXPECT_FALSE(CollectionManager::getInstance()->getCollect(id).open);
    // Nothing to celebrate: opening a step that is open changes nothing and writes nothing.
    const int batches = store_->committedBatches();
    MapManager::getInstance()->onOpenMap(5);
    MapManager::getInstance()->onOpenBuyMap(5);
    // The new-map number is set only when a step goes from closed to open, so an open step is not
    // announced again.
    EXPECT_EQ(MapManager::getInstance()->getNewOpenMap(), 0);
    EXPECT_EQ(store_->committedBatches(), batches);
}

TEST_F(ProgressTest, RestartKeepsCoinsCardsTrophiesAndPositions) {
    LumoLocalManager::getInstance()->onReadLocal();
    LumoData::getInstance()->setCoinNum(120);
    LumoData::getInstance()->setRewardVideoStepNum(1);
    TrophyManager::getInstance()->onOpenTrophy(3);
    TrophyManager::getInstance()->changeTrophyPosition(3, 250, -40);
    // Trophy 6 is not won. Its place is stored all the same, and moving it must not open it.
    TrophyManager::getInstance()->changeTrophyPosition(6, 17, 900);
    // Ids start at 1 and the records at 0, so index 4 is card 5. Changing a record directly writes
    // nothing, which is why the full write follows.
    CollectionManager::getInstance()->records()[4].open = true;  // card 5 found
    LumoLocalManager::getInstance()->onWriteLocal();

    restart();

    EXPECT_EQ(LumoData::getInstance()->getCoinNum(), 120);
    EXPECT_EQ(LumoData::getInstance()->getRewardVideoStepNum(), 1);
    const TrophyRecord t3 = TrophyManager::getInstance()->getTrophy(3);
    EXPECT_TRUE(t3.open);
    EXPECT_EQ(t3.x, 250);
    EXPECT_EQ(t3.y, -40);
    const TrophyRecord t6 = TrophyManager::getInstance()->getTrophy(6);
    EXPECT_FALSE(t6.open);
    EXPECT_EQ(t6.x, 17);
    EXPECT_EQ(t6.y, 900);
    EXPECT_TRUE(CollectionManager::getInstance()->getCollect(5).open);
    // The neighbour stays closed, which would show an id that is off by one between writing and
    // reading.
    EXPECT_FALSE(CollectionManager::getInstance()->getCollect(4).open);
    EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), 0);  // not stored
    EXPECT_TRUE(MapManager::getInstance()->getMap(1).open);
}

TEST_F(ProgressTest, WriteStoresEveryKeyInOneBatch) {
    LumoLocalManager::getInstance()->onReadLocal();
    const int before = store_->committedBatches();
    LumoLocalManager::getInstance()->onWriteLocal();
    // One batch for the whole write means that a reader finds either all of the new values or none
    // of them.
    EXPECT_EQ(store_->committedBatches(), before + 1);
    EXPECT_FALSE(store_->inBatch());
    // 2 look values, 7 x 2 map flags, 12 cards, 7 x 3 trophy values.
    EXPECT_EQ(store_->size(), 2u + 14u + 12u + 21u);
    EXPECT_TRUE(store_->getBool("map4_buy_open"));
    EXPECT_TRUE(store_->contains("trophy7_y"));
    EXPECT_TRUE(store_->contains("rewardVideoStepNum"));
}

TEST_F(ProgressTest, OpeningATrophyMarksItNewAndWritesOnce) {
    TrophyManager* t = TrophyManager::getInstance();
    const int before = store_->committedBatches();
    t->onOpenTrophy(2);
    EXPECT_EQ(t->getNewOpenTrophy(), 2);
    EXPECT_EQ(store_->committedBatches(), before + 1);
    EXPECT_TRUE(store_->getBool("trophy2_open"));

    // Already open: neither new nor written.
    t->setNewOpenTrophy(0);
    // The number was cleared just before, so a second win of the same trophy would show up as 2
    // again.
    t->onOpenTrophy(2);
    EXPECT_EQ(t->getNewOpenTrophy(), 0);
    EXPECT_EQ(store_->committedBatches(), before + 1);
}

TEST_F(ProgressTest, UnknownIdsChangeNothing) {
    const int before = store_->committedBatches();
    // Both ends just outside 1 to 7, a negative id and one far out of range.
    for (int id : {0, 8, -1, 1000}) {
        TrophyManager::getInstance()->onOpenTrophy(id);
        TrophyManager::getInstance()->changeTrophyPosition(id, 5, 5);
        MapManager::getInstance()->onOpenMap(id);
        MapManager::getInstance()->onOpenBuyMap(id);
    }
    EXPECT_EQ(store_->committedBatches(), before);
    EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), 0);
    // An unknown id gives a blank record that carries the id asked for, so callers get a value to
    // read and need no null check.
    const TrophyRecord t = TrophyManager::getInstance()->getTrophy(9);
    EXPECT_EQ(t.id, 9);
    EXPECT_FALSE(t.open);
    EXPECT_EQ(t.x, 0);
    const CollectRecord c = CollectionManager::getInstance()->getCollect(13);
    EXPECT_EQ(c.id, 13);
    // Known cards have a chance of at least 5, so 0 marks a card that does not exist.
    EXPECT_EQ(c.chance, 0);
    const MapRecord m = MapManager::getInstance()->getMap(0);
    EXPECT_EQ(m.id, 0);
    EXPECT_FALSE(m.open || m.buyOpen);
}

TEST_F(ProgressTest, MapStepOpensOnlyWhenClosedAndIsBoughtOnlyWhenOpen) {
    MapManager* m = MapManager::getInstance();  // fresh records: all closed
    // Buying a closed step is refused without a trace: after the step opens it still has to be
    // bought by a second call.
    m->onOpenBuyMap(4);
    EXPECT_FALSE(m->getMap(4).buyOpen);
    m->onOpenMap(4);
    EXPECT_TRUE(m->getMap(4).open);
    EXPECT_EQ(m->getNewOpenMap(), 4);
    m->onOpenBuyMap(4);
    EXPECT_TRUE(m->getMap(4).buyOpen);
    EXPECT_TRUE(store_->getBool("map4_buy_open"));
}

TEST_F(ProgressTest, CardChancesRiseWithTheId) {
    for (int id = 1; id <= 12; ++id) {
        // The chance is the divisor of a draw, so a larger number means a rarer card: card 1 has
        // 5, or one in five, card 2 has 105 and card 12 has 1105.
        EXPECT_EQ(CollectionManager::getInstance()->getCollect(id).chance, 100 * id - 95);
    }
}

// The attempt tries closed cards in order, one draw each, and stops at the first found. The
// draws are replayed from the same seed to know which card must come out.
TEST_F(ProgressTest, CardAttemptFollowsTheDrawsInOrder) {
    CollectionManager* c = CollectionManager::getInstance();
    for (long seed : {1L, 7L, 42L, 2024L}) {
        // Closes all cards again, so each seed starts with card 1 as the first one tried.
        c->reset();
        srand48(seed);
        // Stays 0 when no draw hits; the check below then expects all twelve cards to be closed.
        int expected = 0;
        for (int id = 1; id <= 12; ++id) {
            // A card is found when the draw divides evenly by its chance: for card 1 a draw of 35
            // hits and 36 misses. The loop must draw once per card and stop at the first hit, or
            // it falls out of step with the attempt.
            if (lrand48() % (100 * id - 95) == 0) {
                expected = id;
                break;
            }
        }
        // The generator is shared by the whole process. Seeding it again right before the attempt
        // gives it the same draws that were just replayed.
        srand48(seed);
        c->onOpenCollect();
        for (int id = 1; id <= 12; ++id) {
            EXPECT_EQ(c->getCollect(id).open, id == expected) << "seed " << seed << " card " << id;
        }
    }
}

TEST_F(ProgressTest, CardOneIsFoundAboutOneAttemptInFive) {
    CollectionManager* c = CollectionManager::getInstance();
    srand48(99);
    int found = 0;
    const int attempts = 5000;
    for (int i = 0; i < attempts; ++i) {
        // Card 1 must be closed before each attempt, since open cards are skipped without a draw.
        c->reset();
        c->onOpenCollect();
        found += c->getCollect(1).open ? 1 : 0;
    }
    // With 5000 attempts the share typically strays from 0.2 by about 0.006, so 0.02 leaves ample
    // room. The fixed seed makes the result repeat from run to run.
    EXPECT_NEAR(static_cast<double>(found) / attempts, 0.2, 0.02);
}

TEST_F(ProgressTest, WithElevenCardsOpenOnlyTheLastIsTried) {
    CollectionManager* c = CollectionManager::getInstance();
    // Indexes 0 to 10 are cards 1 to 11, which leaves card 12 as the one closed card.
    for (int i = 0; i < 11; ++i)
        c->records()[i].open = true;
    for (long seed = 1; seed <= 50; ++seed) {
        srand48(seed);
        const long first = lrand48();
        // Kept to count draws: if the attempt takes exactly one, the next draw after it is this
        // one. A skipped card that still drew would move the sequence further.
        const long second = lrand48();
        srand48(seed);
        // An earlier seed may have found the card, so it is closed again for each round.
        c->records()[11].open = false;
        c->onOpenCollect();
        // One draw, for card 12 with its chance of 1 in 1105.
        EXPECT_EQ(lrand48(), second);
        EXPECT_EQ(c->getCollect(12).open, first % 1105 == 0);
    }
    // All open: an attempt draws nothing and writes nothing.
    c->records()[11].open = true;
    const int before = store_->committedBatches();
    srand48(8);
    // The first draw for this seed. Getting it again after the attempt shows that the attempt left
    // the generator untouched.
    const long next = lrand48();
    srand48(8);
    c->onOpenCollect();
    EXPECT_EQ(lrand48(), next);
    EXPECT_EQ(store_->committedBatches(), before);
}

TEST_F(ProgressTest, FoundCardIsWrittenAndShownOnTheUiLayer) {
    launch();
    int shown = 0;
    // Takes the place of the real card view. It names the node after the id it receives, so the
    // test can tell which card was shown.
    engine::ViewRegistry::set(views::kCollectCardView, [&](int id) {
        ++shown;
        engine::Node* n = engine::Node::create();
        n->setName("card" + std::to_string(id));
        return showOnUiLayer(n, 100);
    });
    srand48(3);
    // Card 1 alone is found in one attempt out of five, so 200 attempts are plenty. Stopping at
    // the first card shown leaves a single open record to look for.
    for (int i = 0; i < 200 && shown == 0; ++i)
        CollectionManager::getInstance()->onOpenCollect();
    ASSERT_EQ(shown, 1);
    int id = 0;
    for (const auto& r : CollectionManager::getInstance()->records()) {
        if (r.open)
            id = r.id;
    }
    // Read from the store without a full write by the test: finding a card saves it.
    EXPECT_TRUE(store_->getBool(keys::collectionOpen(id)));
    engine::Node* popup = LumoUiLayer::getInstance()->getChildByName("card" + std::to_string(id));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 100);
}

TEST_F(ProgressTest, NewTrophyPutsItsPopupOnTheEffectLayer) {
    launch();
    TrophyManager* t = TrophyManager::getInstance();
    // Despite its name this call does more than answer: when a trophy is new it also builds the
    // pop-up, as the last part of the test shows.
    EXPECT_FALSE(t->getIsNewOpenTrophy());  // nothing won
    engine::ViewRegistry::set(views::kTrophyOpenView, [] {
        engine::Node* n = engine::Node::create();
        n->setName("trophy_open");
        return showOnEffectLayer(n);
    });
    // A registered view alone is not enough; a trophy must have been won too.
    EXPECT_FALSE(t->getIsNewOpenTrophy());
    t->onOpenTrophy(1);
    EXPECT_TRUE(t->getIsNewOpenTrophy());
    EXPECT_NE(LumoEffectLayer::getInstance()->getChildByName("trophy_open"), nullptr);
    EXPECT_EQ(t->getNewOpenTrophy(), 1);  // the pop-up clears it once read
}

}  // namespace

namespace {

// What a damaged settings file may give back: the keys of stored progress and nothing else.
TEST(StoredKeyNames, SalvageTakesTheKeysOfProgressOnly) {
    using lumo::LumoLocalManager;
    // Runs to 12 for maps and trophies as well, although there are only seven of each: a key is
    // judged by its form, not by whether its id is in use. The last lock key starts at 0, so that
    // number is accepted too.
    for (int id = 1; id <= 12; ++id) {
        for (const std::string& key :
             {lumo::keys::mapOpen(id), lumo::keys::mapBuyOpen(id), lumo::keys::collectionOpen(id),
              lumo::keys::trophyX(id), lumo::keys::trophyY(id), lumo::keys::trophyOpen(id),
              lumo::keys::lockOpen("toufa", id), lumo::keys::lockOpen("meimao", id - 1)})
            EXPECT_TRUE(LumoLocalManager::isStoredKey(key)) << key;
    }
    for (const char* key : {"coin", "rewardVideoStepNum"})
        EXPECT_TRUE(LumoLocalManager::isStoredKey(key)) << key;
    // Near misses of the real names: a leading zero, extra letters at the end, an unknown field, a
    // missing number or name, a hyphen inside the name. The one ending in a line break shows that
    // the whole key has to match, to its last character.
    for (const char* key : {"", "coins", "map_open", "map01_open", "map3_opened", "trophy2_z",
                            "collection_open", "lock__1_open", "lock_toufa_open", "lock_to-fa_1_open",
                            "lock_toufa_1_open_open", "batch", "map3_open\n"})
        EXPECT_FALSE(LumoLocalManager::isStoredKey(key)) << key;
}

}  // namespace
