#include "engine/ui/TableView.h"

#include <gtest/gtest.h>

#include "engine/actions/IntervalActions.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Cells of 100 units along the table (cell 3 is 50 long), numbered by their tag.
class Source : public TableViewDataSource, public TableViewDelegate {
public:
    // A test shortens the list by changing this and then calling reloadData().
    long count = 10;
    // Cell indices in the order in which the taps were reported, so a double report shows up as an
    // extra entry.
    std::vector<long> taps;
    int scrolls = 0;
    int built = 0;

    Size tableCellSizeForIndex(TableView* table, long idx) override {
        // One odd length keeps an index-times-100 shortcut from passing: cell 4 starts at 3 * 100
        // + 50 = 350, not at 400.
        const float len = idx == 3 ? 50.f : 100.f;
        // The length goes on the axis of the table's current direction, so the sizes have to be
        // asked for again after the direction changes.
        return table->getDirection() == ScrollDirection::Horizontal ? Size(len, 80) : Size(80, len);
    }
    TableViewCell* tableCellAtIndex(TableView*, long idx) override {
        ++built;
        TableViewCell* c = TableViewCell::create();
        // The tag carries the requested index, which lets a test tell which request produced a
        // cell.
        c->setTag(static_cast<int>(idx));
        return c;
    }
    long numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        // The index comes from the cell itself; this source sets only the tag, so the table's own
        // numbering is what gets recorded.
        taps.push_back(cell->getIdx());
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

class TableViewTest : public testing_support::EngineTest {
protected:
    // A 100 x 300 vertical table at (50, 100) of the window.
    TableView* makeTable(ScrollDirection dir = ScrollDirection::Vertical) {
        // create() already loads cells, before the direction and the delegate are set; the reload
        // at the end builds them again with everything in place.
        TableView* t = TableView::create(&source_, Size(100, 300));
        t->setDirection(dir);
        t->setTableDelegate(&source_);
        t->setPosition(Vec2(50, 100));
        scene()->addChild(t);
        t->reloadData();
        return t;
    }
    EventDispatcher& input() { return director()->getEventDispatcher(); }
    // The indices of the cells that exist, in order.
    static std::vector<long> shown(const TableView* t) {
        // Kept in the order the table returns them, without sorting, so that the comparisons check
        // the order too.
        std::vector<long> out;
        for (auto* c : t->getVisibleCells())
            out.push_back(c->getIdx());
        return out;
    }

    Source source_;
};

}  // namespace

TEST_F(TableViewTest, VerticalTopDownOffsetsAndVisibleCells) {
    TableView* t = makeTable();
    // 9 cells of 100 and one of 50: 950 long; cell 0 at the top of the container.
    EXPECT_EQ(t->getContainerSize(), Size(100, 950));
    // The lowest offset is view length minus content length: 300 - 950 = -650.
    EXPECT_EQ(t->getMinContainerOffset(), Vec2(0, -650));
    EXPECT_EQ(t->getMaxContainerOffset(), Vec2(0, 0));
    // Offsets are a cell's lower edge, counted up from the container's bottom: 950 - 100 = 850 for
    // cell 0, 950 - 350 = 600 for cell 3 and 950 - 450 = 500 for cell 4.
    EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 850));
    EXPECT_EQ(t->offsetFromIndex(3), Vec2(0, 600));
    EXPECT_EQ(t->offsetFromIndex(4), Vec2(0, 500));
    // At the maximum offset the view shows the container's bottom: the last cells.
    EXPECT_EQ(shown(t), (std::vector<long>{7, 8, 9}));

    // At -650 the view covers 650..950 of the container. Cell 3 lies at 600..650 and merely
    // touches that edge, so it is not among the shown cells.
    t->setContentOffset(t->getMinContainerOffset());
    EXPECT_EQ(shown(t), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(t->cellAtIndex(0)->getTag(), 0);
    // Cell 5 is a valid index but is scrolled out of view, so it has no cell object; indices
    // outside the list give null as well.
    EXPECT_EQ(t->cellAtIndex(5), nullptr);
    EXPECT_EQ(t->cellAtIndex(-1), nullptr);
    EXPECT_EQ(t->cellAtIndex(99), nullptr);
    EXPECT_GT(source_.scrolls, 0);

    // Clamped at both ends.
    t->setContentOffset(Vec2(30, 500));
    // The sideways 30 is dropped too, because the container is exactly as wide as the view.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    t->setContentOffset(Vec2(0, -5000));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -650));

    // A reload with fewer cells keeps the offset within the new content.
    source_.count = 2;
    t->reloadData();
    // Two cells need 200, so the container is held at 300. Its only valid offset is then 0, and
    // the old -650 has to go.
    EXPECT_EQ(t->getContainerSize(), Size(100, 300)) << "never shorter than the view";
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 200)) << "a short list starts at the top";
    EXPECT_EQ(shown(t), (std::vector<long>{0, 1}));
}

TEST_F(TableViewTest, HorizontalCellsRunLeftToRight) {
    TableView* t = makeTable(ScrollDirection::Horizontal);
    EXPECT_EQ(t->getContainerSize(), Size(950, 300));
    // 100 - 950 = -850. Cells are not mirrored as in a vertical table: cell 4 simply starts at
    // 350.
    EXPECT_EQ(t->getMinContainerOffset(), Vec2(-850, 0));
    EXPECT_EQ(t->offsetFromIndex(4), Vec2(350, 0));
    // The view is 100 wide and cell 1 starts at exactly 100, so cell 0 alone is shown.
    EXPECT_EQ(shown(t), (std::vector<long>{0}));
    t->setContentOffset(t->getMinContainerOffset());
    EXPECT_EQ(shown(t), (std::vector<long>{9}));
}

TEST_F(TableViewTest, AnimatedOffsetRunsOverItsDuration) {
    TableView* t = makeTable();
    t->setContentOffsetInDuration(t->getMinContainerOffset(), 0.5f);
    step(15);
    // Midway only the open range is checked, which leaves the course of the movement free.
    const float y = t->getContentOffset().y;
    EXPECT_LT(y, 0);
    EXPECT_GT(y, -650);
    EXPECT_TRUE(t->isScrolling());
    step(15);
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -650));
    EXPECT_FALSE(t->isScrolling());
    // The visible cells must have followed the animation without a reload.
    EXPECT_EQ(shown(t), (std::vector<long>{0, 1, 2}));
}

TEST_F(TableViewTest, TapReportsTheCellUnderTheFinger) {
    makeTable();
    // Window (100, 150) is 50 into the view: cell 9 (container 0..100).
    input().touchBegan(Vec2(100, 150));
    // Off by 3 and 5 units, still inside cell 9 and within the slop.
    input().touchMoved(Vec2(103, 155));  // a little wobble is still a tap
    input().touchEnded(Vec2(103, 155));
    EXPECT_EQ(source_.taps, (std::vector<long>{9}));
}

TEST_F(TableViewTest, AMoveBeyondAFewPixelsScrollsInsteadOfTapping) {
    TableView* t = makeTable();
    // Starts between the limits -650 and 0, so the drag has room both ways.
    t->setContentOffset(Vec2(0, -300));
    input().touchBegan(Vec2(100, 150));
    // Window y 150 is 50 into the view and 350 in the container, which is cell 6 at 300..400.
    EXPECT_NE(t->getTouchedCell(), nullptr);
    input().touchMoved(Vec2(100, 170));
    input().touchMoved(Vec2(100, 190));
    // Passing the slop drops the touched cell, and that is why the release below reports no tap.
    EXPECT_EQ(t->getTouchedCell(), nullptr);
    // Both moves of 20 count in full: -300 + 40 = -260. The distance used to pass the slop is not
    // lost.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -260)) << "moves with the finger once past the slop";
    input().touchEnded(Vec2(100, 190));
    EXPECT_TRUE(source_.taps.empty());
    // The release glides on a little, eases out and stays within the limits.
    step(60);
    EXPECT_FALSE(t->isScrolling());
    // The finger was moving up, so the glide carries the offset further towards 0.
    EXPECT_GT(t->getContentOffset().y, -260);
    EXPECT_LE(t->getContentOffset().y, 0);

    // Dragging beyond the end is clamped.
    input().touchBegan(Vec2(100, 150));
    // The moves add up to 750, more than the distance left to the upper limit.
    input().touchMoved(Vec2(100, 400));
    input().touchMoved(Vec2(100, 900));
    input().touchEnded(Vec2(100, 900));
    step(30);
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
}

TEST_F(TableViewTest, GestureEndedWithoutTap) {
    TableView* t = makeTable();
    input().touchBegan(Vec2(100, 150));
    // With the touched cell cleared while the finger is down, the release has nothing to report.
    t->clearTouchedCell();
    input().touchEnded(Vec2(100, 150));
    EXPECT_TRUE(source_.taps.empty());
    input().touchBegan(Vec2(100, 150));
    input().touchCancelled();
    EXPECT_TRUE(source_.taps.empty()) << "a cancelled touch is no tap";
}

TEST_F(TableViewTest, HiddenTableOrTouchOutsideClaimsNothing) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    // Left at its parent's origin, so its view rectangle is 0..100 by 0..300 and (150, 50) misses
    // it on the right.
    TableView* t = TableView::create(&source_, Size(100, 300));
    t->setTableDelegate(&source_);
    parent->addChild(t);
    t->reloadData();

    // A listener below the table sees the touches the table does not claim.
    int below = 0;
    auto l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        // Returning false counts the touch without claiming it.
        ++below;
        return false;
    };
    // The positive fixed priority places this listener after the table's, so it hears a touch only
    // if the table let it pass.
    input().addListenerWithFixedPriority(l, 1);

    struct Case {
        bool tableVisible, parentVisible;
        Vec2 at;
        bool claimed;
    };
    const Case cases[] = {
        {true, true, {50, 50}, true},
        {true, true, {150, 50}, false},  // outside the view rectangle
        {false, true, {50, 50}, false},
        {true, false, {50, 50}, false},  // an ancestor is hidden
    };
    for (const Case& c : cases) {
        // Both flags are set for each row, so no row depends on the one before.
        t->setVisible(c.tableVisible);
        parent->setVisible(c.parentVisible);
        below = 0;
        input().touchBegan(c.at);
        input().touchEnded(c.at);
        EXPECT_EQ(below == 0, c.claimed) << c.at.x << " " << c.tableVisible << c.parentVisible;
    }
    // Taps add up over the four rows: only the first is claimed, and y 50 at offset 0 is in cell
    // 9.
    EXPECT_EQ(source_.taps, (std::vector<long>{9}));
    // The callback refers to a local variable, so it must not outlive this test.
    input().removeListener(l);
}

TEST_F(TableViewTest, CellsAreDrawnOnlyInsideTheViewRectangle) {
    // A black background means that a red value above 0 can only come from the pictures.
    Compositor::install(1)->setClearColor({0, 0, 0, 255});
    // Every cell holds a white picture far larger than the view.
    RefPtr<Image> img = Image::createWithRGBA(400, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            img->setPixel(x, y, {255, 255, 255, 255});
    RefPtr<Texture> tex = Texture::create(*img);
    TableView* t = makeTable();
    // Only the cells shown now get a picture, so the table must not be reloaded before the frame
    // is taken.
    for (TableViewCell* c : t->getVisibleCells())
        c->addChild(Sprite::createWithTexture(tex.get()));
    step();
    const Image* frame = director()->getLastFrame();
    ASSERT_NE(frame, nullptr);
    auto lit = [&](int x, int winY) {
        // Image rows count from the top and window y from the bottom: in a frame 1024 high, y 110
        // is row 1024 - 1 - 110 = 913.
        return frame->getPixel(x, frame->getHeight() - 1 - winY).r > 0;
    };
    // The view covers window x 50..150, y 100..400.
    EXPECT_TRUE(lit(60, 110));
    EXPECT_TRUE(lit(140, 390));
    EXPECT_FALSE(lit(45, 200)) << "left of the view";
    EXPECT_FALSE(lit(155, 200)) << "right of the view";
    EXPECT_FALSE(lit(100, 95)) << "below the view";
    EXPECT_FALSE(lit(100, 405)) << "above the view";
    // Leaves the director without a painter for the tests that follow.
    director()->setPainter(nullptr);
}

TEST_F(TableViewTest, ContentMovedBetweenCellsKeepsItsActions) {
    // A data source that shows the same node in whichever cell is asked for, as the icon
    // list does with its icons.
    struct Moving : Source {
        // This reference keeps the icon alive while it is between two cells.
        RefPtr<Node> icon = Node::create();
        TableViewCell* tableCellAtIndex(TableView* t, long idx) override {
            TableViewCell* c = Source::tableCellAtIndex(t, idx);
            // Cell 9 is in view at the starting offset, so each reload asks for it.
            if (idx == 9) {
                // The icon has to leave its old cell before it can join the new one. Passing false
                // keeps its actions, which a removal with cleanup would stop.
                if (icon->getParent())
                    icon->removeFromParentAndCleanup(false);
                c->addChild(icon.get());
            }
            return c;
        }
    } moving;
    TableView* t = TableView::create(&moving, Size(100, 300));
    scene()->addChild(t);
    t->reloadData();
    moving.icon->runAction(RotateBy::create(10, 360));
    t->reloadData();
    step();
    // Exactly one action: neither lost with the old cell nor doubled. The rotation below shows
    // that it also still runs.
    EXPECT_EQ(moving.icon->getNumberOfRunningActions(), 1u);
    EXPECT_GT(moving.icon->getRotation(), 0);
}

TEST_F(TableViewTest, CreateLoadsTheCellsAndADirectionChangeLaysThemOutAgain) {
    TableView* t = TableView::create(&source_, Size(100, 300));
    EXPECT_EQ(t->getNumberOfCells(), 10);
    EXPECT_GT(source_.built, 0) << "cells are asked for before create returns";
    EXPECT_EQ(t->getContainerSize(), Size(100, 950));
    // No reload follows; the change itself must ask for the sizes again along the new axis.
    t->setDirection(ScrollDirection::Horizontal);
    EXPECT_EQ(t->getContainerSize(), Size(950, 300));
    EXPECT_EQ(t->offsetFromIndex(4), Vec2(350, 0));
}

// An icon list at a fixed priority takes the touch before a node drawn over it; turned off,
// it takes none, and turned on again it listens at the same priority.
TEST_F(TableViewTest, FixedPriorityTakesTheTouchBeforeWhatIsDrawnAbove) {
    TableView* t = makeTable();
    t->setTouchPriority(-1);
    // Counts the touches that reach the cover.
    int coverBegan = 0;
    Node* cover = Node::create();
    // As large as the window and added after the table, so in drawing order it would be asked
    // first.
    cover->setContentSize(Size(768, 1024));
    scene()->addChild(cover);
    TouchTaker coverTouches;
    // The callback returns true each time, so a touch that reaches the cover first would be lost
    // to the table.
    coverTouches.listen(cover, TouchTaker::kSceneGraph,
                        {[&](Touch*, Event*) { return ++coverBegan > 0; }, {}, {}, {}});
    const long before = static_cast<long>(source_.taps.size());
    // 40 across and 250 up in the view, which is cell 7 at offset 0.
    input().touchBegan(Vec2(90, 350));
    input().touchEnded(Vec2(90, 350));
    EXPECT_EQ(coverBegan, 0);
    EXPECT_EQ(static_cast<long>(source_.taps.size()), before + 1);

    t->setTouchEnabled(false);
    input().touchBegan(Vec2(90, 350));
    input().touchEnded(Vec2(90, 350));
    // With the table off, the same touch reaches the cover.
    EXPECT_EQ(coverBegan, 1);
    t->setTouchEnabled(true);
    EXPECT_EQ(t->getTouchPriority(), -1);
    input().touchBegan(Vec2(90, 350));
    input().touchEnded(Vec2(90, 350));
    // Still 1 from the round before: the table is ahead of the cover again.
    EXPECT_EQ(coverBegan, 1);
}

namespace {

struct FlingCase {
    const char* name;
    float from;    // content offset when the finger goes down
    float stroke;  // the last move of the finger, window pixels up (+) or down (-)
    bool toStart;  // flung towards the first cells (offset 0) or the last ones
};

std::ostream& operator<<(std::ostream& os, const FlingCase& c) {
    return os << c.name;
}

class TableFlingTest : public TableViewTest, public testing::WithParamInterface<FlingCase> {};

// The last move is fast and ends inside the limits: only the glide after the release can
// carry the list past its end, and it must stop there.
TEST_P(TableFlingTest, AListFlungPastItsEndStopsAtIt) {
    TableView* t = makeTable();
    const float lo = t->getMinContainerOffset().y, hi = t->getMaxContainerOffset().y;
    ASSERT_LT(lo, hi);
    t->setContentOffset(Vec2(0, GetParam().from));
    const Vec2 down(100, 250);
    const float nudge = GetParam().stroke > 0 ? 10.f : -10.f;  // past the slop
    input().touchBegan(down);
    input().touchMoved(down + Vec2(0, nudge));
    input().touchMoved(down + Vec2(0, nudge + GetParam().stroke));
    const float released = t->getContentOffset().y;
    ASSERT_GT(released, lo);
    ASSERT_LT(released, hi) << "the finger itself stayed inside the limits";
    input().touchEnded(down + Vec2(0, nudge + GetParam().stroke));
    ASSERT_TRUE(t->isScrolling()) << "the release glides on";
    for (int frame = 0; frame < 120 && t->isScrolling(); ++frame) {
        step(1);
        ASSERT_GE(t->getContentOffset().y, lo) << "frame " << frame;
        ASSERT_LE(t->getContentOffset().y, hi) << "frame " << frame;
    }
    EXPECT_FALSE(t->isScrolling());
    EXPECT_EQ(t->getContentOffset().y, GetParam().toStart ? hi : lo);
}

INSTANTIATE_TEST_SUITE_P(Flings, TableFlingTest,
                         testing::Values(FlingCase{"TowardsTheFirstCells", -300, 200, true},
                                         FlingCase{"TowardsTheLastCells", -300, -200, false}),
                         [](const testing::TestParamInfo<FlingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
