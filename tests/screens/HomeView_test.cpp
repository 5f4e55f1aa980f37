/*
 * Checks the home screen's timed animations and its three buttons on the launched game. home()
 * brings the screen up on first use, and the other helpers go through it, so a test's clock starts
 * at that call. Times in the tests are therefore sums of all advance() steps since then. Screen
 * changes are read from the screen manager, and requests to the host from the recorded bridge
 * calls.
 */
#include "screens/HomeView.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoMainLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "screens/HomeTitleView.h"
#include "screens/YinSiZhengCeView.h"
#include "support/GameTest.h"
#include "support/Touches.h"

namespace {

using namespace lumo;
using engine::RecordingAudio;
using testing_support::GameTest;
using testing_support::centreOf;
using testing_support::tap;
using testing_support::touches;

class HomeViewTest : public GameTest {
protected:
    // Launches and goes straight to the home screen.
    HomeView* home() {
        // The view is kept after the first call, so later calls neither launch again nor restart
        // the animations. It stays null if the main layer shows some other view.
        if (!home_) {
            launch();
            LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, false);
            home_ = dynamic_cast<HomeView*>(LumoMainLayer::getInstance()->getUINode());
        }
        return home_;
    }
    engine::Node* node(const char* name) {
        return LumoReaderManager::findNode(home(), name, "home screen");
    }
    // Gives an empty string for a node that is no armature view or has no display yet, so callers
    // can compare names without a null check.
    static std::string armatureOf(engine::Node* n) {
        auto* view = dynamic_cast<DragonBonesView*>(n);
        return view && view->getArmatureDisplay() ? view->getArmatureDisplay()->getArmature().name
                                                  : "";
    }
    // Jellyfish on the screen: in the layout's holder and on the view itself.
    int jellyfish() {
        int n = 0;
        for (engine::Node* parent : {static_cast<engine::Node*>(home()), node("shuimu")}) {
            // Both parents have to be counted, as a jellyfish may hang under either; looking at
            // one alone would give a count that depends on chance.
            for (engine::Node* c : parent->getChildren())
                n += armatureOf(c) == "shuimu_1";
        }
        return n;
    }
    size_t clicks() const { return audio_->count(RecordingAudio::Op::PlayEffect, "click_btn.mp3"); }

    HomeView* home_ = nullptr;
};

TEST_F(HomeViewTest, BuildsTheAnimatedBackgroundCharactersTitleAndButtons) {
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(armatureOf(home()->getUIBgNode()), "kaichang");
    EXPECT_EQ(home()->getUIBgNode()->getLocalZOrder(), -2);
    int titles = 0, privacy = 0;
    engine::Node* characters = nullptr;
    for (engine::Node* c : home()->getChildren()) {
        titles += dynamic_cast<HomeTitleView*>(c) != nullptr;
        privacy += dynamic_cast<YinSiZhengCeShuPingView*>(c) != nullptr;
        if (armatureOf(c) == "renwu")
            characters = c;
    }
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(privacy, 1);
    ASSERT_NE(characters, nullptr);
    // The characters slide in from the left and stop at the bottom centre.
    EXPECT_FLOAT_EQ(characters->getPositionX(), -384);
    advance(0.6);
    EXPECT_FLOAT_EQ(characters->getPositionX(), 384);
    // The armature plays on.
    EXPECT_GT(dynamic_cast<DragonBonesView*>(characters)->getArmatureDisplay()->getPlayTime(), 0.5f);
}

TEST_F(HomeViewTest, TitleDropsInLandsWithASquashAndWigglesEveryFiveSeconds) {
    home();
    engine::Node* title = node("title");
    const float place = 840;  // its place in the layout
    // The title waits 300 units above its place for at least the first half second, then falls.
    EXPECT_FLOAT_EQ(title->getPositionY(), place + 300);
    advance(0.5);
    EXPECT_FLOAT_EQ(title->getPositionY(), place + 300);
    // 0.5 + 0.55 = 1.05 s: the fall is over, but the squash is still visible as unequal scales.
    advance(0.55);
    EXPECT_NEAR(title->getPositionY(), place, 0.01);
    EXPECT_NE(title->getScaleX(), title->getScaleY());  // squashed on landing
    // 1.35 s in all; the next long step takes this sum off to land at 5.1 s.
    advance(0.3);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1);
    EXPECT_FLOAT_EQ(title->getScaleY(), 1);
    EXPECT_FLOAT_EQ(title->getRotation(), 0);
    advance(5.0 - 1.35 + 0.1);  // 5.1 s: the wiggle is under way
    EXPECT_NEAR(title->getRotation(), -20, 0.5);
    advance(0.4);
    EXPECT_FLOAT_EQ(title->getRotation(), 0);
}

TEST_F(HomeViewTest, StartGrowsInPulsesAndLeadsToTheMapOnce) {
    home();
    engine::Node* start = node("start");
    EXPECT_FLOAT_EQ(start->getScale(), 0);
    advance(1.85);
    // The tolerance spans the whole pulse, 1.0 to 1.1, so the check does not depend on the phase
    // the pulse is in.
    EXPECT_NEAR(start->getScale(), 1.0, 0.12);  // grown in, pulsing between 1.0 and 1.1

    tap(start);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_FLOAT_EQ(start->getScale(), 1.0);  // the pulse stops; the press bounce starts
    advance(0.2);
    tap(start);  // the second tap while the bounce runs does nothing
    EXPECT_EQ(clicks(), 1u);
    // 2 is the home screen and 3 the map. The change waits for the bounce: still 2 at 0.2 s after
    // the first tap, 3 at 0.45 s.
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 2);
    advance(0.25);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 3);
}

TEST_F(HomeViewTest, CommonAsksTheHostAndTheScreenStays) {
    home();
    // Drops the calls made during launch, so the list below holds just those caused by the taps.
    bridge_->clearCalls();
    tap(node("common"));
    // Unlike "start", this button is not locked after a tap: two taps in a row give two host
    // calls.
    tap(node("common"));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"onCommon", "onCommon"}));
    // Long enough for a screen change to show, had the taps asked for one.
    advance(2);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 2);
    EXPECT_EQ(LumoMainLayer::getInstance()->getUINode(), home());
}

TEST_F(HomeViewTest, AJellyfishComesEveryThreeSecondsAndGoesAfterTen) {
    // A fixed seed makes the random draws repeat from run to run.
    srand48(7);
    home();
    step(1);
    EXPECT_EQ(jellyfish(), 1);
    advance(3.0);
    EXPECT_EQ(jellyfish(), 2);
    advance(6.0);
    EXPECT_EQ(jellyfish(), 4);  // 0, 3, 6 and 9 s
    // 10.05 s: the one from 0 s has left after its ten seconds and the next is due at 12 s, so 4 -
    // 1 = 3.
    advance(1.05);
    EXPECT_EQ(jellyfish(), 3);  // the first one has gone
}

TEST_F(HomeViewTest, JellyfishDriftUpWhileTheyLive) {
    srand48(3);
    home();
    step(1);
    engine::ArmatureDisplay* jelly = nullptr;
    for (engine::Node* parent : {static_cast<engine::Node*>(home()), node("shuimu")}) {
        for (engine::Node* c : parent->getChildren()) {
            if (armatureOf(c) == "shuimu_1")
                jelly = dynamic_cast<DragonBonesView*>(c)->getArmatureDisplay();
        }
    }
    ASSERT_NE(jelly, nullptr);
    // The movement is inside the armature, in its "drift" bone, so the bone's offset is read and
    // not the node's position.
    const float first = jelly->getBoneTransform("drift").ty;
    advance(2.5);
    // Design units upwards: it rises through the whole screen in its ten seconds.
    EXPECT_GT(jelly->getBoneTransform("drift").ty, first + 250);
}

TEST_F(HomeViewTest, PrivacyOpensOnlyWhenReleasedOnItAndOtherTouchesReachHome) {
    home();
    // The holder has two children told apart by tag: 1 is the button shown here, 2 stays hidden.
    engine::Node* privacy = node("yinsizhengce")->getChildByTag(1);
    ASSERT_NE(privacy, nullptr);
    EXPECT_TRUE(privacy->isVisible());
    EXPECT_FALSE(node("yinsizhengce")->getChildByTag(2)->isVisible());
    bridge_->clearCalls();

    // Pressed on it, released beside it: nothing.
    touches().touchBegan(centreOf(privacy));
    // The press began on the button but ends elsewhere, which must count as a cancelled tap.
    touches().touchEnded(engine::Vec2(380, 500));
    EXPECT_TRUE(hostCalls().empty());
    tap(privacy);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"onYinSiZhengCe"}));

    // The home view still gets the touches that miss the button.
    tap(node("common"));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"onYinSiZhengCe", "onCommon"}));
}

}  // namespace
