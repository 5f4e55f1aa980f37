/*
 * Sets the map and trophy records, builds the map screen from them and checks how each step looks,
 * then taps steps and advances time to follow the delayed change of screen. The records are
 * written before map() is called, because the tests read their effect from a freshly built view.
 * Factories registered by map() count in built_ how often each step's screen is made. Scene value
 * 3 is the map itself, so current() staying at 3 means that nothing was opened.
 */
#include "screens/MapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MiniGameView.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"
#include "support/GameTest.h"
#include "support/Touches.h"

namespace {

using namespace lumo;
using engine::RecordingAudio;
using testing_support::GameTest;
using testing_support::tap;

// A stand-in for a step screen, counting how often it was built.
class StepScreen : public LumoBaseView {
public:
    static StepScreen* create() { return engine::finishCreate(new (std::nothrow) StepScreen()); }
};

class MapViewTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
    }
    // Step screens for the given values, the map built fresh.
    MapView* map(std::initializer_list<int> screens = {}) {
        // Each value is also an index into built_, so it must lie between 0 and 11. The factories
        // stay registered when map() is called again without arguments.
        for (int s : screens) {
            LumoScreenManager::getInstance()->setScreenFactory(s, [this, s] {
                ++built_[s];
                return StepScreen::create();
            });
        }
        // Going to the map while already on it still builds a new view, so callers take the
        // returned pointer and drop any earlier one. The cast gives null if the screen shown is
        // not a MapView.
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, false);
        return dynamic_cast<MapView*>(LumoMainLayer::getInstance()->getUINode());
    }
    // The direct child of the map's layout with that name and tag.
    static engine::Node* child(MapView* view, const std::string& name, int tag) {
        // The steps share one name and differ by tag, so both are compared.
        for (engine::Node* c : view->getUINode()->getChildren()) {
            if (c->getName() == name && c->getTag() == tag)
                return c;
        }
        return nullptr;
    }
    // Swirls are put on the effect layer, not on the map, so that layer's direct children are
    // counted.
    static int particles() {
        int n = 0;
        for (engine::Node* c : LumoEffectLayer::getInstance()->getChildren())
            n += dynamic_cast<engine::ParticleSystem*>(c) != nullptr;
        return n;
    }
    // Changes the record only; a map built earlier is not asked to redraw. An id without a record
    // changes nothing.
    static void setStep(int id, bool open, bool bought) {
        for (MapRecord& r : MapManager::getInstance()->records()) {
            if (r.id == id) {
                r.open = open;
                r.buyOpen = bought;
            }
        }
    }
    size_t clicks() const { return audio_->count(RecordingAudio::Op::PlayEffect, "click_btn.mp3"); }
    int current() const { return LumoScreenManager::getInstance()->getCurrentScene(); }

    int built_[12] = {};
};

// No record is touched here, so this is the state the game has right after launch: all seven steps
// reached and paid.
TEST_F(MapViewTest, AfterLoadingEveryStepShowsInItsOwnColoursWithoutASwirl) {
    MapView* view = map();
    ASSERT_NE(view, nullptr);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_TRUE(child(view, "step", n)->isVisible()) << n;
        EXPECT_EQ(child(view, "step", n)->getColor(), (engine::Color3B{255, 255, 255})) << n;
        EXPECT_FALSE(child(view, "stephui", n)->isVisible()) << n;
    }
    EXPECT_EQ(particles(), 0);
    int widgets = 0;
    for (engine::Node* c : view->getChildren())
        widgets += dynamic_cast<MiniGameView*>(c) != nullptr;
    EXPECT_EQ(widgets, 1);
}

struct StepLook {
    bool open, bought;
    bool stepShown, grey, pulses, placeholderShown;
};

TEST_F(MapViewTest, StepsShowWhetherTheyAreReachedAndPaid) {
    // In order: not reached, so only the placeholder shows; reached but unpaid, so grey and
    // pulsing; reached and paid, so its own colours at rest.
    const StepLook cases[] = {
        {false, false, false, false, false, true},
        {true, false, true, true, true, false},
        {true, true, true, false, false, false},
    };
    for (const StepLook& c : cases) {
        SCOPED_TRACE(testing::Message() << "open " << c.open << " bought " << c.bought);
        setStep(5, c.open, c.bought);
        MapView* view = map();
        engine::Node* step = child(view, "step", 5);
        EXPECT_EQ(step->isVisible(), c.stepShown);
        // Any colour but white counts as grey; the exact tint is left free.
        EXPECT_EQ(step->getColor() != (engine::Color3B{255, 255, 255}), c.grey);
        EXPECT_EQ(child(view, "stephui", 5)->isVisible(), c.placeholderShown);
        advance(0.5);
        // Half a second into the pulse the scale has dropped below 0.95, while a resting step
        // stays above it.
        EXPECT_EQ(step->getScale() < 0.95f, c.pulses);
        // The other steps are untouched.
        EXPECT_TRUE(child(view, "step", 4)->isVisible());
    }
}

TEST_F(MapViewTest, FinishedStepsCarryAMarkAndTheFirstStepNotDonePulses) {
    struct Case {
        std::vector<int> won;
        bool thirdPaid;
        int pulsing;  // 0: none pulses gently
    };
    // With 1 and 2 won the pulse goes to step 3. If 3 is unpaid it is not passed on to step 4, and
    // with all seven won the 0 matches no step.
    const Case cases[] = {
        {{}, true, 1},
        {{1, 2}, true, 3},
        {{1, 2}, false, 0},  // an unpaid step keeps its own grey pulse only
        {{1, 2, 3, 4, 5, 6, 7}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.won.size() << " won, pulsing " << c.pulsing);
        // Each record is set either way, so no win is left over from the case before.
        for (TrophyRecord& t : TrophyManager::getInstance()->records())
            t.open = std::find(c.won.begin(), c.won.end(), t.id) != c.won.end();
        setStep(3, true, c.thirdPaid);
        MapView* view = map();
        for (int n = 1; n <= 7; ++n) {
            engine::Node* step = child(view, "step", n);
            const bool won = std::find(c.won.begin(), c.won.end(), n) != c.won.end();
            EXPECT_EQ(step->getChildByName(MapView::kDoneMarkNode) != nullptr, won) << n;
            // Looked up by its tag, because an unpaid step runs a pulse of its own that must not
            // be mistaken for this one.
            EXPECT_EQ(step->getActionByTag(MapView::kNextStepPulseTag) != nullptr,
                      n == c.pulsing)
                << n;
        }
    }
}

TEST_F(MapViewTest, ANewlyReachedStepSwirlsOnce) {
    MapManager::getInstance()->setNewOpenMap(3);
    map();
    EXPECT_EQ(particles(), 1);
    // Building the map uses up the mark, which is why the second map() below shows no swirl.
    EXPECT_EQ(MapManager::getInstance()->getNewOpenMap(), 0);
    map();  // the next visit marks nothing
    EXPECT_EQ(particles(), 0);
}

TEST_F(MapViewTest, AStepOpensItsScreenAfterTheBounce) {
    MapView* view = map({4, 5, 6, 7, 8, 9, 10, 11});
    // Step n opens scene n + 3, so step 4 opens 7. A target with '#' is a name and a tag; one
    // without is looked up by name alone.
    const std::pair<std::string, int> cases[] = {
        {"step#1", 4}, {"step#2", 5}, {"step#3", 6}, {"step#4", 7}, {"step#5", 8},
        {"step#6", 9}, {"step#7", 10}, {"jiangbei", 11},
    };
    for (const auto& [target, scene] : cases) {
        SCOPED_TRACE(target);
        // The round before ended on a step's screen, so the map is built again for each target.
        view = map();
        const size_t hash = target.find('#');
        engine::Node* node =
            hash == std::string::npos
                ? LumoReaderManager::findNode(view->getUINode(), target, "ditu.csb")
                : child(view, target.substr(0, hash), std::stoi(target.substr(hash + 1)));
        audio_->clearCalls();
        tap(node);
        EXPECT_EQ(clicks(), 1u);
        EXPECT_EQ(particles(), 1);  // the swirl on the tapped button
        // The tap takes effect late: after 0.65 s the map is still current, and by 0.75 s the new
        // scene is.
        advance(0.65);
        EXPECT_EQ(current(), 3);
        advance(0.1);
        EXPECT_EQ(current(), scene);
        // Two more seconds would bring out a second opening from the same tap; the count must
        // still be 1.
        advance(2);
        EXPECT_EQ(built_[scene], 1);
    }
}

TEST_F(MapViewTest, TwoQuickStepTapsOpenOnlyTheFirst) {
    MapView* view = map({4, 5});
    tap(child(view, "step", 1));
    advance(0.1);
    // This falls within the first tap's delay and is dropped whole: no second click, and screen 5
    // is not built even later.
    tap(child(view, "step", 2));
    EXPECT_EQ(clicks(), 1u);
    advance(3);
    EXPECT_EQ(built_[4], 1);
    EXPECT_EQ(built_[5], 0);
    EXPECT_EQ(current(), 4);
}

TEST_F(MapViewTest, AGreyPlaceholderDoesNothing) {
    setStep(2, false, false);
    // Screen 5 is registered although it must not open; otherwise the map could stay current
    // merely for want of a screen.
    MapView* view = map({5});
    tap(child(view, "stephui", 2));
    EXPECT_EQ(clicks(), 0u);
    EXPECT_EQ(view->getClickNode(), nullptr);
    advance(1);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(particles(), 0);
}

// A step whose screen is not in the game yet clicks and bounces, and the map stays ready.
TEST_F(MapViewTest, AStepWithoutItsScreenOpensNothing) {
    MapView* view = map({5});
    // Takes away the screen behind step 1, while step 2 keeps its own for the tap at the end.
    LumoScreenManager::getInstance()->setScreenFactory(CURRENTSCENE::Mask, nullptr);
    tap(child(view, "step", 1));
    EXPECT_EQ(clicks(), 1u);
    advance(1);
    EXPECT_EQ(current(), 3);
    // The same view as before the tap, so the map was kept and not rebuilt.
    EXPECT_EQ(LumoMainLayer::getInstance()->getUINode(), view);
    // Works only if the failed opening has released the map for further taps.
    tap(child(view, "step", 2));
    advance(1);
    EXPECT_EQ(current(), 5);
}

}  // namespace
