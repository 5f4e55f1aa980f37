/*
 * Drives the widget that shows the coin balance and opens the game selection panel, by tapping
 * nodes and looking at what appears on the UI layer. The fixture launches the app and puts the
 * widget on the main layer. The panel comes and goes as a child of the UI layer, so panel() looks
 * it up afresh at each call. Requests to the host are read from the recorded bridge calls, which
 * is how ads are counted.
 */
#include "minigames/MiniGameView.h"

#include <gtest/gtest.h>

#include "app/GameViews.h"
#include "app/LumoMainLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoUiLayer.h"
#include "engine/render/Label.h"
#include "minigames/SelectGameView.h"
#include "state/LumoData.h"
#include "support/GameTest.h"
#include "support/Touches.h"

namespace {

using namespace lumo;
using testing_support::GameTest;
using testing_support::tap;
using testing_support::tapAt;

class MiniGameHubTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
        widget_ = MiniGameView::create();
        LumoMainLayer::getInstance()->addChild(widget_);
    }
    engine::Node* widgetNode(const char* name) {
        return LumoReaderManager::findNode(widget_, name, "minigame/minigame.csb");
    }
    // Null means that the panel is closed, and the tests use it as that check.
    SelectGameView* panel() {
        for (engine::Node* c : LumoUiLayer::getInstance()->getChildren()) {
            if (auto* p = dynamic_cast<SelectGameView*>(c))
                return p;
        }
        return nullptr;
    }
    // Needs an open panel, since panel() gives null otherwise.
    engine::Node* panelNode(const char* name) {
        return LumoReaderManager::findNode(panel(), name, "minigame/selectgame.csb");
    }
    // Counts from the recorded call list, so the number adds up over openings until the calls are
    // cleared.
    int interstitials() const {
        int n = 0;
        for (const auto& m : hostCalls())
            n += m == "showChartBoostJNI";
        return n;
    }

    MiniGameView* widget_ = nullptr;
};

TEST_F(MiniGameHubTest, ANewCoinBalanceShowsWithinATenthOfASecond) {
    auto* count = dynamic_cast<engine::Label*>(widgetNode("num"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "0");
    // The balance is set on the shared data and not on the widget, so the label has to pick it up
    // by itself.
    LumoData::getInstance()->setCoinNum(130);
    advance(0.1);
    EXPECT_EQ(count->getString(), "130");
}

TEST_F(MiniGameHubTest, TheGameButtonPulsesAndOpensTheSelectionPanel) {
    engine::Node* button = widgetNode("minigame");
    // The resting scale is read before time passes; half a second later the pulse is at its peak
    // of 1.2 times that.
    const float s = button->getScale();
    advance(0.5);
    EXPECT_NEAR(button->getScale(), 1.2f * s, 0.01f);
    tapAt(engine::Vec2(5, 5));  // beside it: nothing
    EXPECT_EQ(panel(), nullptr);
    tap(button);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(interstitials(), 1);
}

TEST_F(MiniGameHubTest, ThreeOpeningsAskForThreeInterstitials) {
    for (int i = 0; i < 3; ++i) {
        tap(widgetNode("minigame"));
        ASSERT_NE(panel(), nullptr);
        tap(panelNode("close"));
        EXPECT_EQ(panel(), nullptr);
    }
    EXPECT_EQ(interstitials(), 3);
}

TEST_F(MiniGameHubTest, TheOpenPanelTakesEveryTouch) {
    tap(widgetNode("minigame"));
    ASSERT_NE(panel(), nullptr);
    // The widget's button under the dimmed panel does not open a second one.
    tap(widgetNode("minigame"));
    int panels = 0;
    for (engine::Node* c : LumoUiLayer::getInstance()->getChildren())
        panels += dynamic_cast<SelectGameView*>(c) != nullptr;
    EXPECT_EQ(panels, 1);
}

// A game starts by its number: it covers the screen on the UI layer with the banner hidden,
// and the panel goes. A number the game does not have leaves the panel open, its button
// bouncing.
TEST_F(MiniGameHubTest, TheGameButtonsStartTheirGamesByNumber) {
    int asked = 0;
    engine::ViewRegistry::set(views::kMiniGame, [&asked](int game) -> engine::Node* {
        asked = game;
        if (game == 3)
            return nullptr;  // not in the game
        engine::Node* n = engine::Node::create();
        n->setName("game");
        return n;
    });
    const std::pair<const char*, int> cases[] = {{"dadishu", 1}, {"jieshuiguo", 2}, {"rongpingzi", 3}};
    for (auto [button, number] : cases) {
        SCOPED_TRACE(button);
        // Round 1 leaves a game node behind, so the layer is emptied, and the banner is shown
        // again so that hiding it makes a fresh host call.
        LumoUiLayer::getInstance()->removeAllChildren();
        LumoData::getInstance()->setBannerVisible(true);
        tap(widgetNode("minigame"));
        // Cleared only after the panel is open, because opening it makes a host call of its own
        // that would spoil the exact comparison below.
        bridge_->clearCalls();
        audio_->clearCalls();
        tap(panelNode(button));
        EXPECT_EQ(asked, number);
        EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayEffect, "click_btn.mp3"), 1u);
        const bool started = number != 3;
        EXPECT_EQ(panel() == nullptr, started);
        EXPECT_EQ(LumoUiLayer::getInstance()->getChildByName("game") != nullptr, started);
        EXPECT_EQ(hostCalls(), started ? std::vector<std::string>{"hideAdmobJNI"}
                                       : std::vector<std::string>{});
    }
}

}  // namespace
