/*
 * Marks cards as found in the shared CollectionManager records, then builds the collection album,
 * sends it touches and steps time, and reads the outcome back from its node tree. The records have
 * to be set before open(), which puts a fresh album on the UI layer and keeps a reference to it in
 * album_. That reference lets a test ask for the album's parent after it has left the layer. Tests
 * that open several albums take each one off the layer before the next.
 */
#include "screens/CollectionView.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/LumoUiLayer.h"
#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "screens/KeepsakeTest.h"
#include "state/CollectionManager.h"

namespace {

using namespace lumo;
using Op = engine::RecordingAudio::Op;

class AlbumTest : public testing_support::KeepsakeTest {
protected:
    // The album is held, so that a test may still look at it once it has closed itself.
    void TearDown() override {
        // Let go before the base class tears the game down, so that the fixture's reference does
        // not keep the album alive beyond it.
        album_.reset();
        KeepsakeTest::TearDown();
    }
    // Ids count from 1 and the records from 0, so id 12 opens records()[11]; an id of 0 would
    // index out of range. Calls add up, because nothing here sets a card back to not found.
    void find(std::initializer_list<int> ids) {
        for (int id : ids)
            CollectionManager::getInstance()->records()[static_cast<size_t>(id - 1)].open = true;
    }
    // A second call drops only the fixture's reference to the earlier album. One still on the UI
    // layer would stay there and go on taking touches, so it must be removed first.
    CollectionView* open() {
        album_ = CollectionView::create();
        EXPECT_NE(album_, nullptr);
        LumoUiLayer::getInstance()->addChild(album_.get());
        return album_.get();
    }
    engine::Node* ui() const { return album_->getUINode(); }
    // The card's tag is its id. Null when there is no such child or when it is not a sprite.
    engine::Sprite* card(int id) const {
        return dynamic_cast<engine::Sprite*>(child(ui(), "card", id));
    }
    engine::Node* close() const { return ui()->getChildByName("close"); }
    // Null while no card is zoomed, which is how the tests tell the two states apart.
    engine::Node* selectView() const { return ui()->getChildByName("selectView"); }
    // Sparkles per card id.
    std::vector<int> sparkles() const {
        // Thirteen entries let the id serve as the index; entry 0 stays 0 and adds nothing to the
        // total.
        std::vector<int> per(13, 0);
        for (int id = 1; id <= 12; ++id) {
            for (engine::Node* c : card(id)->getChildren())
                per[static_cast<size_t>(id)] += dynamic_cast<engine::ParticleSystem*>(c) ? 1 : 0;
        }
        return per;
    }
    static int total(const std::vector<int>& v) {
        int n = 0;
        for (int x : v)
            n += x;
        return n;
    }
    engine::RefPtr<CollectionView> album_;
};

TEST_F(AlbumTest, FoundCardsShowTheirPictureAndTheOthersTheBlankCard) {
    find({2, 7, 12});
    open();
    for (int id = 1; id <= 12; ++id) {
        const bool found = id == 2 || id == 7 || id == 12;
        ASSERT_NE(card(id), nullptr) << id;
        EXPECT_EQ(card(id)->getTextureName(),
                  found ? "collect/card_" + std::to_string(id) + ".png" : "collect/card_0.png");
        EXPECT_GT(card(id)->getContentSize().width, 0) << "card " << id << " is in the package";
    }
}

TEST_F(AlbumTest, SparklesGoOnOneOrTwoFoundCardsAndNeverOnBlankOnes) {
    struct Case {
        std::vector<int> found;
        int sparkles;
    };
    // One sparkle per found card up to two: none found gives 0, one gives 1, two give 2, and three
    // or six still give 2.
    for (const Case& c : {Case{{}, 0}, Case{{4}, 1}, Case{{4, 9}, 2}, Case{{1, 2, 3}, 2},
                          Case{{1, 3, 5, 7, 9, 11}, 2}}) {
        // Without this the cases would add up: 4 and 9 would still be found when only 1, 2 and 3
        // should be.
        CollectionManager::getInstance()->reset();
        for (int id : c.found)
            find({id});
        open();
        const std::vector<int> per = sparkles();
        EXPECT_EQ(total(per), c.sparkles) << c.found.size() << " found";
        std::set<int> found(c.found.begin(), c.found.end());
        for (int id = 1; id <= 12; ++id) {
            if (!found.count(id)) {
                EXPECT_EQ(per[static_cast<size_t>(id)], 0) << "blank card " << id;
            } else if (c.found.size() <= 2) {
                // Checked for one or two found cards only. With three or more, which cards get the
                // two sparkles is left open, and just the total and the blank cards are fixed.
                EXPECT_EQ(per[static_cast<size_t>(id)], 1) << "card " << id;
            }
        }
        // At the middle of the card's picture.
        for (int id : c.found) {
            // Every child of a found card is compared, not only the particle systems, so a child
            // placed elsewhere on the card would fail here.
            for (engine::Node* s : card(id)->getChildren()) {
                EXPECT_EQ(s->getPosition(), engine::Vec2(card(id)->getContentSize().width / 2,
                                                         card(id)->getContentSize().height / 2));
            }
        }
        album_->removeFromParent();
    }
}

TEST_F(AlbumTest, EveryControlIsAtLeast80DesignUnitsSquare) {
    open();
    std::vector<engine::Node*> controls{close()};
    for (int id = 1; id <= 12; ++id)
        controls.push_back(card(id));
    for (const engine::Node* c : controls) {
        // The layout's own space is the 680 x 1024 design frame.
        const engine::Rect box = c->getBoundingBox();
        EXPECT_GE(box.size.width, 80) << c->getName() << " " << c->getTag();
        EXPECT_GE(box.size.height, 80) << c->getName() << " " << c->getTag();
    }
}

TEST_F(AlbumTest, WithNoCardFoundOnlyCloseWorks) {
    open();
    for (int id = 1; id <= 12; ++id) {
        tap(card(id));
        EXPECT_EQ(selectView(), nullptr) << "blank card " << id << " does not zoom";
        EXPECT_TRUE(card(id)->isVisible());
    }
    // Counted over all twelve taps: a blank card does not even click.
    EXPECT_EQ(audio_->count(Op::PlayEffect, "click_btn.mp3"), 0u);
    tap(close());
    EXPECT_EQ(album_->getParent(), nullptr) << "the album closed itself";
}

// The dimming picture behind a zoomed card covers the whole window, whatever the layout's
// scale: a small window (scale 0.5), a phone, a large tablet.
TEST_F(AlbumTest, TheDimBehindAZoomedCardCoversTheWindowAtEverySize) {
    find({1});
    for (const engine::Size size : {engine::Size(384, 512), engine::Size(540, 960),
                                    engine::Size(1536, 2048)}) {
        // Set before open(), so that the album is built for this window size.
        director()->setFrameSize(size);
        open();
        tap(card(1));
        engine::Node* dim = ui()->getChildByName("huiceng");
        ASSERT_NE(dim, nullptr) << size.width;
        const engine::Rect box = dim->getBoundingBox();
        // The box is in the layout's space; its two corners are turned into window pixels before
        // they are compared with the window.
        const engine::Vec2 low = ui()->convertToWorldSpace(box.origin);
        const engine::Vec2 high = ui()->convertToWorldSpace(
            {box.origin.x + box.size.width, box.origin.y + box.size.height});
        EXPECT_LE(low.x, 0) << size.width;
        EXPECT_LE(low.y, 0) << size.width;
        EXPECT_GE(high.x, size.width) << size.width;
        EXPECT_GE(high.y, size.height) << size.width;
        album_->removeFromParent();
    }
}

TEST_F(AlbumTest, AFoundCardZoomsAndAnyTapSendsItBackBeforeCloseWorks) {
    director()->setFrameSize(engine::Size(540, 960));
    find({3});
    open();
    engine::Sprite* three = card(3);
    const engine::Vec2 home = three->getPosition();
    const float homeScale = three->getScaleX();

    tap(three);
    EXPECT_EQ(audio_->count(Op::PlayEffect, "click_btn.mp3"), 1u);
    ASSERT_NE(selectView(), nullptr);
    EXPECT_FALSE(three->isVisible());
    auto* zoomed = dynamic_cast<engine::Sprite*>(selectView());
    ASSERT_NE(zoomed, nullptr);
    EXPECT_EQ(zoomed->getTextureName(), "collect/card_3.png");
    EXPECT_EQ(zoomed->getPosition(), home);
    engine::Node* dim = ui()->getChildByName("huiceng");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getPosition(), engine::Vec2(340, 512));
    // Twice the window over the 8-pixel picture, in window pixels: the layout's scale
    // (0.794 here) taken out again.
    const float s = ui()->getScaleX();
    // With s = 540 / 680 = 0.794, 2 * 540 / 8 = 135 becomes a scale of 170. The picture is then 8
    // * 170 = 1360 layout units wide, which is 1080 pixels on screen, twice the window.
    EXPECT_FLOAT_EQ(dim->getScaleX(), 2 * 540.0f / 8 / s);
    EXPECT_FLOAT_EQ(dim->getScaleY(), 2 * 960.0f / 8 / s);
    advance(0.5);
    EXPECT_EQ(zoomed->getPosition(), engine::Vec2(340, 440));
    EXPECT_FLOAT_EQ(zoomed->getScaleX(), 0.6f);

    // "close" while zoomed only sends the card back.
    tap(close());
    EXPECT_NE(album_->getParent(), nullptr);
    EXPECT_EQ(zoomed->getOpacity(), 254);
    advance(0.25);
    tap(close());  // on its way back: nothing changes
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(selectView(), zoomed);
    EXPECT_NE(album_->getParent(), nullptr);
    // With the 0.25 s above, 0.55 s have passed since the tap that sent the card back. The two
    // taps in between neither closed the album nor kept the card up.
    advance(0.3);
    EXPECT_EQ(selectView(), nullptr);
    EXPECT_EQ(ui()->getChildByName("huiceng"), nullptr);
    EXPECT_TRUE(three->isVisible());
    // The click node has to be cleared once the card is home, or the album would still count as
    // busy and the last tap on close could not work.
    EXPECT_EQ(album_->getClickNode(), nullptr);
    EXPECT_EQ(three->getPosition(), home);
    EXPECT_FLOAT_EQ(three->getScaleX(), homeScale);

    tap(close());
    EXPECT_EQ(album_->getParent(), nullptr);
}

TEST_F(AlbumTest, TheAlbumTakesEveryTouchBeforeTheScreensAndTheEffectLayer) {
    open();
    int below = 0;
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    // The probe claims any touch that gets as far as priority -2, so a count of 0 means that the
    // album kept both taps, on empty space and on a card.
    fingers().addListenerWithFixedPriority(listener, -2);
    tap(engine::Vec2(5, 5));
    tap(card(1));
    EXPECT_EQ(below, 0);
    // album_ still holds the album here, so its listener has to go when it leaves the layer, not
    // when it is destroyed.
    album_->removeFromParent();
    tap(engine::Vec2(5, 5));
    EXPECT_EQ(below, 1) << "a closed album leaves no listener behind";
    // The callback refers to the local counter and must not stay registered after the test
    // returns.
    fingers().removeListener(listener);
}

}  // namespace
