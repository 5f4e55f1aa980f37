#include "app/LumoScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/GameViews.h"
#include "app/LumoBaseView.h"
#include "app/LumoBgLayer.h"
#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMain.h"
#include "app/LumoMainLayer.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Sprite.h"
#include "screens/LoadingView.h"
#include "screens/LogoView.h"
#include "state/CollectionManager.h"
#include "state/LumoData.h"
#include "state/MapManager.h"
#include "state/PopupViews.h"
#include "state/TrophyManager.h"
#include "support/AssetMisses.h"
#include "support/GameTest.h"
#include "support/Touches.h"
#include "engine/ui/MenuItem.h"

namespace {

using namespace lumo;
using lumo::AppDelegate;
using testing_support::GameTest;
using Strings = std::vector<std::string>;

// A screen that counts how often it is built and, on the make-up values, how often it was
// asked to keep the face.
class StandInScreen : public LumoBaseView, public LumoFaceSaver {
public:
    // finishCreate() runs onRun() before it returns, so the built counter already reads one higher
    // when the factory hands the screen over, before any layer holds it.
    static StandInScreen* create(int* built, int* saved) {
        auto* v = new (std::nothrow) StandInScreen(built, saved);
        return engine::finishCreate(v);
    }
    void onRun() override { ++*built_; }
    void saveLeavingFace() override { ++*saved_; }

private:
    // The counters belong to the caller and are written through raw pointers, so they must outlive
    // the screen. Counting outside the view keeps the numbers readable after a change has removed
    // it.
    StandInScreen(int* built, int* saved) : built_(built), saved_(saved) {}
    int* built_;
    int* saved_;
};

// Has no LumoFaceSaver base, unlike StandInScreen, so it can stand for a screen that has no face
// to save.
class PlainScreen : public LumoBaseView {};

class ScreenManagerTest : public GameTest {
protected:
    LumoScreenManager* manager() { return LumoScreenManager::getInstance(); }

    // Puts a stand-in behind every value from 2 to 11.
    void standIns() {
        // Value 1 keeps the real logo, which the launch tests look for. The lambda copies s, since
        // the loop variable is gone by the time the factory runs, and points into the fixture's
        // arrays for that value.
        for (int s = 2; s <= 11; ++s) {
            manager()->setScreenFactory(
                s, [this, s] { return StandInScreen::create(&built_[s], &saved_[s]); });
        }
    }

    // Reads the main layer's own record of its screen, which is null once an animated change has
    // emptied the layer.
    engine::Node* currentScreen() { return LumoMainLayer::getInstance()->getUINode(); }
    // Finds the loading view by its type among the effect layer's children, so other effects lying
    // there do not count.
    bool hasLoadingView() {
        for (engine::Node* c : LumoEffectLayer::getInstance()->getChildren()) {
            if (dynamic_cast<LoadingView*>(c))
                return true;
        }
        return false;
    }

    int built_[12] = {};
    int saved_[12] = {};
};

// One window size and the scales expected for it. The plain fields measure against a 768 x 1024
// frame, those ending in 680 against 680 x 1024; big is the larger of the two axis ratios and
// small the lesser.
struct ScaleCase {
    float w, h;
    float big, small, big680, small680, fullX, fullX680, fullY;
    bool tall;
};

TEST_F(ScreenManagerTest, ScalesFitTheDesignFrameToTheWindow) {
    // For 540 x 960 the ratios are 540 / 768 = 0.703125 and 960 / 1024 = 0.9375, so big is 0.9375
    // and small 0.703125. At 640 x 960 the narrower frame gives 640 / 680 = 0.941, which beats
    // 0.9375, so there the big scale comes from the width instead of the height.
    const ScaleCase cases[] = {
        {768, 1024, 1.0f, 1.0f, 768 / 680.f, 1.0f, 1.0f, 768 / 680.f, 1.0f, false},
        {540, 960, 0.9375f, 0.703125f, 0.9375f, 540 / 680.f, 0.703125f, 540 / 680.f, 0.9375f, true},
        {640, 960, 0.9375f, 640 / 768.f, 0.9411765f, 0.9375f, 640 / 768.f, 640 / 680.f, 0.9375f,
         true},  // exactly 1.5 counts as tall
        {1024, 768, 1024 / 768.f, 0.75f, 1024 / 680.f, 0.75f, 1024 / 768.f, 1024 / 680.f, 0.75f,
         false},
    };
    for (const auto& c : cases) {
        // The getters are static and must follow the new frame size at once; a scale kept from the
        // previous row would fail here.
        director()->setFrameSize(engine::Size(c.w, c.h));
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_FLOAT_EQ(LumoScreenManager::getScreenBigScale(), c.big);
        EXPECT_FLOAT_EQ(LumoScreenManager::getScreenSmallScale(), c.small);
        EXPECT_FLOAT_EQ(LumoScreenManager::getScreenBigScale680_1024(), c.big680);
        EXPECT_FLOAT_EQ(LumoScreenManager::getScreenSmallScale680_1024(), c.small680);
        EXPECT_FLOAT_EQ(LumoScreenManager::getScreenFullScaleX(), c.fullX);
        EXPECT_FLOAT_EQ(LumoScreenManager::getScreenFullScaleX680_1024(), c.fullX680);
        EXPECT_FLOAT_EQ(LumoScreenManager::getScreenFullScaleY(), c.fullY);
        // Both design frames are 1024 high, so the vertical scale is the same for either, compared
        // exactly and not within a tolerance.
        EXPECT_EQ(LumoScreenManager::getScreenFullScaleY680_1024(),
                  LumoScreenManager::getScreenFullScaleY());
        // The limit is height / width = 1.5: 1024 / 768 = 1.33 is not tall, 960 / 540 = 1.78 is.
        EXPECT_EQ(LumoScreenManager::getOffsetMoveUp(), c.tall);
    }
}

TEST_F(ScreenManagerTest, NodeScaleAndVisibilityLookAtTheAncestors) {
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    engine::Node* c = engine::Node::create();
    scene()->addChild(a);
    a->addChild(b);
    b->addChild(c);
    a->setScale(2, 3);
    b->setScale(0.5f, 2);
    c->setScale(3, 1);
    // The scale is the product along the chain, the node's own included: 2 * 0.5 * 3 = 3 across
    // and 3 * 2 * 1 = 6 up.
    EXPECT_FLOAT_EQ(LumoScreenManager::getScreenNodeScaleX(c), 3.0f);
    EXPECT_FLOAT_EQ(LumoScreenManager::getScreenNodeScaleY(c), 6.0f);
    c->setVisible(false);
    EXPECT_TRUE(LumoScreenManager::getScreenNodeVisible(c));  // its own flag is not looked at
    a->setVisible(false);
    // A hidden grandparent is enough, although the parent in between is still visible.
    EXPECT_FALSE(LumoScreenManager::getScreenNodeVisible(c));
}

TEST_F(ScreenManagerTest, LaunchBuildsTheFiveLayersAndShowsTheLogo) {
    launch();
    const auto& layers = director()->getRunningScene()->getChildren();
    // The size is asserted first because the lines below index the list. The order is fixed from
    // the background at the bottom to the effects on top, which is how the loading view can cover
    // a screen.
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_EQ(layers[0], LumoBgLayer::getInstance());
    EXPECT_EQ(layers[1], LumoMainLayer::getInstance());
    EXPECT_EQ(layers[2], LumoButtonLayer::getInstance());
    EXPECT_EQ(layers[3], LumoUiLayer::getInstance());
    EXPECT_EQ(layers[4], LumoEffectLayer::getInstance());
    EXPECT_EQ(manager()->getCurrentScene(), 1);
    EXPECT_NE(dynamic_cast<LogoView*>(currentScreen()), nullptr);
    EXPECT_FALSE(LumoButtonLayer::getInstance()->isVisible());
    // The change to the logo hides the banner like every other change here, and the logo makes no
    // arrival call to show it again.
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI"}));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    const auto& paths = engine::FileUtils::getInstance().searchPaths();
    EXPECT_EQ(paths, (std::vector<std::string>{"common", "sound", "particle"}));
}

TEST_F(ScreenManagerTest, LogoLeadsToHomeAfterHalfASecond) {
    standIns();
    launch();
    // The two checks stand at 0.45 s and 0.55 s, on either side of the half second.
    advance(0.45);
    EXPECT_EQ(manager()->getCurrentScene(), 1);
    advance(0.1);
    EXPECT_EQ(manager()->getCurrentScene(), 2);
    // The logo leaves by an animated change: the current value is already 2 while the loading view
    // still covers the stage.
    EXPECT_TRUE(hasLoadingView());
}

TEST_F(ScreenManagerTest, AnimatedChangeBuildsAfterOnePointSixSecondsAndKeepsTheOldScreen) {
    standIns();
    launch();
    engine::Node* logo = currentScreen();
    engine::Node* panel = engine::Node::create();
    LumoUiLayer::getInstance()->addChild(panel);
    bridge_->clearCalls();
    manager()->changeScene(CURRENTSCENE::Map, true);
    // The value switches at the request, well before the screen exists. Code that reads it during
    // a change must not take it for the screen on the main layer.
    EXPECT_EQ(manager()->getCurrentScene(), 3);
    EXPECT_TRUE(hasLoadingView());
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI"}));

    // Frames last 1/60 s, so the counts below bracket the two moments of the change: 17 and 19
    // frames lie around 0.3 s, when the layers are emptied, and 95 and 97 around 1.6 s, when the
    // screen is built.
    step(17);  // 0.283 s: the old screen is still under the loading view
    EXPECT_EQ(logo->getParent(), LumoMainLayer::getInstance());
    step(2);  // 0.317 s
    EXPECT_EQ(LumoMainLayer::getInstance()->getChildrenCount(), 0u);
    // The animated change also clears panels from the UI layer, which a direct change leaves
    // alone.
    EXPECT_EQ(LumoUiLayer::getInstance()->getChildrenCount(), 0u);

    step(76);  // 1.583 s
    EXPECT_EQ(built_[3], 0);
    // The arrival calls wait for the build, so the banner stays hidden for as long as the loading
    // view shows.
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI"}));
    step(2);  // 1.617 s
    EXPECT_EQ(built_[3], 1);
    EXPECT_FALSE(hasLoadingView());
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI", "showAdmobJNI"}));
    EXPECT_NE(dynamic_cast<StandInScreen*>(currentScreen()), nullptr);
    EXPECT_TRUE(LumoButtonLayer::getInstance()->isVisible());
}

TEST_F(ScreenManagerTest, SecondRequestDuringAnAnimatedChangeCancelsTheFirst) {
    standIns();
    launch();
    manager()->changeScene(3, true);
    advance(1.0);
    manager()->changeScene(4, true);
    advance(1.0);  // 2.0 s after the first request: it would have built by now
    EXPECT_EQ(built_[3], 0);
    EXPECT_EQ(built_[4], 0);
    // The wait starts anew with the second request: 1.0 + 1.6 = 2.6 s, and this brings the clock
    // to 2.65 s.
    advance(0.65);
    EXPECT_EQ(built_[3], 0);
    EXPECT_EQ(built_[4], 1);
    EXPECT_EQ(manager()->getCurrentScene(), 4);
    // Long enough for a leftover step of the first request to show itself by building screen 3 or
    // adding a second child.
    advance(3);
    EXPECT_EQ(built_[3], 0);
    EXPECT_EQ(LumoMainLayer::getInstance()->getChildrenCount(), 1u);
}

struct ArrivalCase {
    int scene;
    Strings calls;  // after the screen change's own "hideAdmobJNI"
};

// The rows run in one session and their order matters: screen 2 is listed twice because its first
// visit sets a flag that changes its calls on the later one.
TEST_F(ScreenManagerTest, EachScreenMakesItsArrivalCallsInOrder) {
    standIns();
    launch();
    const ArrivalCase cases[] = {
        {2, {"showAdmobJNI"}},  // first visit: music instead of an interstitial
        {3, {"showAdmobJNI"}},
        {4, {"showAdmobJNI", "showChartBoostJNI"}},
        {5, {"showAdmobJNI", "showAdmobInterstitialAdJNI"}},
        {6, {"showAdmobJNI", "showChartBoostJNI"}},
        {7, {"showAdmobJNI", "showChartBoostJNI"}},
        {8, {"showAdmobJNI", "showAdmobInterstitialAdJNI"}},
        {9, {"showAdmobJNI", "showChartBoostJNI"}},
        {10, {"showAdmobJNI", "showChartBoostJNI"}},
        {11, {"showAdmobJNI", "showChartBoostJNI"}},
        {2, {"showAdmobJNI", "showChartBoostJNI"}},  // later visits
        {1, {}},
    };
    for (const auto& c : cases) {
        bridge_->clearCalls();
        manager()->changeScene(c.scene, false);
        Strings expected{"hideAdmobJNI"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(hostCalls(), expected) << "screen " << c.scene;
        // The banner flag goes with showAdmobJNI; the logo, with its empty list, is the one row
        // that leaves it false.
        EXPECT_EQ(LumoData::getInstance()->getBannerVisible(), !c.calls.empty());
    }
}

TEST_F(ScreenManagerTest, HomeStartsTheMusicOnlyOnItsFirstVisit) {
    standIns();
    launch();
    manager()->changeScene(2, false);
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayMusic, "sound/bg.mp3"), 1u);
    EXPECT_TRUE(audio_->musicLoops());
    EXPECT_TRUE(LumoData::getInstance()->getFirstHome());
    manager()->changeScene(3, false);
    manager()->changeScene(2, false);
    // Counts every music start, whatever the file, so a second visit may not start another track
    // either.
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayMusic), 1u);
}

TEST_F(ScreenManagerTest, StarsShineOnHomeAndTrophiesOnly) {
    standIns();
    launch();
    const std::pair<int, bool> cases[] = {{2, true}, {3, false}, {11, true}, {5, false}};
    for (auto [scene, stars] : cases) {
        // The direct change shows its result before it returns, so the layer can be checked
        // without moving the clock.
        manager()->changeScene(scene, false);
        EXPECT_EQ(LumoEffectLayer::getInstance()->getIsScreenStar(), stars) << scene;
    }
}

TEST_F(ScreenManagerTest, ButtonBarHidesOnLogoAndHome) {
    standIns();
    launch();
    for (int s = 1; s <= 11; ++s) {
        manager()->changeScene(s, false);
        // The loop goes through value 1 again with the real logo, so the bar must also hide on a
        // return to it, not just at launch.
        EXPECT_EQ(LumoButtonLayer::getInstance()->isVisible(), s > 2) << s;
    }
}

TEST_F(ScreenManagerTest, ChangeClearsTheEffectLayerAndStopsEffects) {
    standIns();
    launch();
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    effects->setIsScreenStar(true);
    effects->addChild(engine::Node::create());
    effects->addMoveHead(engine::Vec2(10, 10), engine::Vec2(100, 10));
    LumoSoundManager::getInstance()->onPlayLoopEffect("shower.mp3");
    LumoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    manager()->changeScene(3, false);
    EXPECT_FALSE(effects->getIsScreenStar());
    EXPECT_EQ(effects->getMoveHand(), nullptr);
    EXPECT_EQ(effects->getChildrenCount(), 0u);
    // Both the looping and the one-shot effect fall silent, yet the manager still lists the loop
    // below: stopping the sound and forgetting the loop are separate things.
    EXPECT_TRUE(audio_->playingEffects().empty());
    EXPECT_EQ(LumoSoundManager::getInstance()->loopEffects().size(), 1u);  // list is kept
}

TEST_F(ScreenManagerTest, DirectChangeLeavesPanelsOnTheUiLayer) {
    standIns();
    launch();
    engine::Node* panel = engine::Node::create();
    LumoUiLayer::getInstance()->addChild(panel);
    engine::Node* background = engine::Node::create();
    LumoBgLayer::getInstance()->addChild(background);
    manager()->changeScene(3, false);
    EXPECT_EQ(panel->getParent(), LumoUiLayer::getInstance());
    EXPECT_EQ(LumoBgLayer::getInstance()->getChildrenCount(), 0u);
    // A direct change builds within the call, with no loading time to wait for.
    EXPECT_EQ(built_[3], 1);
}

TEST_F(ScreenManagerTest, LeavingMakeUpSavesTheFaceEvenWhenATrophyHoldsTheChangeBack) {
    standIns();
    launch();
    // The popup's factory is replaced by one that makes a named node, so the test can find it on
    // the effect layer.
    engine::ViewRegistry::set(views::kTrophyOpenView, [] {
        engine::Node* n = engine::Node::create();
        n->setName("trophy_open");
        return showOnEffectLayer(n);
    });
    for (int makeUp : {5, 8}) {
        manager()->changeScene(makeUp, false);
        // Set only after the make-up screen has arrived, since a waiting trophy would hold back
        // that change too. It is set back to 0 at the end of the round for the same reason.
        TrophyManager::getInstance()->setNewOpenTrophy(2);
        bridge_->clearCalls();
        manager()->changeScene(3, true);
        // The face is saved before the trophy check stops the change, so a change that never
        // happens still costs no make-up.
        EXPECT_EQ(saved_[makeUp], 1) << makeUp;
        EXPECT_EQ(manager()->getCurrentScene(), makeUp);  // held back
        EXPECT_TRUE(hostCalls().empty());
        EXPECT_NE(LumoEffectLayer::getInstance()->getChildByName("trophy_open"), nullptr);
        EXPECT_FALSE(hasLoadingView());
        TrophyManager::getInstance()->setNewOpenTrophy(0);
    }
    // Other screens are not asked.
    manager()->changeScene(4, false);
    manager()->changeScene(3, false);
    EXPECT_EQ(saved_[4], 0);
}

TEST_F(ScreenManagerTest, TrophyScreenIsNeverHeldBackByThePopup) {
    standIns();
    launch();
    int popups = 0;
    engine::ViewRegistry::set(views::kTrophyOpenView, [&] {
        ++popups;
        return showOnEffectLayer(engine::Node::create());
    });
    // The same waiting trophy would hold back a change to the map; with the trophy screen as the
    // target the change goes straight through.
    TrophyManager::getInstance()->setNewOpenTrophy(4);
    manager()->changeScene(11, false);
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(manager()->getCurrentScene(), 11);
    EXPECT_EQ(built_[11], 1);
}

TEST_F(ScreenManagerTest, ValuesWithoutAScreenBuildNothing) {
    launch();
    manager()->setScreenFactory(4, nullptr);  // a step whose screen is taken out
    testing_support::ExpectAssetMisses misses;
    // 4 has a line without a factory, while 0, 12 and -3 have no line at all. Each must leave the
    // main layer empty, so the screen shown before is removed even when nothing replaces it.
    for (int s : {0, 4, 12, -3}) {
        manager()->changeScene(s, false);
        EXPECT_EQ(LumoMainLayer::getInstance()->getChildrenCount(), 0u) << s;
    }
    // A value the table does not have is an error, not a quiet empty screen; a screen
    // taken out of a line the table has is not.
    for (const char* value : {"screen 0", "screen 12", "screen -3"})
        EXPECT_TRUE(misses.saw("the screen table", value)) << value;
    EXPECT_FALSE(misses.saw("the screen table", "screen 4"));
    // Unknown values make no arrival call.
    bridge_->clearCalls();
    manager()->changeScene(12, false);
    // The banner is hidden at the start of the change, before the lookup finds no line, and
    // nothing shows it again.
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI"}));
}

TEST_F(ScreenManagerTest, TheTableNamesEveryScreenOnceAndTheBarFollowsIt) {
    // One line per value, 1 to 11, each with its own name; the bar reads its line.
    std::vector<int> values;
    std::set<std::string> names;
    for (const ScreenDescriptor* s : manager()->screens()) {
        values.push_back(s->value);
        names.insert(s->name);
    }
    // Compares the order too: the table is handed out by rising value.
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(names.size(), values.size());
    standIns();
    launch();
    ScreenDescriptor added;
    added.value = 12;
    added.name = "added";
    // With the banner off in the line, the change makes just its own hide call, as checked below.
    added.banner = false;
    added.bar = {true, false, true};
    int built = 0, saved = 0;
    added.factory = [&] { return StandInScreen::create(&built, &saved); };
    manager()->addScreen(added);
    bridge_->clearCalls();
    manager()->changeScene(12, false);
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI"}));
    EXPECT_EQ(LumoMainLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_TRUE(LumoButtonLayer::getInstance()->isVisible());
    added.bar.bar = false;
    // Adding a line with a value the table already has replaces the old one, so the next change
    // follows the new bar setting.
    manager()->addScreen(added);
    manager()->changeScene(12, false);
    EXPECT_FALSE(LumoButtonLayer::getInstance()->isVisible());
}

TEST_F(ScreenManagerTest, FailedScreenLeavesTheMainLayerEmpty) {
    launch();
    // The factory exists but yields null, as a failed create would. The arrival calls still run,
    // so the banner is marked visible over an empty main layer.
    manager()->setScreenFactory(3, [] { return static_cast<LumoBaseView*>(nullptr); });
    manager()->changeScene(3, false);
    EXPECT_EQ(LumoMainLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_TRUE(LumoData::getInstance()->getBannerVisible());
}

TEST_F(ScreenManagerTest, BackKeyShowsTheCommonPageOnceThenTheExitPrompt) {
    launch();
    bridge_->clearCalls();
    auto& keys = director()->getEventDispatcher();
    keys.keyReleased(engine::KeyCode::Enter);
    // Only the release of Back counts. Acting on the press as well would answer one push of the
    // key twice.
    keys.keyPressed(engine::KeyCode::Back);
    EXPECT_TRUE(hostCalls().empty());
    keys.keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(hostCalls(), (Strings{"showCommon"}));
    EXPECT_TRUE(LumoData::getInstance()->getIsCommon());
    // The flag set by the first press outlives a screen change, so from here each release asks for
    // the exit prompt.
    manager()->changeScene(3, false);
    bridge_->clearCalls();
    keys.keyReleased(engine::KeyCode::Back);
    keys.keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(hostCalls(), (Strings{"showExit", "showExit"}));
}

TEST_F(ScreenManagerTest, BannerHidingPanelsRememberWhetherTheBannerShowed) {
    launch();
    LumoUiLayer* ui = LumoUiLayer::getInstance();
    // Banner showing: hidden while the panel is open, shown again after.
    LumoData::getInstance()->setBannerVisible(true);
    engine::Node* first = engine::Node::create();
    bridge_->clearCalls();
    ui->addHideBannerUI(first);
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI"}));
    EXPECT_FALSE(LumoData::getInstance()->getBannerVisible());
    // A second panel while the first is open overwrites the flag with false.
    engine::Node* second = engine::Node::create();
    ui->addHideBannerUI(second);
    // The layer keeps one remembered flag, not one for each panel. The first panel stores true,
    // the second stores false over it, so closing either makes no show call and the list still
    // holds the single hide.
    ui->removeHideBannerUI(second);
    ui->removeHideBannerUI(first);
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI"}));
    EXPECT_EQ(ui->getChildrenCount(), 0u);

    // Banner hidden to begin with: closing shows nothing.
    engine::Node* third = engine::Node::create();
    // The banner flag is still false from the panels above, which gives the hidden start this case
    // needs.
    ui->addHideBannerUI(third);
    ui->removeHideBannerUI(third);
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI"}));

    // Setting the flag makes no host call of its own: the final list gains one hide and one show,
    // both from the fourth panel.
    LumoData::getInstance()->setBannerVisible(true);
    engine::Node* fourth = engine::Node::create();
    ui->addHideBannerUI(fourth);
    ui->removeHideBannerUI(fourth);
    EXPECT_EQ(hostCalls(), (Strings{"hideAdmobJNI", "hideAdmobJNI", "showAdmobJNI"}));
    EXPECT_TRUE(LumoData::getInstance()->getBannerVisible());
}

TEST_F(ScreenManagerTest, BackgroundOnlyStopsTheFrameLoop) {
    launch();
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    // Going to the background and back writes nothing to the store, so a save may not be expected
    // from this path.
    EXPECT_EQ(store_->committedBatches(), 0);
}


TEST_F(ScreenManagerTest, StartingOverPutsBackTheGamesOwnScreensAndViews) {
    int standInLogo = 0, unused = 0;
    manager()->setScreenFactory(CURRENTSCENE::Logo,
                                [&] { return StandInScreen::create(&standInLogo, &unused); });
    // A null factory takes the loading view out, so the check after shutdown() shows the entry was
    // put back and had not simply stayed.
    engine::ViewRegistry::set(views::kLoadingView, nullptr);
    launch();
    EXPECT_EQ(standInLogo, 1);

    LumoMain::shutdown();
    EXPECT_EQ(manager()->getCurrentScene(), 0);
    EXPECT_TRUE(engine::ViewRegistry::has(views::kLoadingView.name));
    launch();
    EXPECT_EQ(standInLogo, 1);
    EXPECT_NE(dynamic_cast<LogoView*>(currentScreen()), nullptr);
}

// Every singleton the game made on the way to a screen is back at its launch state after a
// start over, whichever was made first.
TEST_F(ScreenManagerTest, StartingOverResetsEverySingletonTheGameMade) {
    standIns();
    launch();
    manager()->changeScene(CURRENTSCENE::Map, false);
    // Each value set from here on differs from its launch state, otherwise the checks after
    // shutdown() would pass without any reset.
    LumoData::getInstance()->setCoinNum(55);
    LumoData::getInstance()->setFirstHome(true);
    MapManager::getInstance()->setNewOpenMap(3);
    CollectionManager::getInstance()->records()[0].open = true;
    TrophyManager::getInstance()->setNewOpenTrophy(2);
    LumoSoundManager::getInstance()->onStopSound();
    engine::Node* marker = engine::Node::create();
    marker->setName("marker");
    LumoEffectLayer::getInstance()->addChild(marker);

    LumoMain::shutdown();

    EXPECT_EQ(manager()->getCurrentScene(), 0);
    EXPECT_EQ(LumoData::getInstance()->getCoinNum(), 0);
    EXPECT_FALSE(LumoData::getInstance()->getFirstHome());
    EXPECT_EQ(MapManager::getInstance()->getNewOpenMap(), 0);
    EXPECT_FALSE(CollectionManager::getInstance()->records()[0].open);
    EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), 0);
    EXPECT_TRUE(LumoSoundManager::getInstance()->isSoundOn());
    const std::vector<std::string> resets = engine::registeredResets();
    // Looks the names up wherever they stand, since the order of the list depends on which
    // singleton was made first.
    for (const char* name :
         {"LumoScreenManager", "LumoSoundManager", "LumoData", "MapManager", "CollectionManager",
          "TrophyManager", "LumoBgLayer", "LumoMainLayer", "LumoButtonLayer", "LumoUiLayer",
          "LumoEffectLayer"}) {
        EXPECT_NE(std::find(resets.begin(), resets.end(), name), resets.end()) << name;
    }
    EXPECT_EQ(LumoEffectLayer::getInstance()->getChildByName("marker"), nullptr)
        << "the layers are made anew";
}

// The bar stays live during an animated change, while the current value already names the
// new screen and the main layer still holds the old one, or nothing once it is emptied.
TEST_F(ScreenManagerTest, BarTapDuringAChangeToMakeUpSavesNoFaceFromTheOldScreen) {
    standIns();
    // The map is no make-up screen.
    manager()->setScreenFactory(3, [this] {
        ++built_[3];
        return engine::finishCreate(new (std::nothrow) PlainScreen());
    });
    launch();
    auto* home = dynamic_cast<engine::MenuItem*>(
        LumoButtonLayer::getInstance()->getChildByName("mainbtn_panel")->getChildByName(
            "mainbtn_home"));
    ASSERT_NE(home, nullptr);
    // The layers are emptied 0.3 s into an animated change: at 0.1 s the map is still on the main
    // layer, at 0.6 s nothing is.
    for (double tapAfter : {0.1, 0.6}) {
        SCOPED_TRACE(tapAfter);
        manager()->changeScene(3, false);  // the map
        LumoButtonLayer::getInstance()->onSetOn(nullptr);
        advance(0.5);
        manager()->changeScene(5, true);  // on to the girl's make-up
        advance(tapAfter);
        testing_support::tap(home);
        EXPECT_EQ(manager()->getCurrentScene(), 2);
        EXPECT_EQ(saved_[3], 0);
        // The current value was 5 when the bar was tapped, but no make-up screen had been built,
        // so there was no face to save.
        EXPECT_EQ(saved_[5], 0);
        // Passes the 1.6 s at which the change to 5 would have built, which shows that the tap
        // cancelled it.
        advance(2);
        EXPECT_EQ(built_[5], 0);
    }
    // From a make-up screen that is really there, the face is saved.
    manager()->changeScene(5, false);
    LumoButtonLayer::getInstance()->onSetOn(nullptr);
    advance(0.5);
    testing_support::tap(home);
    EXPECT_EQ(saved_[5], 1);
    // Once the layer is emptied it holds no screen, not a freed one.
    advance(0.5);
    EXPECT_EQ(currentScreen(), nullptr);
}

}  // namespace
