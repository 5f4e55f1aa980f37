/*
 * Drives the dress-up and show screens of a launched game with clicks and touches, and compares
 * what the characters wear with what LumoData records. visit() changes the scene and lets it
 * settle; a test then opens a list with onAddList(), picks with icon(), advances time for the
 * flight and reads the result with shows(). The record is a singleton, so values set before
 * visit() shape how the characters come up. A picked item is recorded at once, though its picture
 * appears when the flight ends.
 */
#include "scenes/dressup/DressUpView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/LumoButtonLayer.h"
#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "scenes/dressup/DressUpToolView.h"
#include "scenes/dressup/ShowView.h"
#include "state/LumoData.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"
#include "support/GameTest.h"

namespace engine {
// A window size as GoogleTest prints it in test names.
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}
}  // namespace engine

namespace {

using namespace lumo;

class DressUpTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Seeded before launch(), so that anything drawn from the drand48 family repeats from run
        // to run.
        srand48(5);
        launch();
    }
    template <class View>
    View* visit(CURRENTSCENE scene) {
        LumoScreenManager::getInstance()->changeScene(scene, false);
        // The cast yields null when the screen is of another type. The failure is non-fatal
        // because the function returns a value, so callers assert the pointer before they use it.
        auto* v = dynamic_cast<View*>(LumoMainLayer::getInstance()->getUINode());
        EXPECT_NE(v, nullptr);
        advance(2.5);  // the tray's pages have slid in
        return v;
    }
    LumoData* data() const { return LumoData::getInstance(); }
    // What a container of the girl shows: "" nothing, "picture <file>" or "animation".
    std::string shows(SaveFaceView* screen, const std::string& path) {
        // Looks at the first child alone. A path that names no node gives "" as well, just like an
        // empty container.
        engine::Node* c = screen->findUINode(path);
        if (!c || c->getChildren().empty())
            return "";
        engine::Node* n = c->getChildren().front();
        if (auto* s = dynamic_cast<engine::Sprite*>(n))
            return "picture " + s->getTextureName();
        if (dynamic_cast<DragonBonesView*>(n))
            return "animation";
        return "other";
    }
    // The icon with item number n of the list shown now.
    LumoListIconView* icon(DressUpView* screen, int n) {
        // Searches the list open at this moment, so it has to be called after onAddList(). A
        // number the list lacks gives null.
        for (const auto& i : screen->getListView()->getIcons()) {
            if (i->getIconNum() == n)
                return i.get();
        }
        return nullptr;
    }
    static engine::Vec2 centreOf(const engine::Node* n) {
        // The content size is in the node's own units; the conversion applies its scale and its
        // parents', so the result fits the touches sent by fingers().
        const engine::Size& s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    engine::EventDispatcher& fingers() { return director()->getEventDispatcher(); }
    size_t sparkles() const {
        return audio_->count(engine::RecordingAudio::Op::PlayEffect, "lingling.mp3");
    }
};

TEST_F(DressUpTest, TheVisitDressesTheGirlFromTheRecordAndReachesTheStep) {
    DressUpView* screen = visit<DressUpView>(CURRENTSCENE::DressUp);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), 3);
    EXPECT_TRUE(MapManager::getInstance()->getMap(4).open);
    // Hair 10 is the default, the same one the clear icon of the hair list puts back.
    EXPECT_EQ(shows(screen, "girl/toufa_qian"), "picture 3/1/toufaqian10.png");
    EXPECT_EQ(shows(screen, "girl/toufa_hou"), "picture 3/1/toufa_hou10.png");
    EXPECT_EQ(shows(screen, "girl/qunzi"), "animation");
    EXPECT_EQ(shows(screen, "girl/weiba"), "animation");
    EXPECT_EQ(shows(screen, "girl/lianyiqun"), "");
    EXPECT_EQ(shows(screen, "girl/erhuan"), "");
    EXPECT_FALSE(screen->getListView()->isVisible());
    EXPECT_EQ(sparkles(), 0u);
}

TEST_F(DressUpTest, EveryTrayButtonOpensItsListOfTheClearIconAndItsItemsEachTimeItIsTapped) {
    DressUpView* screen = visit<DressUpView>(CURRENTSCENE::DressUp);
    ASSERT_NE(screen, nullptr);
    DressUpToolView* tray = screen->getToolView();
    for (const WardrobeListRow& row : girlDressUpRows()) {
        const std::string button(row.button);
        engine::Node* b = nullptr;
        // A button sits on one of the tray's two pages, so both are searched before the test gives
        // up.
        for (const char* page : {"tool1", "tool2"}) {
            if (engine::Node* n = tray->getToolRoot()->getChildByName(page)->getChildByName(button))
                b = n;
        }
        ASSERT_NE(b, nullptr) << button;
        // The second opening shows that the list is rebuilt and not added to: a row of 8 items
        // must give 9 icons both times, the clear icon included.
        for (int twice = 0; twice < 2; ++twice) {
            screen->onAddList(row.list);
            const auto& icons = screen->getListView()->getIcons();
            ASSERT_EQ(icons.size(), static_cast<size_t>(row.items + 1)) << button;
            EXPECT_EQ(icons.front()->getIconNum(), 0) << button;
            EXPECT_EQ(icons.front()->getFileName(), "clear.png") << button;
            EXPECT_EQ(icons.back()->getFileName(),
                      SaveFaceView::numberedPicture(row.picturePrefix, row.items))
                << button;
        }
        // Compares addresses, so rowOfButton() has to return an entry of the very table this loop
        // runs over, not a copy.
        EXPECT_EQ(screen->rowOfButton(button), &row);
    }
    EXPECT_EQ(screen->rowOfButton("bg"), nullptr);
    screen->onAddList(99);  // no such list: the clear icon alone
    EXPECT_EQ(screen->getListView()->getIcons().size(), 1u);
}

TEST_F(DressUpTest, ADressOverTheSkirtAndASkirtOverTheDressEachTakeTheOtherOffAfterTheFlight) {
    DressUpView* screen = visit<DressUpView>(CURRENTSCENE::DressUp);
    ASSERT_NE(screen, nullptr);
    screen->onAddList(DRESS_UP_LIST::LianYiQun);
    icon(screen, 5)->onClick();
    // No time has passed since the click: the record already holds the dress while the girl does
    // not wear it yet.
    EXPECT_EQ(data()->getLianYiQun(), 5);
    EXPECT_EQ(shows(screen, "girl/lianyiqun"), "") << "shown when the icon lands";
    advance(0.7);
    EXPECT_EQ(shows(screen, "girl/lianyiqun"), "picture 3/1/LIANYIQUN5.png");
    EXPECT_TRUE(screen->findUINode("girl/lianyiqun_hou")->isVisible()) << "dress 5's cape";
    EXPECT_EQ(data()->getQunZi(), 0);
    EXPECT_EQ(shows(screen, "girl/qunzi"), "");
    EXPECT_GE(sparkles(), 1u);

    screen->onAddList(DRESS_UP_LIST::QunZi);
    icon(screen, 3)->onClick();
    advance(0.7);
    EXPECT_EQ(data()->getQunZi(), 3);
    EXPECT_EQ(shows(screen, "girl/qunzi"), "picture 3/1/qunzi3.png");
    EXPECT_EQ(data()->getLianYiQun(), 0);
    EXPECT_EQ(shows(screen, "girl/lianyiqun"), "");
    EXPECT_FALSE(screen->findUINode("girl/lianyiqun_hou")->isVisible());
}

TEST_F(DressUpTest, ClearIconsTakeOffOrPutTheDefaultBackAtOnceWithoutSparkle) {
    DressUpView* screen = visit<DressUpView>(CURRENTSCENE::DressUp);
    ASSERT_NE(screen, nullptr);
    // Something other than the default goes in first, so that the clear icons have a change to
    // make.
    data()->setErHuan(3);
    data()->setTouFa(3);
    data()->setWeiBa(4);
    data()->setShouChi(2);
    struct Case {
        DRESS_UP_LIST list;
        int (LumoData::*get)() const;
        int value;
        const char* container;
        const char* shown;
    };
    // Clearing does not mean 0 everywhere. Earrings and the hand item come off, but hair returns
    // to 10, the tail to 1, and the dress list puts on dress 1, which shows as an animation.
    const Case cases[] = {
        {DRESS_UP_LIST::ErHuan, &LumoData::getErHuan, 0, "girl/erhuan", ""},
        {DRESS_UP_LIST::ShouChi, &LumoData::getShouChi, 0, "girl/shouchi", ""},
        {DRESS_UP_LIST::TouFa, &LumoData::getTouFa, 10, "girl/toufa_qian",
         "picture 3/1/toufaqian10.png"},
        {DRESS_UP_LIST::WeiBa, &LumoData::getWeiBa, 1, "girl/weiba", "animation"},
        {DRESS_UP_LIST::LianYiQun, &LumoData::getLianYiQun, 1, "girl/lianyiqun", "animation"},
    };
    for (const Case& c : cases) {
        screen->onAddList(c.list);
        // The count runs on through the whole test, so it is taken anew before each click. No step
        // follows the click, which is what proves that the change is immediate.
        const size_t before = sparkles();
        icon(screen, 0)->onClick();
        EXPECT_EQ((data()->*c.get)(), c.value) << c.container;
        EXPECT_EQ(shows(screen, c.container), c.shown) << c.container << ": at once, no flight";
        EXPECT_EQ(sparkles(), before) << c.container;
    }
}

TEST_F(DressUpTest, AnIconDraggedOutOfTheListAndDroppedAnywherePutsTheItemOnFromTheDropPoint) {
    DressUpView* screen = visit<DressUpView>(CURRENTSCENE::DressUp);
    ASSERT_NE(screen, nullptr);
    for (engine::Vec2 drop : {engine::Vec2(300, 500), engine::Vec2(700, 500)}) {  // girl, list
        // Taken off again each round, or the second drop would find necklace 3 already on and
        // prove nothing.
        data()->setXiangLian(0);
        screen->onAddList(DRESS_UP_LIST::XiangLian);
        advance(0.6);
        LumoListIconView* item = icon(screen, 3);
        ASSERT_NE(item, nullptr);
        // Icon 3 is the first below the list's fold: the finger takes the top that shows.
        const engine::Vec2 start = centreOf(item) + engine::Vec2(0, 78);
        // The finger leaves sideways in two moves, 30 and then 80 pixels to the left, before it
        // goes to the drop point; by the second move the icon has given way to its copy.
        fingers().touchBegan(start);
        fingers().touchMoved(start + engine::Vec2(-30, 0));
        fingers().touchMoved(start + engine::Vec2(-80, 0));
        EXPECT_FALSE(item->isVisible()) << "the copy follows the finger";
        fingers().touchMoved(drop);
        fingers().touchEnded(drop);
        EXPECT_EQ(data()->getXiangLian(), 3);
        // The flying copy starts where the finger let go.
        bool flying = false;
        // No step has run since the release, so the copy must still be within 2 pixels of the drop
        // point.
        for (engine::Node* n : LumoEffectLayer::getInstance()->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            if (s && s->isVisible() && s->getTextureName() == "3/2/xianlian_ui3.png" &&
                s->getPosition().distance(drop) < 2)
                flying = true;
        }
        EXPECT_TRUE(flying) << drop.x;
        advance(0.8);
        EXPECT_EQ(shows(screen, "girl/xianglian"), "picture 3/1/xianglian3.png");
        EXPECT_TRUE(item->isVisible());
    }
}

// The item list rests between the button bar's next arrow and the tray at every window
// shape: the clear icon leading each list is in full sight, at least 80 design units a
// side, and a tap at its corner nearest the arrow takes the item off instead of going on.
class DressUpListPlaceTest : public DressUpTest,
                             public testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        // Calls GameTest::SetUp() and not DressUpTest's, which would launch the game before the
        // window has the size under test.
        GameTest::SetUp();
        director()->setFrameSize(GetParam());
        srand48(5);
        launch();
    }
    // A node's box in window coordinates (y up).
    static engine::Rect worldBox(const engine::Node* n) {
        // Converts two opposite corners. The minimum and the absolute value keep the box right for
        // a mirrored node too, whose corners come out swapped.
        const engine::Vec2 a = n->convertToWorldSpace({0, 0});
        const engine::Vec2 b = n->convertToWorldSpace(
            {n->getContentSize().width, n->getContentSize().height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

TEST_P(DressUpListPlaceTest, TheClearIconRestsInFullSightBelowTheNextArrow) {
    DressUpView* screen = visit<DressUpView>(CURRENTSCENE::DressUp);
    ASSERT_NE(screen, nullptr);
    // She wears earring 3, so that the tap on the clear icon at the end has a visible effect on
    // the record.
    data()->setErHuan(3);
    screen->onAddList(DRESS_UP_LIST::ErHuan);
    advance(1.0);  // slid in, run back to the first icon
    LumoListIconView* clear = icon(screen, 0);
    ASSERT_NE(clear, nullptr);
    engine::Node* next = LumoButtonLayer::getInstance()
                             ->getChildByName("mainbtn_next_menu")
                             ->getChildByName("mainbtn_next");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isVisible());
    const engine::Size win = GetParam();
    const engine::Rect box = worldBox(clear);
    const engine::Rect arrow = worldBox(next);
    const engine::Rect area = worldBox(screen->getListView()->getUINode()->getChildByName("quyu"));
    EXPECT_FALSE(box.intersectsRect(arrow)) << "the clear icon lies under the next arrow";
    EXPECT_GE(box.minX(), area.minX());
    // The list's area may reach past the window, so the nearer of the two right edges counts.
    EXPECT_LE(box.maxX(), std::min(area.maxX(), win.width));
    EXPECT_GE(box.minY(), area.minY());
    EXPECT_LE(box.maxY(), area.maxY()) << "cut off at the list's top";
    // Turns the 80 design units into window units, since worldBox() measures in the window.
    const float small = LumoScreenManager::getScreenSmallScale();
    EXPECT_GE(box.size.width, 80 * small);
    EXPECT_GE(box.size.height, 80 * small);

    // With y pointing up this is a point near the top right: in a box of 80 by 80 it lies 68
    // across and 72 up. If the arrow took this tap, the scene would change and the earring would
    // stay.
    const engine::Vec2 corner(box.minX() + 0.85f * box.size.width,
                              box.minY() + 0.9f * box.size.height);
    fingers().touchBegan(corner);
    fingers().touchEnded(corner);
    EXPECT_EQ(data()->getErHuan(), 0);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), static_cast<int>(CURRENTSCENE::DressUp));
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, DressUpListPlaceTest,
                         testing::Values(engine::Size(768, 1024), engine::Size(540, 960)),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             // Test names may not hold spaces or dots, so the text of PrintTo()
                             // will not do, and the cast to int avoids the 768.000000 that
                             // to_string gives for a float.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

class ShowTest : public DressUpTest {
protected:
    size_t particles() const {
        size_t n = 0;
        // Adds 1 for each effect layer child that is a particle system, as the comparison counts
        // as 0 or 1.
        for (engine::Node* c : LumoEffectLayer::getInstance()->getChildren())
            n += dynamic_cast<engine::ParticleSystem*>(c) != nullptr;
        return n;
    }
};

TEST_F(ShowTest, BothCharactersAreDressedThePrinceBlinksAndSparklesKeepComing) {
    // Set before the visit, because the screen dresses the girl from the record as it opens.
    data()->setLianYiQun(2);
    data()->setQunZi(0);
    ShowView* show = visit<ShowView>(CURRENTSCENE::Show);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(shows(show, "girl/lianyiqun"), "animation");
    EXPECT_EQ(shows(show, "prince/yifu"), "picture 6/1/yifu1.png");
    EXPECT_EQ(shows(show, "prince/toufa"), "picture 6/1/toufa1.png");
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayEffect, "hecai.mp3"), 1u);
    // The lid shuts for a tenth of a second every 1.6 s.
    engine::Node* lid = show->findUINode("prince/yanpi");
    ASSERT_NE(lid, nullptr);
    int shut = 0;
    // These 240 steps are 4 s and hold two or three blinks of 6 steps each, so 12 to 18 steps with
    // the lid shut; the bounds below leave 2 steps of room on either side.
    for (int i = 0; i < 60 * 4; ++i) {
        step();
        shut += lid->isVisible();
    }
    EXPECT_GE(shut, 10);
    EXPECT_LE(shut, 20);
    // A sparkle every 3 s, for as long as the screen shows.
    size_t seen = 0;
    // Each round adds at most 1, so a total of 3 means that a sparkle was there at the end of all
    // three waits.
    for (int i = 0; i < 3; ++i) {
        advance(3.0);
        seen += particles() > 0;
    }
    EXPECT_EQ(seen, 3u);
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayEffect, "hecai.mp3"), 1u);
}

TEST_F(ShowTest, ATapMirrorsACharacterAndAMovingTouchDoesNot) {
    ShowView* show = visit<ShowView>(CURRENTSCENE::Show);
    ASSERT_NE(show, nullptr);
    engine::Node* girl = show->findUINode("girl");
    engine::Node* prince = show->findUINode("prince");
    // The scales need not be 1, so a flip is checked as the opposite sign of the starting value.
    const float g = girl->getScaleX();
    const float p = prince->getScaleX();
    const engine::Vec2 onGirl = centreOf(girl);
    const engine::Vec2 onPrince = centreOf(prince);
    fingers().touchBegan(onGirl);
    // Let go 8 pixels off on both axes, this still counts as a tap; a move of 11 along a single
    // axis, tried on the prince below, does not.
    fingers().touchEnded(onGirl + engine::Vec2(8, -8));
    EXPECT_FLOAT_EQ(girl->getScaleX(), -g);
    fingers().touchBegan(onGirl);
    fingers().touchEnded(onGirl);
    EXPECT_FLOAT_EQ(girl->getScaleX(), g) << "a second tap flips her back";
    for (engine::Vec2 d : {engine::Vec2(11, 0), engine::Vec2(0, -11), engine::Vec2(40, 40)}) {
        fingers().touchBegan(onPrince);
        fingers().touchMoved(onPrince + d);
        fingers().touchEnded(onPrince + d);
        EXPECT_FLOAT_EQ(prince->getScaleX(), p) << d.x << "," << d.y;
    }
    // After three refused touches a plain tap must still flip him, so they leave nothing behind,
    // and the girl stays as she was.
    fingers().touchBegan(onPrince);
    fingers().touchEnded(onPrince);
    EXPECT_FLOAT_EQ(prince->getScaleX(), -p);
    EXPECT_FLOAT_EQ(girl->getScaleX(), g);
}

}  // namespace
