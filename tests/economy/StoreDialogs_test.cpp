/*
 * Taps at screen points, moves the clock and reports closed reward videos, then reads what the
 * shop dialogs and the paid step gate show and store. The first test puts dialogs on LumoUiLayer
 * and counts the touches that get past them to a listener underneath. The gate tests add a
 * MiniStoreView to holder_, whose panel then goes onto that same layer, and open the step with
 * coins or with videos. An uiCount() of zero means no dialog or panel was left behind. The gate
 * and its panel appear one after the other, so the clock must advance before the panel is tapped.
 */
#include "economy/StoreDialogs.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/GameViews.h"
#include "app/LumoReaderManager.h"
#include "economy/MiniStoreView.h"
#include "engine/render/Label.h"
#include "engine/ui/LoadingBar.h"
#include "state/MapManager.h"
#include "support/StoreTest.h"

namespace {

using namespace lumo;
using testing_support::StoreTest;
using testing_support::tap;
using testing_support::tapAt;
using testing_support::touches;

class DialogTest : public StoreTest {};

TEST_F(DialogTest, EveryDialogClosesOnceAndTakesNoTouchFromBelowWhileOpen) {
    // The way to the mini-games closes its dialog; the selection panel it opens has tests of
    // its own.
    engine::ViewRegistry::set(views::kSelectGameView, nullptr);
    int below = 0;
    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    // The comma expression counts the touch and then returns true to claim it, so the counter
    // holds exactly the touches that got past the dialog.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    // The icon list's priority: a dialog comes before it.
    touches().addListenerWithFixedPriority(listener, -1);
    struct Case {
        const char* what;
        // A factory instead of a ready view: each dialog is created when its turn comes, and a
        // dialog with two ways out gets a fresh instance for each button.
        std::function<LumoModalView*()> make;
        const char* button;
    };
    const Case cases[] = {
        {"buy", [] { return BuyView::create(); }, "close"},
        {"confirm yes", [] { return BuyConfimView::create(); }, "yes"},
        {"confirm no", [] { return BuyConfimView::create(); }, "no"},
        {"not enough", [] { return BuyFailView::create(); }, "close"},
        {"not enough, games", [] { return BuyFailView::create(); }, "minigame"},
        {"no video", [] { return VideoFailView::create(); }, "ok"},
    };
    for (const Case& c : cases) {
        LumoModalView* d = c.make();
        ASSERT_NE(d, nullptr) << c.what;
        LumoUiLayer::getInstance()->addChild(d);
        engine::Node* button = d->getButton(c.button);
        ASSERT_NE(button, nullptr) << c.what;
        EXPECT_GE(button->getContentSize().width, 80) << c.what << ": a child's finger";
        EXPECT_GE(button->getContentSize().height, 80) << c.what;
        // Worked out before the first tap, because the button leaves with its dialog. The same
        // point is tapped again later, when nothing covers the listener.
        const engine::Vec2 at = testing_support::centreOf(button);
        tapAt(engine::Vec2(5, 5));  // the grey layer: taken, nothing happens
        EXPECT_EQ(uiCount(), 1u) << c.what;
        EXPECT_EQ(below, 0) << c.what;
        tapAt(at);
        EXPECT_EQ(uiCount(), 0u) << c.what;
        tapAt(at);  // the second tap reaches what is below
        EXPECT_EQ(below, 1) << c.what;
        // Back to zero so that the next case can again expect no touch before closing and exactly
        // one after.
        below = 0;
        step();
    }
    // The spinner takes every touch until the video closes.
    LumoUiLayer::getInstance()->addChild(VideoLoadingView::create());
    tapAt(engine::Vec2(384, 512));
    EXPECT_EQ(below, 0);
    // The listener's lambda holds a reference to a local variable, so it must be unregistered
    // before the test returns.
    touches().removeListener(listener);
}

// The amount given to addCoinNum is the price. The bar shows coins / price as a percentage capped
// at 100: 5 of 10 gives 50, and 25 of 10 gives 100 while the number label still reads 25.
TEST_F(DialogTest, ThePurchaseDialogShowsTheCoinsAgainstThePrice) {
    struct Case {
        int coins;
        float percent;
    };
    for (const Case c : {Case{0, 0}, Case{5, 50}, Case{10, 100}, Case{25, 100}}) {
        setCoins(c.coins);
        BuyView* buy = BuyView::create();
        buy->addCoinNum(10);
        engine::Node* ui = buy->getUINode();
        auto* num = dynamic_cast<engine::Label*>(LumoReaderManager::findNode(ui, "buy/num", ""));
        auto* max = dynamic_cast<engine::Label*>(LumoReaderManager::findNode(ui, "buy/max", ""));
        auto* bar = dynamic_cast<engine::LoadingBar*>(LumoReaderManager::findNode(ui, "buy/progress", ""));
        // A cast yields null when the node is missing or of another type. Stopping here keeps the
        // lines below from dereferencing it.
        ASSERT_TRUE(num && max && bar);
        EXPECT_EQ(num->getString(), std::to_string(c.coins));
        EXPECT_EQ(max->getString(), "10");
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent);
    }
}

// ---- the step gate --------------------------------------------------------------------------

class GateTest : public StoreTest {
protected:
    // A gate for the prince's make-up (6 videos) whose step is not bought yet.
    MiniStoreView* addGate(int scene = 8) {
        // createGate returns null for a step that is already bought, and start-up buys them all,
        // so the records are reset before the gate is made.
        for (auto& m : MapManager::getInstance()->records())
            m.buyOpen = false;
        // The call-back only counts, which lets a test tell a gate that opened once from one that
        // opened twice or not at all.
        MiniStoreView* gate = MiniStoreView::createGate(scene, [this] { ++opened_; });
        holder_->addChild(gate);
        return gate;
    }
    // Searches from getUINode(), not from the gate itself, because the panel hangs on the UI layer
    // and is no child of the gate.
    engine::Node* part(MiniStoreView* gate, const char* path) {
        return LumoReaderManager::findNode(gate->getUINode(), path, "ministore.csb");
    }
    // A missing label gives "?", which matches no expected number, so the comparison fails instead
    // of the test crashing.
    std::string label(MiniStoreView* gate, const char* path) {
        auto* l = dynamic_cast<engine::Label*>(part(gate, path));
        return l ? l->getString() : "?";
    }
    // A missing bar gives -1, a value outside the 0 to 100 range of a real percentage.
    float bar(MiniStoreView* gate, const char* path) {
        auto* b = dynamic_cast<engine::LoadingBar*>(part(gate, path));
        return b ? b->getPercent() : -1;
    }
    // Reports the end of a video, then lets a frame and 0.35 s pass. Tests read the result
    // straight afterwards, so this wait has to cover the gate's check of the counter.
    void videoClosed() {
        notifyRewardVideoClosed();
        step();
        advance(0.35);
    }
    // Counts openings over the whole test. A test that makes several gates sets it back to zero
    // for each.
    int opened_ = 0;
};

// The gate is hidden at first, visible by 1.35 s, and has its panel up by 2.35 s. With 150 coins
// against a price of 100 the label shows all 150, but the bar stops at 100.
TEST_F(GateTest, AppearsThenShowsItsPanelWithTheCoinsAndVideos) {
    setCoins(150);
    MiniStoreView* gate = addGate();
    EXPECT_EQ(LumoData::getInstance()->getRewardVideoStepView(), gate);
    EXPECT_FALSE(gate->isVisible());
    advance(1.35);
    EXPECT_TRUE(gate->isVisible());
    EXPECT_FALSE(gate->isPanelShown());
    advance(1.0);
    ASSERT_TRUE(gate->isPanelShown());
    EXPECT_EQ(gate->getUINode()->getParent(), LumoUiLayer::getInstance());
    EXPECT_EQ(label(gate, "buy/num"), "150");
    EXPECT_EQ(label(gate, "buy/max"), "100");
    EXPECT_FLOAT_EQ(bar(gate, "buy/progress"), 100);
    EXPECT_EQ(label(gate, "video/num"), "0");
    EXPECT_EQ(label(gate, "video/max"), "6");
    EXPECT_FLOAT_EQ(bar(gate, "video/progress"), 0);
}

TEST_F(GateTest, OnlyGatedStepsThatAreNotBoughtGetAGate) {
    // Scene 7 does have a gate entry, as the table below shows. It gets no gate here because its
    // step counts as bought.
    EXPECT_EQ(MiniStoreView::createGate(7, nullptr), nullptr) << "start-up buys every step";
    EXPECT_EQ(MiniStoreView::createGate(5, nullptr), nullptr);
    struct Case {
        int scene, step, videos;
    };
    for (const Case c : {Case{7, 4, 3}, Case{8, 5, 6}, Case{9, 6, 9}}) {
        const StepGate* g = MiniStoreView::gateOf(c.scene);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->mapStep, c.step);
        EXPECT_EQ(g->coinNum, 100);
        EXPECT_EQ(g->videoNum, c.videos);
    }
}

TEST_F(GateTest, TheVideoCounterIsOneForEveryGateAndChecksOnlyAfterAVideo) {
    struct Case {
        int scene;
        int counter;
        int videosToOpen;
    };
    // Counter 5: make-up (6) opens after one more; spa (3) opens on the next, though it is
    // past 3 already; dress-up (9) needs four.
    for (const Case c : {Case{8, 5, 1}, Case{7, 5, 1}, Case{9, 5, 4}}) {
        LumoData::getInstance()->setRewardVideoStepNum(c.counter);
        opened_ = 0;
        MiniStoreView* gate = addGate(c.scene);
        advance(2.5);
        EXPECT_EQ(opened_, 0) << "no check before a video";
        // Starts at 1 to leave the last video for after the checks. For the dress-up case three
        // videos bring the counter from 5 to 8 and the gate must still stand; the fourth makes 9
        // and opens it. The other two cases skip the loop.
        for (int i = 1; i < c.videosToOpen; ++i)
            videoClosed();
        EXPECT_EQ(opened_, 0) << c.scene;
        EXPECT_EQ(gate->getParent(), holder_);
        videoClosed();
        EXPECT_EQ(opened_, 1) << c.scene;
        // Read from the store instead of LumoData, so this also proves that the count was saved.
        // Opening does not reset it: 5 + 1 gives 6, and 5 + 4 gives 9.
        EXPECT_EQ(store_->getInteger("rewardVideoStepNum"), c.counter + c.videosToOpen);
        EXPECT_EQ(LumoData::getInstance()->getRewardVideoStepView(), nullptr);
        EXPECT_EQ(uiCount(), 0u) << "the panel went with the gate";
        const int step = MiniStoreView::gateOf(c.scene)->mapStep;
        EXPECT_TRUE(MapManager::getInstance()->getMap(step).buyOpen);
    }
}

TEST_F(GateTest, CloseTwiceClosesOnceAndThePadlockBringsThePanelBack) {
    MiniStoreView* gate = addGate();
    advance(2.9);
    engine::Node* close = part(gate, "bg/close");
    const engine::Vec2 at = testing_support::centreOf(close);
    tapAt(at);
    // An opacity of 254 is the visible sign that the first tap was accepted. It must be 255 again
    // once the panel is back, as checked at the end.
    EXPECT_EQ(close->getOpacity(), 254);
    tapAt(at);  // during the closing animation: ignored
    advance(1.5);
    EXPECT_FALSE(gate->isPanelShown());
    EXPECT_EQ(uiCount(), 0u);
    // The padlock is a child of the gate, so it can still be tapped while the panel is gone from
    // the UI layer.
    tap(gate->getChildByName(MiniStoreView::kPadlockNode));
    EXPECT_TRUE(gate->isPanelShown());
    EXPECT_EQ(part(gate, "bg/close")->getOpacity(), 255);
}

TEST_F(GateTest, BuyingWithCoinsOpensTheStepAndLeavesNoPanelBehind) {
    setCoins(100);
    MiniStoreView* gate = addGate();
    engine::RefPtr<MiniStoreView> keep(gate);  // still readable once it has gone
    advance(3.5);
    tap(part(gate, "buy/buy"));
    ASSERT_NE(dialog<BuyConfimView>(), nullptr);
    // "Yes" within the 1.4 s the panel takes to go: the gate goes first.
    ASSERT_TRUE(press<BuyConfimView>("yes"));
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(gate->getParent(), nullptr);
    EXPECT_EQ(uiCount(), 0u) << "the panel left with the gate";
    EXPECT_EQ(store_->getInteger("rewardVideoStepNum"), 0) << "coins do not count videos";
    // Runs past the 1.4 s closing animation, so that a leftover step of it, firing after the gate
    // has gone, would show up here.
    advance(2);
    EXPECT_EQ(uiCount(), 0u);
}

TEST_F(GateTest, TooFewCoinsAndNoVideoEachSaySo) {
    // One coin below the price of 100, the largest amount that must still be refused. The refusal
    // leaves it untouched.
    setCoins(99);
    MiniStoreView* gate = addGate();
    advance(3.5);
    tap(part(gate, "buy/buy"));
    EXPECT_NE(dialog<BuyFailView>(), nullptr);
    ASSERT_TRUE(press<BuyFailView>("close"));
    EXPECT_EQ(coins(), 99);
    // Tapping "buy" sends the panel away even though the purchase fails. Wait until it has gone,
    // bring it back with the padlock, and wait again before using the video button.
    advance(1.5);
    tap(gate->getChildByName(MiniStoreView::kPadlockNode));
    advance(1.5);
    tap(part(gate, "video/see"));
    EXPECT_NE(dialog<VideoFailView>(), nullptr);
    EXPECT_TRUE(gate->isPanelShown()) << "the panel stays";
    EXPECT_EQ(opened_, 0);
}

}  // namespace
