#include "framework/MoveToolView.h"

#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"
#include "framework/TrayFixture.h"

namespace {

using namespace lumo;
using tray_fixture::FixtureTray;
using tray_fixture::TrayTest;

class MoveToolViewTest : public TrayTest {
protected:
    // A swipe on the strip from x0 to x1 (y 250, above every tool), a move per step.
    void swipe(float x0, float x1) {
        down(x0, 250);
        for (int i = 1; i <= 4; ++i) {
            move(x0 + (x1 - x0) * float(i) / 4, 250);
            step();
        }
        up(x1, 250);
    }
    static float pagesX(FixtureTray* t) { return t->getToolRoot()->getPositionX(); }
};

TEST_F(MoveToolViewTest, EntranceScrollsEveryPagePastWithoutAPageChange) {
    FixtureTray* t = FixtureTray::create(3);
    scene()->addChild(t);
    EXPECT_FLOAT_EQ(pagesX(t), -2 * 768.f);
    advance(0.3);
    EXPECT_GT(pagesX(t), -2 * 768.f);
    EXPECT_LT(pagesX(t), 0.f);
    advance(0.3);
    EXPECT_FLOAT_EQ(pagesX(t), 0.f);
    EXPECT_EQ(t->getCurrentPage(), 1);
    EXPECT_EQ(t->pageChanges, 0);
}

TEST_F(MoveToolViewTest, SwipesTurnOnePageOnlyBeyondASeventhOfTheWidth) {
    const float turn = 768.f * (1.f / 7.f);
    struct Case {
        int from;
        float x0, x1;
        int to;
    } cases[] = {
        {1, turn, 0, 1},           // exactly a seventh to the left: no change
        {1, turn + 1, 0, 2},       // slightly more: the next page
        {2, 0, turn, 2},           // exactly a seventh to the right
        {2, 0, turn + 1, 1},       // slightly more: back one page
        {1, 0, 400, 1},            // page 1: a swipe right only bounces
        {3, 500, 100, 3},          // last page: a swipe left only bounces
        {1, 700, 100, 2},          // a long swipe still turns one page
    };
    for (const Case& c : cases) {
        FixtureTray* t = stage();
        t->setCurrentPage(c.from);
        t->setLastPage(c.from);
        t->onInitPage(true);
        advance(0.3);
        swipe(c.x0, c.x1);
        EXPECT_EQ(t->getCurrentPage(), c.to) << "from " << c.from << " by " << c.x1 - c.x0;
        EXPECT_EQ(t->pageChanges, c.to != c.from ? 1 : 0);
        EXPECT_EQ(t->clicks, 0);
        advance(0.25);
        EXPECT_FLOAT_EQ(pagesX(t), float(1 - c.to) * 768.f);
        t->removeFromParent();
        LumoEffectLayer::getInstance()->removeFromParent();
    }
}

TEST_F(MoveToolViewTest, PagesFollowTheFingerAndATapOnTheStripRealigns) {
    FixtureTray* t = stage();
    down(700, 250);
    move(650, 250);
    EXPECT_FLOAT_EQ(pagesX(t), -50.f);
    move(630, 260);
    EXPECT_FLOAT_EQ(pagesX(t), -70.f);
    EXPECT_FLOAT_EQ(t->getToolRoot()->getPositionY(), 0.f);
    up(690, 250);  // a short tap-like end on "bg": no page change, no hook
    EXPECT_EQ(t->getCurrentPage(), 1);
    EXPECT_EQ(t->clicks, 0);
    EXPECT_NE(t->getToolRoot()->getActionByTag(MoveToolView::kPageMoveTag), nullptr);
    advance(0.2);
    EXPECT_FLOAT_EQ(pagesX(t), 0.f);
}

TEST_F(MoveToolViewTest, LiftingAToolInTheMiddleOfASwipeSnapsThePagesBack) {
    FixtureTray* t = stage();
    down(250, 60);
    move(170, 60);
    EXPECT_FLOAT_EQ(pagesX(t), -80.f);
    move(170, 130);  // 70 up: the brush is lifted
    ASSERT_TRUE(t->getIsDragging());
    EXPECT_NE(t->getToolRoot()->getActionByTag(MoveToolView::kPageMoveTag), nullptr);
    advance(0.2);
    EXPECT_FLOAT_EQ(pagesX(t), 0.f);
    move(100, 300);
    EXPECT_FLOAT_EQ(pagesX(t), 0.f) << "a lifted tool does not drag the pages";
    up(100, 300);
    EXPECT_EQ(t->getCurrentPage(), 1);
    advance(0.4);
}

TEST_F(MoveToolViewTest, DotsAreCentredWithTheCurrentPageMarked) {
    for (int pages : {1, 3}) {
        FixtureTray* t = stage(pages);
        engine::Node* dots = t->getPageDots();
        ASSERT_NE(dots, nullptr);
        ASSERT_EQ(dots->getChildrenCount(), size_t(pages));
        const auto dot = [&](int i) { return static_cast<engine::Sprite*>(dots->getChildren()[i]); };
        EXPECT_EQ(dot(0)->getTextureName(), "common/page_c.png");
        for (int i = 1; i < pages; ++i)
            EXPECT_EQ(dot(i)->getTextureName(), "common/page_n.png");
        // The row is centred on the window: the middle dot (the only one for one page) at W / 2.
        EXPECT_FLOAT_EQ(dot(pages / 2)->getPositionX(), 384.f);
        EXPECT_FLOAT_EQ(dot(0)->getPositionX() + dot(pages - 1)->getPositionX(), 768.f);
        if (pages == 3) {
            t->setCurrentPage(3);
            t->onInitPage(true);
            EXPECT_EQ(dots->getChildrenCount(), 3u);
            EXPECT_EQ(dot(2)->getTextureName(), "common/page_c.png");
            EXPECT_EQ(dot(0)->getTextureName(), "common/page_n.png");
            EXPECT_EQ(t->pageChanges, 1);
            t->onInitPage(true);
            EXPECT_EQ(t->pageChanges, 1) << "only a changed page is decoded";
        }
        t->removeFromParent();
        LumoEffectLayer::getInstance()->removeFromParent();
    }
}

// The dot row takes taps: a tap turns to the page of the dot nearest the finger, within a
// band 80 design units tall; a swipe that starts on the dots still swipes.
TEST_F(MoveToolViewTest, ATapOnTheDotsTurnsToThatPage) {
    // Three dots at x 342, 384 and 426, y 21 (the window is the design frame here).
    struct Case {
        const char* name;
        int from;
        engine::Vec2 down, up;
        int to;
    } cases[] = {
        {"the third dot", 1, {426, 5}, {426, 5}, 3},
        {"the first dot", 3, {342, 5}, {345, 8}, 1},
        {"between two dots: the nearer", 1, {400, 5}, {400, 5}, 2},
        {"beside the row, in its band", 1, {455, 5}, {455, 5}, 3},
        {"the dot of the page shown", 2, {384, 5}, {384, 5}, 2},
        {"above the band: the strip's tap", 1, {426, 250}, {426, 250}, 1},
        {"a swipe from a dot swipes", 1, {426, 5}, {250, 5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTray* t = stage();
        t->setCurrentPage(c.from);
        t->setLastPage(c.from);
        t->onInitPage(true);
        advance(0.3);
        down(c.down.x, c.down.y);
        if (c.up != c.down) {
            move(c.up.x, c.up.y);
            step();
        }
        up(c.up.x, c.up.y);
        EXPECT_EQ(t->getCurrentPage(), c.to);
        EXPECT_EQ(t->clicks, 0);
        advance(0.25);
        EXPECT_FLOAT_EQ(pagesX(t), float(1 - c.to) * 768.f);
        t->removeFromParent();
        LumoEffectLayer::getInstance()->removeFromParent();
    }
    FixtureTray* t = stage();
    EXPECT_EQ(t->getDotPageAt({426, 21 + 41}), 0) << "the band is 80 units tall";
    EXPECT_EQ(t->getDotPageAt({426, 21 + 39}), 3);
}

// The first paged tray of a run nudges its pages once after its entrance; later trays do
// not, nor does any tray once the player has turned a page.
TEST_F(MoveToolViewTest, TheFirstPagedTrayShowsOnceThatItPages) {
    MoveToolView::setPageHintDue(true);  // as in a new run
    FixtureTray* first = FixtureTray::create(3);
    scene()->addChild(first);
    advance(0.6 + MoveToolView::kHintDelay - 0.05);
    EXPECT_FLOAT_EQ(pagesX(first), 0.f) << "the entrance ends on page 1 and waits";
    advance(MoveToolView::kHintSeconds + 0.04);
    EXPECT_LT(pagesX(first), -MoveToolView::kHintNudge * 0.9f);
    advance(MoveToolView::kHintSeconds + 0.1);
    EXPECT_FLOAT_EQ(pagesX(first), 0.f);
    EXPECT_EQ(first->pageChanges, 0) << "the hint turns no page";
    EXPECT_FALSE(MoveToolView::isPageHintDue());
    first->removeFromParent();

    FixtureTray* second = FixtureTray::create(3);
    scene()->addChild(second);
    for (int i = 0; i < 30; ++i) {
        advance(0.1);
        if (i >= 6) {
            EXPECT_FLOAT_EQ(pagesX(second), 0.f);
        }
    }
    second->removeFromParent();

    // In a new run the hint is due again, and a page the player turns first puts it off.
    engine::resetProcessState();
    ASSERT_TRUE(MoveToolView::isPageHintDue());
    FixtureTray* t = stage();  // the entrance is over, the hint still to come
    down(426, 5);
    up(426, 5);
    EXPECT_EQ(t->getCurrentPage(), 3);
    EXPECT_FALSE(MoveToolView::isPageHintDue());
    advance(3);
    EXPECT_FLOAT_EQ(pagesX(t), -2 * 768.f);
}

}  // namespace
