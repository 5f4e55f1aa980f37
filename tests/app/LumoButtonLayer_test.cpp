#include "app/LumoButtonLayer.h"

#include <gtest/gtest.h>

#include "app/GameViews.h"
#include "app/LumoBaseView.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/MenuItem.h"
#include "state/LumoData.h"
#include "support/GameTest.h"
#include "support/Touches.h"

namespace {

using namespace lumo;
using engine::RecordingAudio;
using testing_support::GameTest;
using testing_support::tap;
using testing_support::tapAt;

// A screen that claims every touch and counts them: what the bar lets through reaches it.
class TouchCountingScreen : public LumoBaseView {
public:
    static TouchCountingScreen* create() {
        return engine::finishCreate(new (std::nothrow) TouchCountingScreen());
    }
    // Claims the touch as well as counting it, so one tap raises the count by one at most.
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;

private:
    TouchCountingScreen() = default;
};

class ButtonBarTest : public GameTest {
protected:
    // A window size, the launch, and a stand-in behind every screen but the logo.
    void start(engine::Size frame = engine::Size(768, 1024)) {
        // The window size must be known before the launch, since the places and scales of the
        // buttons follow from it.
        director()->setFrameSize(frame);
        launch();
        for (int s = 2; s <= 11; ++s)
            manager()->setScreenFactory(s, [] { return TouchCountingScreen::create(); });
        advance(0.45);  // the buttons fly into their closed places, before the logo leaves
    }
    void goTo(int scene) { manager()->changeScene(scene, false); }

    LumoScreenManager* manager() { return LumoScreenManager::getInstance(); }
    LumoButtonLayer* bar() { return LumoButtonLayer::getInstance(); }
    engine::MenuItemImage* button(const char* name) {
        return findIn(bar(), name);
    }
    static engine::MenuItemImage* findIn(engine::Node* root, const std::string& name) {
        for (engine::Node* c : root->getChildren()) {
            // The first node with the name ends the search. If it is no MenuItemImage the result
            // is nullptr, even if a fitting node of the same name came later.
            if (c->getName() == name)
                return dynamic_cast<engine::MenuItemImage*>(c);
            if (auto* found = findIn(c, name))
                return found;
        }
        return nullptr;
    }
    // Counts the requests to play, including those cut off since; playingCount() tells what still
    // sounds.
    size_t clicks() const { return audio_->count(RecordingAudio::Op::PlayEffect, "click_btn.mp3"); }
    // Opens (or closes) the panel with its button and lets the fan settle.
    void openPanel() {
        // The settings slot holds two buttons. This one is shown only while the panel is closed,
        // so the helper needs a closed panel, and closePanel() an open one.
        tap(button("mainbtn_set_on"));
        advance(0.5);
    }
    void closePanel() {
        tap(button("mainbtn_set_off"));
        advance(0.5);
    }
};

struct BarCase {
    int scene;
    bool bar, next, map;
};

TEST_F(ButtonBarTest, ShowsItsButtonsByScreen) {
    start();
    // The flags are those of each node itself. On screens 1 and 2 the whole bar is hidden while
    // next and map keep their own flag set; screen 3, the map, hides both buttons, and screen 10
    // only next.
    const BarCase cases[] = {
        {1, false, true, true}, {2, false, true, true}, {3, true, false, false},
        {4, true, true, true},  {5, true, true, true},  {6, true, true, true},
        {7, true, true, true},  {8, true, true, true},  {9, true, true, true},
        {10, true, false, true}, {11, true, true, true},
    };
    for (const BarCase& c : cases) {
        goTo(c.scene);
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(bar()->isVisible(), c.bar);
        EXPECT_EQ(button("mainbtn_next")->isVisible(), c.next);
        EXPECT_EQ(button("mainbtn_map")->isVisible(), c.map);
    }
}

struct Place {
    const char* button;
    float x, y;  // in units of the spacing
    bool shown;
};

TEST_F(ButtonBarTest, PanelFansOutAndFoldsBackIntoPlace) {
    // Each window size gets a game of its own: start() launches it and the shutdown at the end of
    // the round clears the way for the next.
    for (const engine::Size frame : {engine::Size(768, 1024), engine::Size(540, 960)}) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        start(frame);
        goTo(4);
        audio_->clearCalls();
        const float small = LumoScreenManager::getScreenSmallScale();
        // One step of the fan: button width plus margin. With a width of 55 and a scale of 1 that
        // is 65, so the map button at -5 ends 325 below the settings button.
        const float d = (button("mainbtn_set_on")->getContentSize().width + 10) * small;
        // The settings button sits 160 scaled units below the top, its width plus the
        // margin in from the left edge.
        const engine::Vec2 origin = button("mainbtn_set_on")->getParent()->getPosition();
        EXPECT_FLOAT_EQ(origin.x, (55 + 10) * small);
        EXPECT_FLOAT_EQ(origin.y, frame.height - 160 * LumoScreenManager::getScreenBigScale());

        // Folded, the hidden buttons wait at the settings button's own place, while collect and
        // map stay in view one step to the right and one below.
        const Place closed[] = {
            {"mainbtn_set_on", 0, 0, true},     {"mainbtn_set_off", 0, 0, false},
            {"mainbtn_home", 0, 0, false},      {"mainbtn_collect", 1, 0, true},
            {"mainbtn_music_on", 0, 0, false},  {"mainbtn_music_off", 0, 0, false},
            {"mainbtn_save", 0, 0, false},      {"mainbtn_common", 0, 0, false},
            {"mainbtn_more", 0, 0, false},      {"mainbtn_map", 0, -1, true},
        };
        // Open, home takes the place of collect, which moves on to 2, and the column of four
        // pushes map down from -1 to -5. The two music buttons share the slot at -1, and only one
        // of them is shown.
        const Place open[] = {
            {"mainbtn_set_on", 0, 0, false},    {"mainbtn_set_off", 0, 0, true},
            {"mainbtn_home", 1, 0, true},       {"mainbtn_collect", 2, 0, true},
            {"mainbtn_music_on", 0, -1, true},  {"mainbtn_music_off", 0, -1, false},
            {"mainbtn_save", 0, -2, true},      {"mainbtn_common", 0, -3, true},
            {"mainbtn_more", 0, -4, true},      {"mainbtn_map", 0, -5, true},
        };
        // Hidden buttons are checked for their place too, because the next opening starts from
        // there. Rotation must be back at 0, so a button that turns on its way has to end upright.
        auto expectPlaces = [&](const auto& places, const char* state) {
            for (const Place& p : places) {
                engine::MenuItemImage* b = button(p.button);
                SCOPED_TRACE(testing::Message() << state << " " << p.button);
                EXPECT_NEAR(b->getPositionX(), p.x * d, 0.01f);
                EXPECT_NEAR(b->getPositionY(), p.y * d, 0.01f);
                EXPECT_FLOAT_EQ(b->getRotation(), 0);
                EXPECT_EQ(b->isVisible(), p.shown);
            }
        };
        expectPlaces(closed, "closed");
        EXPECT_FALSE(bar()->isPanelOpen());
        openPanel();
        expectPlaces(open, "open");
        EXPECT_TRUE(bar()->isPanelOpen());
        closePanel();
        expectPlaces(closed, "closed again");
        // One click for opening and one for closing.
        EXPECT_EQ(clicks(), 2u);
        LumoMain::shutdown();
    }
}

TEST_F(ButtonBarTest, SoundButtonsFollowTheSwitch) {
    start();
    goTo(4);
    openPanel();
    EXPECT_TRUE(button("mainbtn_music_on")->isVisible());
    EXPECT_FALSE(button("mainbtn_music_off")->isVisible());

    // Drops the click that opened the panel, so the counts below belong to this tap alone.
    audio_->clearCalls();
    tap(button("mainbtn_music_on"));  // switches sound off
    EXPECT_FALSE(LumoSoundManager::getInstance()->isSoundOn());
    EXPECT_FALSE(button("mainbtn_music_on")->isVisible());
    EXPECT_TRUE(button("mainbtn_music_off")->isVisible());
    // The click is asked for first, then cut with every other effect.
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(audio_->playingCount("click_btn.mp3"), 0u);

    // Reopened while sound is off, the panel shows the sound-is-off button in the slot.
    closePanel();
    openPanel();
    EXPECT_FALSE(button("mainbtn_music_on")->isVisible());
    EXPECT_TRUE(button("mainbtn_music_off")->isVisible());

    audio_->clearCalls();
    tap(button("mainbtn_music_off"));  // switches sound on; no click, sound was still off
    EXPECT_TRUE(LumoSoundManager::getInstance()->isSoundOn());
    EXPECT_TRUE(button("mainbtn_music_on")->isVisible());
    EXPECT_FALSE(button("mainbtn_music_off")->isVisible());
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(ButtonBarTest, HomeWhileThePanelIsOpenClosesItAndClicksOnce) {
    start();
    goTo(4);
    openPanel();
    audio_->clearCalls();
    tap(button("mainbtn_home"));
    EXPECT_EQ(manager()->getCurrentScene(), 2);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(audio_->playingCount("click_btn.mp3"), 1u);  // after the change stopped effects
    // Gives the fold its time; the buttons are to be hidden once it is over.
    advance(0.5);
    EXPECT_FALSE(bar()->isPanelOpen());
    EXPECT_FALSE(button("mainbtn_home")->isVisible());
}

TEST_F(ButtonBarTest, NextAndMapLeadToTheMap) {
    start();
    for (const char* name : {"mainbtn_next", "mainbtn_map"}) {
        // Back to screen 4 in each round, because the tap leads to the map, where both buttons are
        // hidden.
        goTo(4);
        advance(0.5);
        tap(button(name));
        EXPECT_EQ(manager()->getCurrentScene(), 3) << name;
        // Lets everything the tap started run out before the next round changes the screen again.
        advance(2);
    }
}

TEST_F(ButtonBarTest, TapOutsideTheButtonsClosesAnOpenPanelAndReachesNothingBelow) {
    start();
    goTo(4);
    advance(0.5);
    auto* screen = dynamic_cast<TouchCountingScreen*>(LumoMainLayer::getInstance()->getUINode());
    ASSERT_NE(screen, nullptr);
    const engine::Vec2 empty(400, 300);
    tapAt(empty);  // closed: the screen gets it
    EXPECT_EQ(screen->touches, 1);

    openPanel();
    audio_->clearCalls();
    tapAt(empty);
    // Still 1: the open panel took the touch for itself and did not pass it on.
    EXPECT_EQ(screen->touches, 1);
    EXPECT_EQ(clicks(), 0u);  // closed silently
    advance(0.5);
    EXPECT_FALSE(bar()->isPanelOpen());
    EXPECT_FALSE(button("mainbtn_save")->isVisible());
    // With the panel closed the same point belongs to the screen again.
    tapAt(empty);
    EXPECT_EQ(screen->touches, 2);
}

// A host may start straight on a screen with the bar: its first touches are the screen's.
TEST_F(ButtonBarTest, IsClosedFromTheStart) {
    // Goes without start(), and so without its wait: the bar must count as closed before the
    // buttons have flown in.
    launch();
    manager()->setScreenFactory(4, [] { return TouchCountingScreen::create(); });
    goTo(4);
    EXPECT_FALSE(bar()->isPanelOpen());
    tapAt(engine::Vec2(400, 300));
    auto* screen = dynamic_cast<TouchCountingScreen*>(LumoMainLayer::getInstance()->getUINode());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->touches, 1);
}

TEST_F(ButtonBarTest, NextButtonSparklesWhenSwitchedOn) {
    start();
    goTo(4);
    bar()->onNextVisible(false);
    EXPECT_FALSE(button("mainbtn_next")->isVisible());
    // Switching the button off is silent; only switching it on brings the chime and the particles.
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "lingling.mp3"), 0u);
    bar()->onNextVisible(true);
    EXPECT_TRUE(button("mainbtn_next")->isVisible());
    EXPECT_EQ(audio_->count(RecordingAudio::Op::PlayEffect, "lingling.mp3"), 1u);
    size_t particles = 0;
    // Other nodes on the effect layer are passed over, so the sum is the number of particle
    // systems alone.
    for (engine::Node* c : LumoEffectLayer::getInstance()->getChildren())
        particles += dynamic_cast<engine::ParticleSystem*>(c) != nullptr;
    EXPECT_EQ(particles, 1u);
}

TEST_F(ButtonBarTest, PageButtonsAskTheHostAndBounce) {
    start();
    goTo(4);
    openPanel();
    const float small = LumoScreenManager::getScreenSmallScale();
    const std::pair<const char*, const char*> cases[] = {
        {"mainbtn_common", "showCommon"},
        {"mainbtn_more", "onMore"},
    };
    for (auto [name, method] : cases) {
        // Cleared in each round, so the list compared below holds only what this tap asked of the
        // host.
        bridge_->clearCalls();
        audio_->clearCalls();
        tap(button(name));
        EXPECT_EQ(hostCalls(), (std::vector<std::string>{method})) << name;
        EXPECT_EQ(clicks(), 1u) << name;
        advance(0.2);
        // In the middle of the bounce the button is more than a tenth larger; 0.5 s after the tap
        // it has its old scale again.
        EXPECT_GT(button(name)->getScale(), small * 1.1f) << name;
        advance(0.3);
        EXPECT_FLOAT_EQ(button(name)->getScale(), small) << name;
    }
}

// The album and the picture panel are asked for by name: the album goes on the UI layer, the
// picture panel on it too with the banner hidden while it is open; a panel not in the game
// opens nothing. The button clicks and bounces either way.
TEST_F(ButtonBarTest, CollectAndSaveOpenTheirPanelsWhenTheGameHasThem) {
    start();
    goTo(4);
    openPanel();
    struct Case {
        const char* button;
        engine::ViewName<> panel;
        bool inGame;
        bool hidesBanner;
    };
    const Case cases[] = {
        {"mainbtn_collect", views::kCollectionView, false, false},
        {"mainbtn_save", views::kPrintScreenView, false, false},
        {"mainbtn_collect", views::kCollectionView, true, false},
        {"mainbtn_save", views::kPrintScreenView, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << (c.inGame ? " in the game" : " not yet"));
        // Set in both cases, so no factory from an earlier round is left over: nullptr stands for
        // a panel the game does not have.
        engine::ViewRegistry::set(c.panel, c.inGame ? engine::ViewRegistry::Factory<>([] {
            return engine::Node::create();
        })
                                                    : nullptr);
        // The picture panel hides the banner, so each round starts with it shown. This comes
        // before the calls are cleared, so a host call made here does not count.
        LumoData::getInstance()->setBannerVisible(true);
        audio_->clearCalls();
        bridge_->clearCalls();
        tap(button(c.button));
        EXPECT_EQ(clicks(), 1u);
        // The layer was emptied at the end of the last round, so one child means that this tap
        // opened the panel.
        EXPECT_EQ(LumoUiLayer::getInstance()->getChildrenCount(), c.inGame ? 1u : 0u);
        EXPECT_EQ(hostCalls(), c.hidesBanner ? std::vector<std::string>{"hideAdmobJNI"}
                                             : std::vector<std::string>{});
        // A second tap in the middle of the bounce starts it again from the button's scale.
        advance(0.1);
        LumoUiLayer::getInstance()->removeAllChildren();
        tap(button(c.button));
        advance(0.5);
        // If the second bounce took the enlarged scale of the first as its base, the button would
        // settle too large.
        EXPECT_FLOAT_EQ(button(c.button)->getScale(), LumoScreenManager::getScreenSmallScale());
        LumoUiLayer::getInstance()->removeAllChildren();
    }
}

}  // namespace
