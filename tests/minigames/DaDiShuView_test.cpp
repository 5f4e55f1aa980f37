/*
 * Plays the mole game headless, with taps sent through the real input path and time moved on by
 * hand. Each test gets a freshly started game from SetUp, brings up moles or bombs, taps them and
 * lets a set time pass. It then compares the score, the labels, the recorded sounds, the overlays
 * and the coins. Order matters: a mole has to rise before it is tapped, and the delays after a hit
 * or a bomb have to run out before their results are checked.
 */
#include "minigames/DaDiShuView.h"

#include <gtest/gtest.h>

#include "app/LumoMainLayer.h"
#include "app/LumoUiLayer.h"
#include "engine/render/Label.h"
#include "engine/scene/Sprite.h"
#include "minigames/MiniGameTest.h"

namespace {

using namespace lumo;
using engine::RecordingAudio;

class DaDiShuTest : public testing_support::MiniGameTest {
protected:
    // Held by the UI layer as its child once started. After a test leaves this game through a
    // panel's button, it no longer calls methods on it.
    DaDiShuView* game_ = nullptr;

    // The base SetUp has to come first, because it launches the layers that start() adds the game
    // to. A failed assertion here keeps the test body from running.
    void SetUp() override {
        MiniGameTest::SetUp();
        game_ = start(DaDiShuView::create());
        ASSERT_NE(game_, nullptr);
    }
    // A missing node, or one that is not a Label, gives "(none)", so the comparison fails with a
    // readable text instead of a null access.
    std::string label(const char* name) const {
        auto* l = dynamic_cast<engine::Label*>(find(game_->getUINode(), name));
        return l ? l->getString() : "(none)";
    }
    // A new mole (or bomb) of the kind asked for, once it has risen.
    DiShuView* risenMole(bool bomb, DaDiShuView* game = nullptr) {
        game = game ? game : game_;
        // Needs fewer than ten moles up. With every hole taken nothing is added, and back() would
        // be an older mole.
        game->onAddDiShu();
        DiShuView* m = game->getActiveMoles().back();
        // Overrides whatever kind the game gave the mole, so the test does not depend on the
        // random choice.
        m->setIsZhaDan(bomb);
        // The extra 0.05 s puts the mole safely past the end of its rise.
        advance(DiShuView::kRiseSeconds + 0.05);
        return m->getIsDied() ? nullptr : m;
    }
    void tapMole(DiShuView* m) { tapNode(m->getSprite()); }
};

TEST_F(DaDiShuTest, ClockCountsDownInMinutesAndSecondsAndEndsOneSecondAfterZero) {
    struct Case {
        double at;
        const char* shown;
    };
    EXPECT_EQ(label("shijian"), "01:00");
    // Nobody taps: moles and bombs come and go, and only the clock ends the game.
    double now = 0;
    for (Case c : {Case{1, "00:59"}, Case{10, "00:50"}, Case{51, "00:09"}, Case{60, "00:00"}}) {
        // Advances only by the difference, since the times in the table count from the start of
        // the game: 1, 9, 41 and 9 seconds.
        advance(c.at - now);
        now = c.at;
        EXPECT_EQ(label("shijian"), c.shown) << "after " << c.at << " s";
        EXPECT_FALSE(game_->getIsOver());
    }
    advance(1);
    EXPECT_TRUE(game_->getIsOver());
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/dishu/guoguan.mp3"), 1u);
    EXPECT_EQ(overlay<DaDiShuGameOverView>(game_), nullptr) << "the panel comes 0.1 s later";
    advance(0.1);
    auto* panel = overlay<DaDiShuGameOverView>(game_);
    ASSERT_NE(panel, nullptr);
    auto* shown = dynamic_cast<engine::Label*>(find(panel, "coin"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), "0") << "no hits pay nothing";
    EXPECT_EQ(coins(), 0);
}

TEST_F(DaDiShuTest, AMoleTappedTwiceCountsOnceAndAnEmptyHoleDoesNothing) {
    DiShuView* mole = risenMole(false);
    ASSERT_NE(mole, nullptr);
    // The point is taken before the first tap, so both taps land on the same spot whatever the hit
    // does to the sprite.
    const engine::Vec2 at = centreOf(mole->getSprite());
    tap(at);
    tap(at);
    advance(0.6);
    EXPECT_EQ(game_->getScore(), 1);
    EXPECT_EQ(label("score"), "1");
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "minigame/dishu/dadishu.mp3"), 1u);
    // Searches for the pointer value only, so the check does not touch the mole after it has left
    // the list.
    EXPECT_EQ(std::count(game_->getActiveMoles().begin(), game_->getActiveMoles().end(), mole), 0);
    // The sky above the holes holds no mole.
    tap(engine::Vec2(384, 1000));
    advance(0.6);
    EXPECT_EQ(game_->getScore(), 1);
}

TEST_F(DaDiShuTest, TenMolesUpBlockANewOne) {
    // No time passes in this loop, so no mole can sink and free its hole while the others are
    // added.
    while (game_->getActiveMoles().size() < 10)
        game_->onAddDiShu();
    std::vector<int> holes;
    for (DiShuView* m : game_->getActiveMoles())
        holes.push_back(m->getDiShuPos());
    // Sorting makes the check independent of the order in which holes are picked. The result has
    // to be 1 to 10, each once, so no two moles share a hole.
    std::sort(holes.begin(), holes.end());
    EXPECT_EQ(holes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    game_->onAddDiShu();
    EXPECT_EQ(game_->getActiveMoles().size(), 10u);
}

TEST_F(DaDiShuTest, SpawnCyclesComeFiftyMillisecondsSoonerDownToEightTenths) {
    EXPECT_FLOAT_EQ(game_->getShowInterval(), 2.0f);
    // Moles that sink by themselves leave their holes, so the cycles never starve.
    double at = 0;
    float expected = 2.0f;
    for (int cycle = 1; cycle <= 30; ++cycle) {
        at += expected;
        advance(expected);
        // From 2.0 it takes 24 cycles of 0.05 to reach 0.8, and the last six check that it stays
        // there. All 30 take about 39 s, well inside the 60 s clock.
        expected = std::max(expected - 0.05f, 0.8f);
        EXPECT_NEAR(game_->getShowInterval(), expected, 1e-4) << "cycle " << cycle;
    }
    EXPECT_FLOAT_EQ(game_->getShowInterval(), 0.8f);
}

TEST_F(DaDiShuTest, ABombEndsTheGameAndPaysTheScoreSoFarOnce) {
    for (int i = 0; i < 3; ++i) {
        DiShuView* mole = risenMole(false);
        ASSERT_NE(mole, nullptr);
        tapMole(mole);
        advance(0.6);
    }
    ASSERT_EQ(game_->getScore(), 3);
    // Counted after the three hits, so only writes made by the end of the game show up in the
    // difference.
    const int batches = store_->committedBatches();
    DiShuView* bomb = risenMole(true);
    ASSERT_NE(bomb, nullptr);
    tapMole(bomb);
    // A second bomb, and the clock running out, inside the bomb's 0.3 s.
    DiShuView* second = risenMole(true);
    ASSERT_NE(second, nullptr);
    tapMole(second);
    game_->onGameOver();
    game_->onPause();  // the pause button in the moment before the panel: no second panel
    advance(1.0);
    EXPECT_EQ(overlay<DaDiShuPauseView>(game_), nullptr);
    EXPECT_TRUE(game_->getIsOver());
    // Counts all the children, because overlay() stops at the first match and would not reveal a
    // second panel.
    int panels = 0;
    for (engine::Node* c : game_->getChildren())
        panels += dynamic_cast<DaDiShuGameOverView*>(c) != nullptr;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(coins(), 3);
    EXPECT_EQ(storedCoins(), 3);
    EXPECT_EQ(store_->committedBatches(), batches + 1) << "one write of the progress";
}

TEST_F(DaDiShuTest, PauseFreezesTheGameUnderAModalPanel) {
    EXPECT_FALSE(barVisible()) << "the button bar hides while the game runs";
    EXPECT_FALSE(LumoMainLayer::getInstance()->isVisible()) << "the screen under it is not drawn";
    DiShuView* mole = risenMole(false);
    ASSERT_NE(mole, nullptr);
    game_->onPause();
    auto* pause = overlay<DaDiShuPauseView>(game_);
    ASSERT_NE(pause, nullptr);
    const engine::Vec2 moleAt = centreOf(mole->getSprite());
    advance(5);
    EXPECT_EQ(game_->getCountdown(), 60) << "the clock stands still";
    tap(moleAt);  // under the panel: swallowed
    EXPECT_FALSE(mole->getIsDied());
    tapNode(find(pause, "goon"));
    EXPECT_EQ(overlay<DaDiShuPauseView>(game_), nullptr);
    // About 0.25 s ran before the pause and 1 s runs now, so one whole second has gone and the
    // clock shows 59.
    advance(1);
    EXPECT_EQ(game_->getCountdown(), 59);
    // Back from the pause panel leaves without paying and restores bar and banner.
    game_->onPause();
    tapNode(find(overlay<DaDiShuPauseView>(game_), "back"));
    EXPECT_EQ(uiChildren(), 0u);
    EXPECT_TRUE(barVisible());
    EXPECT_TRUE(LumoMainLayer::getInstance()->isVisible());
    EXPECT_TRUE(LumoData::getInstance()->getBannerVisible());
    EXPECT_EQ(coins(), 0);
}

TEST_F(DaDiShuTest, AgainStartsAFreshGameAndBackLeaves) {
    DiShuView* bomb = risenMole(true);
    ASSERT_NE(bomb, nullptr);
    tapMole(bomb);
    advance(0.5);
    auto* panel = overlay<DaDiShuGameOverView>(game_);
    ASSERT_NE(panel, nullptr);
    tap(engine::Vec2(384, 1000));  // outside the buttons: nothing
    EXPECT_EQ(uiChildren(), 1u);
    tapNode(find(panel, "again"));
    ASSERT_EQ(uiChildren(), 1u);
    auto* fresh = dynamic_cast<DaDiShuView*>(LumoUiLayer::getInstance()->getChildren()[0]);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, game_);
    EXPECT_EQ(fresh->getCountdown(), 60);
    EXPECT_EQ(fresh->getScore(), 0);
    // Restarting goes straight into another game, so the bar and banner stay hidden. They return
    // only when the player leaves with "back".
    EXPECT_FALSE(barVisible());
    EXPECT_FALSE(LumoData::getInstance()->getBannerVisible());
    DiShuView* bomb2 = risenMole(true, fresh);
    ASSERT_NE(bomb2, nullptr);
    tapNode(bomb2->getSprite());
    advance(0.5);
    tapNode(find(overlay<DaDiShuGameOverView>(fresh), "back"));
    EXPECT_EQ(uiChildren(), 0u);
    EXPECT_TRUE(barVisible());
    EXPECT_TRUE(LumoData::getInstance()->getBannerVisible()) << "the banner comes back";
}

}  // namespace

TEST_F(DaDiShuTest, AMoleIsUpForExactlyItsRiseStayAndSink) {
    // 0.2 s up, 1.2 s out, 0.2 s down: 96 frames of 1/60 s, not one fewer, whether the mole
    // came from a spawn cycle of the game's clock or was added between frames.
    const int frames = static_cast<int>(
        std::lround((2 * DiShuView::kRiseSeconds + DiShuView::kStaySeconds) * 60));
    // (2 × 0.2 + 1.2) × 60 = 96. Rounding matters, since the product may land just under 96 and a
    // bare cast would cut it to 95.
    ASSERT_EQ(frames, 96);
    auto upFor = [&](DiShuView* mole) {
        int n = 0;
        // The limit of 200 frames makes a mole that never sinks fail the comparison instead of
        // hanging the test.
        while (!mole->getIsDied() && n < 200) {
            step(1);
            ++n;
        }
        return n;
    };
    game_->onAddDiShu();
    EXPECT_EQ(upFor(game_->getActiveMoles().back()), frames) << "added between frames";
    // A mole of the next spawn cycle: its frames count from the one after the cycle's.
    const std::vector<DiShuView*> before = game_->getActiveMoles();
    DiShuView* scheduled = nullptr;
    // The first mole used 96 frames, or 1.6 s, and the first cycle comes at 2.0 s, so 200 more
    // frames are ample.
    for (int n = 0; n < 200 && !scheduled; ++n) {
        step(1);
        for (DiShuView* m : game_->getActiveMoles())
            if (std::find(before.begin(), before.end(), m) == before.end())
                scheduled = m;
    }
    ASSERT_NE(scheduled, nullptr);
    EXPECT_EQ(upFor(scheduled), frames) << "from a spawn cycle";
}
