#include "framework/LumoListView.h"

#include <gtest/gtest.h>

#include "app/LumoReaderManager.h"
#include "app/LumoUiLayer.h"
#include "economy/LockView.h"
#include "economy/MiniStoreView.h"
#include "economy/StoreDialogs.h"
#include "engine/scene/Sprite.h"
#include "screens/CollectCardView.h"
#include "state/CollectionManager.h"
#include "support/GameTest.h"
#include "support/Touches.h"

namespace {

using namespace lumo;
using testing_support::centreOf;
using testing_support::GameTest;
using testing_support::tap;
using testing_support::touches;

const std::string kFixture = std::string(LUMO_SOURCE_DIR) + "/tests/fixtures/layouts/item_list.csb";
constexpr const char* kBigPicture = "clear.png";           // 120 x 120: a 153.6 icon
// 28 * 1.28 = 35.84, below the minimum cell length of 100.
constexpr const char* kSmallPicture = "common/page_c.png";  // 28 x 28: shorter than a cell

// Replaces the click action with a counter, so a tap on an unlocked icon has no further effect in
// the game.
class CountingIcon : public LumoListIconView {
public:
    static CountingIcon* create() { return engine::finishCreate(new (std::nothrow) CountingIcon()); }
    void onClick() override { ++clicks; }
    int clicks = 0;
};

// Supplies the layout the list works on and counts the three drag hooks, so a test can tell a drag
// that began from one that also moved and ended.
class TestList : public LumoListView {
public:
    static TestList* create() { return engine::finishCreate(new (std::nothrow) TestList()); }
    void onRun() override {
        // The fixture finds the UI node straight after create(), so this has run by then.
        engine::Node* ui =
            LumoReaderManager::getNodeFromStudio(kFixture, ALIGNTYPE::BottomRight, SCALETYPE::Small);
        // Registering the node tells the list where its parts are; adding it as a child puts it on
        // screen. Both are needed.
        setUINode(ui);
        addChild(ui);
    }
    void onDropListBegan(engine::Touch*) override { ++began; }
    void onDropListMoved(engine::Touch*) override { ++moved; }
    void onDropListEnded(engine::Touch*) override { ++ended; }
    int began = 0, moved = 0, ended = 0;
};

// The defaults make {0} an unnamed icon with the big picture.
struct IconEntry {
    // Decides, with the name, whether the icon is locked; 0 is the clear icon and a negative
    // number cannot be dragged out.
    int num;
    const char* name = "";
    const char* picture = kBigPicture;
};

class ListTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
        // Every card found: a tap's card attempt shows no pop-up over the list.
        for (auto& card : CollectionManager::getInstance()->records())
            card.open = true;
        list_ = TestList::create();
        // A missing layout stops the set-up here instead of failing later on a null node.
        ASSERT_NE(list_->getUINode(), nullptr);
        director()->getRunningScene()->addChild(list_);
        // Allows dragging out; the drag test turns it off for one of its rows.
        list_->setIsDroped(true);
    }

    // A new set of icons, in order.
    void fill(std::initializer_list<IconEntry> entries) {
        // The whole set is built first and handed over in one call, since the list replaces its
        // icons as a set.
        LumoListView::Icons set;
        for (const IconEntry& s : entries) {
            CountingIcon* icon = CountingIcon::create();
            icon->setIconName(s.name);
            icon->setIconNum(s.num);
            // Links the icon back to the list it belongs to.
            icon->setListView(list_);
            icon->addFile(s.picture);
            set.emplace_back(icon);
        }
        // The local set is moved from, so icons are looked up through the list afterwards.
        list_->addIconView(std::move(set), LIST_DIRECTION::Vertical);
    }
    CountingIcon* icon(size_t i) const {
        // The cast holds because fill() puts nothing but CountingIcon in the list; at() throws for
        // an index past the end.
        return static_cast<CountingIcon*>(list_->getIcons().at(i).get());
    }
    // A straight sideways swipe from the icon's centre, dx pixels, in steps of 10 or less.
    void swipe(engine::Vec2 from, float dx, float dy = 0) {
        touches().touchBegan(from);
        const int n = 6;
        // The last move already reaches the end point, so the release adds no distance.
        for (int i = 1; i <= n; ++i)
            touches().touchMoved(from + engine::Vec2(dx * i / n, dy * i / n));
        touches().touchEnded(from + engine::Vec2(dx, dy));
    }

    // A plain pointer; the running scene it is added to keeps the list alive.
    TestList* list_ = nullptr;
};

TEST_F(ListTest, CellsSpanTheAreaAndAreAtLeastAHundredUnitsLong) {
    fill({{0}, {1, "", kSmallPicture}});
    const engine::Size big = list_->getIconSize(0);
    EXPECT_FLOAT_EQ(big.width, 200);  // the whole "quyu" across
    // 120 * 1.28 = 153.6, compared with a tolerance because the product is a rounded float.
    EXPECT_NEAR(big.height, 120 * 1.28f, 1e-3);
    const engine::Size small = list_->getIconSize(1);
    EXPECT_FLOAT_EQ(small.width, 200);
    EXPECT_FLOAT_EQ(small.height, 100);
    // The small icon sits in the middle of its 100-unit cell.
    engine::TableViewCell* cell = list_->getTable()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(icon(1)->getParent(), cell);
    // Half of 200 by 100, in the cell's own coordinates.
    EXPECT_EQ(icon(1)->getPosition(), engine::Vec2(100, 50));
    // The first icon is at the top of the area.
    EXPECT_GT(centreOf(icon(0)).y, centreOf(icon(1)).y);
}

TEST_F(ListTest, TapSelectsTheIconAndGreysOnlyIt) {
    fill({{0}, {1}, {3}});
    tap(icon(1));
    EXPECT_EQ(icon(1)->clicks, 1);
    EXPECT_EQ(icon(0)->clicks + icon(2)->clicks, 0);
    // The tint is on the child named "icon", not on the icon view itself.
    EXPECT_EQ(icon(1)->getChildByName("icon")->getColor(), engine::Color3B::gray());
    EXPECT_EQ(icon(0)->getChildByName("icon")->getColor(), engine::Color3B::white());
    tap(icon(2));
    // Selecting another icon has to undo the tint of the previous one.
    EXPECT_EQ(icon(1)->getChildByName("icon")->getColor(), engine::Color3B::white());
    EXPECT_EQ(icon(2)->getChildByName("icon")->getColor(), engine::Color3B::gray());
}

TEST_F(ListTest, ALockedIconOpensTheUnlockingFlowInsteadOfItsItem) {
    // Same name, different numbers: number 1 is open and number 2 is locked.
    fill({{1, "icon_toufa"}, {2, "icon_toufa"}});
    EXPECT_FALSE(icon(0)->getIsLock());
    ASSERT_TRUE(icon(1)->getIsLock());
    ASSERT_NE(icon(1)->getChildByName(LockView::kBadgeName), nullptr);
    // This tap comes first so that there is a tint which the tap on the locked icon could wrongly
    // change.
    tap(icon(0));
    tap(icon(1));
    EXPECT_EQ(icon(1)->clicks, 0);
    // The tints stay as the last unlocked tap left them.
    EXPECT_EQ(icon(0)->getChildByName("icon")->getColor(), engine::Color3B::gray());
    EXPECT_EQ(icon(1)->getChildByName("icon")->getColor(), engine::Color3B::white());
    bool buying = false;
    // The dialog is recognised by its type among the UI layer's children.
    for (engine::Node* n : LumoUiLayer::getInstance()->getChildren())
        buying = buying || dynamic_cast<BuyView*>(n);
    EXPECT_TRUE(buying) << "no video ready: the purchase dialog";
}

TEST_F(ListTest, ADragOutStartsPastSixtyPixelsSidewaysOnlyForAnUnlockedIcon) {
    struct Case {
        bool droppable;
        int num;
        const char* name;
        float dx, dy;
        bool drags;
    };
    const Case cases[] = {
        {true, 1, "", -61, 0, true},           // to the left
        {true, 1, "", 61, 0, true},            // to the right
        {true, 1, "", -60, 0, false},          // not past 60
        {true, 0, "", 61, 0, true},            // the clear icon, never locked, drags too
        {true, 1, "", -61, 30, true},          // the list scrolled a little first
        {true, -1, "", -80, 0, false},         // a negative number is never dragged
        {true, 2, "icon_toufa", -80, 0, false},  // nor a locked icon
        {false, 1, "", -80, 0, false},         // nor anything of a list that forbids it
        {true, 1, "", 0, 80, false},           // along the list: a scroll
    };
    for (const Case& c : cases) {
        // The icon under test is in the middle, with a neighbour on either side, and each row gets
        // a fresh set.
        fill({{0}, {c.num, c.name}, {3}});
        list_->setIsDroped(c.droppable);
        TestList& l = *list_;
        // The list is shared by all rows, so its counters start again from 0.
        l.began = l.moved = l.ended = 0;
        const engine::Vec2 at = centreOf(icon(1));
        touches().touchBegan(at);
        touches().touchMoved(at + engine::Vec2(0, c.dy));  // scrolling first, if any
        // For dx -61 this move passes the limit of 60 and begins the drag; with -60 it does not.
        touches().touchMoved(at + engine::Vec2(c.dx, c.dy));
        touches().touchMoved(at + engine::Vec2(c.dx, c.dy + 1));
        touches().touchEnded(at + engine::Vec2(c.dx, c.dy + 1));
        EXPECT_EQ(l.began, c.drags ? 1 : 0) << c.dx << "," << c.dy << " num " << c.num;
        // One, although several moves were sent: the move that begins the drag calls only the
        // began hook, and the 1-pixel move after it is the one counted here.
        EXPECT_EQ(l.moved, c.drags ? 1 : 0) << c.dx;
        EXPECT_EQ(l.ended, c.drags ? 1 : 0) << c.dx;
        EXPECT_EQ(icon(1)->clicks, 0) << "a drag or a scroll is no tap";
        // Lets any movement left by the release run out before the next row.
        step(60);
    }
}

TEST_F(ListTest, TouchesOutsideTheAreaOrOnAHiddenListGoToTheViewsBelow) {
    fill({{0}, {1}});
    int below = 0;
    auto listener = engine::TouchListener::create();
    // The comma expression counts the touch and then returns true, so the listener claims it.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    // Tied to the scene itself, it comes after the nodes inside the scene.
    touches().addListenerWithSceneGraphPriority(listener, director()->getRunningScene());
    testing_support::tapAt(engine::Vec2(100, 500));  // left of the panel
    EXPECT_EQ(below, 1);
    tap(icon(1));
    EXPECT_EQ(below, 1) << "the list took it";
    list_->onListVisible(false);
    // Long enough for the slide-out to finish; the list turns invisible at its end.
    advance(0.7);
    EXPECT_FALSE(list_->isVisible());
    // A point where the panel was before it slid out.
    touches().touchBegan(engine::Vec2(650, 500));
    touches().touchEnded(engine::Vec2(650, 500));
    EXPECT_EQ(below, 2);
    // The callback refers to a local variable and must go before that does.
    touches().removeListener(listener);
}

TEST_F(ListTest, ATouchOnNoCellDragsNothingOfAnEarlierTouch) {
    fill({{0}, {1}});
    // Taken once and used again later, as the set is still the same.
    const engine::Vec2 onIcon = centreOf(icon(1));
    touches().touchBegan(onIcon);
    touches().touchEnded(onIcon);
    EXPECT_EQ(list_->getSelectedIcon(), icon(1));
    // Below the last cell, still inside the area: the table takes it, no cell is there.
    const engine::Vec2 empty(658, 120);
    // 80 pixels is past the drag limit, so an icon left selected by the tap above would start a
    // drag here.
    swipe(empty, -80);
    EXPECT_EQ(list_->began, 0);
    EXPECT_EQ(list_->getSelectedIcon(), nullptr);
    // A new set forgets the selection of the old one.
    touches().touchBegan(onIcon);
    touches().touchEnded(onIcon);
    fill({{0}});
    // A selection kept from the old set would refer to an icon the list no longer holds.
    EXPECT_EQ(list_->getSelectedIcon(), nullptr);
    swipe(empty, -80);
    EXPECT_EQ(list_->began, 0);
}

TEST_F(ListTest, AnEmptySetHasNoCellsAndStartsNoDrag) {
    fill({});
    EXPECT_EQ(list_->getTable()->getNumberOfCells(), 0);
    // Far enough for a drag if there were an icon under the finger.
    swipe(engine::Vec2(658, 500), -80);
    EXPECT_EQ(list_->began, 0);
}

TEST_F(ListTest, ShowingWhileSlidingOutCancelsTheSlideOut) {
    fill({{0}, {1}});
    const engine::Vec2 rest = list_->getUINode()->getPosition();
    list_->onListVisible(false);
    // The slide-out is still under way at this moment.
    advance(0.3);
    list_->onListVisible(true);
    // Waits well past the end of the first slide, so a leftover hide at its end would be noticed.
    advance(1.0);
    EXPECT_TRUE(list_->isVisible());
    EXPECT_EQ(list_->getUINode()->getPosition(), rest);
    list_->onListVisible(false);
    advance(0.7);
    EXPECT_FALSE(list_->isVisible());
    // Measured from the original rest position: the interrupted slide must not leave an offset
    // that adds up.
    EXPECT_FLOAT_EQ(list_->getUINode()->getPositionX(), rest.x + 220);  // the width of "bg"
}

TEST_F(ListTest, ANewSetRunsFromItsLastIconsBackToItsFirst) {
    fill({{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}});  // longer than the area
    engine::TableView* t = list_->getTable();
    list_->onRunEndSlideStart();
    // Begins at the upper limit, where the last icons show, and then runs to the lower limit.
    EXPECT_EQ(t->getContentOffset(), t->getMaxContainerOffset());
    advance(0.6);
    EXPECT_EQ(t->getContentOffset(), t->getMinContainerOffset());
    EXPECT_NE(t->cellAtIndex(0), nullptr) << "the first icons show";
}

}  // namespace

namespace {

using namespace lumo;
using testing_support::centreOf;

struct CoverCase {
    const char* what;
    engine::Node* (*make)();
    bool listTakesTouches;
};

std::ostream& operator<<(std::ostream& os, const CoverCase& c) {
    return os << c.what;
}

// What lies over a screen with an item list: the list leaves its touches only to a panel
// that claims them.
const CoverCase kCovers[] = {
    // A mini-game or a selection panel listens in scene-graph order on the UI layer.
    {"PanelNode", [] { return engine::Node::create(); }, false},
    {"Dialog", []() -> engine::Node* { return BuyFailView::create(); }, false},
    // The found-card pop-up claims no touches: the screen under it stays usable.
    {"CardPopUp", []() -> engine::Node* { return CollectCardView::create(1); }, true},
};

class ListCoverTest : public ListTest, public testing::WithParamInterface<CoverCase> {};

TEST_P(ListCoverTest, OnlyAPanelThatClaimsTouchesKeepsThemFromTheList) {
    fill({{0}, {1}});
    engine::Node* cover = GetParam().make();
    ASSERT_NE(cover, nullptr);
    LumoUiLayer::getInstance()->addChild(cover);
    tap(icon(1));
    EXPECT_EQ(icon(1)->clicks, GetParam().listTakesTouches ? 1 : 0);
    cover->removeFromParent();
    tap(icon(1));
    EXPECT_EQ(icon(1)->clicks, GetParam().listTakesTouches ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Covers, ListCoverTest, testing::ValuesIn(kCovers),
                         [](const testing::TestParamInfo<CoverCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(ListTest, AStepGateOverTheScreenKeepsTheTouchesFromTheList) {
    fill({{0}, {1}});
    // The gate of a step not paid yet is a child of the screen, listening in scene-graph
    // order; its panel comes to the UI layer only later and can be closed.
    MiniStoreView* gate = MiniStoreView::create();
    director()->getRunningScene()->addChild(gate);
    advance(1.5);
    tap(icon(1));
    EXPECT_EQ(icon(1)->clicks, 0);
    gate->removeFromParent();
    tap(icon(1));
    EXPECT_EQ(icon(1)->clicks, 1);
}

}  // namespace
