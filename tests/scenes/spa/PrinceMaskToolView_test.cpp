/*
 * Plays the mask tray the way a finger would and reads the outcome from the scene: layer opacity,
 * visibility and textures, recorded sounds, particles, and the effect, drawing and trophy
 * singletons. The fixture opens the scene and waits for the pages to scroll in; a test then shows
 * a page, lifts a tool by node name, brings its working point onto a target and lets go. The
 * finger stays down after a lift until release() or touchEnded(), so state can be checked both
 * during the drag and after it. The shaving tests follow the kShave table, whose order is the
 * order in which the steps unlock.
 */
#include "scenes/spa/PrinceMaskToolView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoSoundManager.h"
#include "paint/LumoDrawManager.h"
#include "scenes/spa/PrinceMaskViewAssets.h"
#include "scenes/spa/PrinceSpaTest.h"
#include "scenes/spa/SpaLayers.h"
#include "scenes/spa/StepEndView.h"
#include "state/TrophyManager.h"

namespace {

using namespace lumo;
namespace a = lumo::assets;
using Op = engine::RecordingAudio::Op;
using Shave = PrinceMaskToolView::Shave;

// Ties a shave step to everything a test needs to perform and verify it. The picture is the
// texture the beard carries once that step is done, not while it is under way.
struct ShaveTool {
    Shave step;
    const char* name;  // the node pressed in the tray
    float ta, tb;      // its working point
    const char* picture;
};
// Rows must stay in the order of the Shave values: the order test finds the following tool with
// kShave[step + 1] and skips earlier ones by comparing steps. A row out of place would make it
// press the wrong tool.
constexpr ShaveTool kShave[] = {
    {Shave::Shaver, "tixudao", 0.18f, 0.34f, "4/3/huzi4.png"},
    {Shave::Cream, "tixugaoping", 0.36f, 0.2f, "4/3/huzi6.png"},
    {Shave::Razor, "guahudao", 0.3f, 0.32f, "4/3/huzi7.png"},
    {Shave::Rinse, "pentou2", 0.5f, 0.f, "4/3/huzi0.png"},
};

// Opens the scene anew for each test and adds helpers that look nodes up at every call instead of
// keeping pointers, so they keep working after a tray is replaced or the areas are reset.
class PrinceMaskToolViewTest : public testing_support::PrinceSpaTest {
protected:
    void SetUp() override {
        PrinceSpaTest::SetUp();
        visit();
        advance(2.0);  // the pages have scrolled in
    }
    std::vector<engine::Node*> hits() const { return layer(a::kBeardHitsNode)->getChildren(); }
    // An area the tool has gone over is marked only by its opacity, kSpaUsed, so progress is
    // counted from that; each comparison adds 0 or 1.
    int passed() const {
        int n = 0;
        for (engine::Node* h : hits())
            n += h->getOpacity() == kSpaUsed;
        return n;
    }
    engine::Sprite* beard() const { return dynamic_cast<engine::Sprite*>(layer(a::kBeardNode)); }
    // A hint jump is recognised by the node having a running action at all, so any other action
    // left on the tool would count as a jump too.
    bool jumps(int page, const std::string& name) const {
        return tool(page, name)->getNumberOfRunningActions() > 0;
    }
    // Lifts a shave tool and puts its working point on the hit areas [from, to); the finger
    // stays down.
    void pass(const ShaveTool& t, size_t from, size_t to) {
        // A fatal assertion in a helper returns from the helper only, so the calling test carries
        // on after a refused lift. The range is cut at the number of areas, and the list is taken
        // after the lift.
        lift(2, t.name);
        ASSERT_TRUE(tray()->getIsDragging()) << t.name;
        const std::vector<engine::Node*> areas = hits();
        for (size_t i = from; i < to && i < areas.size(); ++i)
            moveFinger(fingerFor(middleOf(areas[i]), t.ta, t.tb));
    }
    // One complete step: every area is covered first, and then the release lets the tray check the
    // shave. Without the release the step would stay open.
    void shaveStep(const ShaveTool& t) {
        pass(t, 0, hits().size());
        release();
    }
};

TEST_F(PrinceMaskToolViewTest, TheShaveGoesInItsOrderEachStepOverTheWholeBeard) {
    showPage(2);
    EXPECT_TRUE(jumps(2, "tixudao"));
    for (const ShaveTool& t : kShave) {
        // Tries each tool that is still locked: three before the shaver's step, two before the
        // cream's, one before the razor's and none before the rinse. Each refused lift is still
        // released, so the finger is up for the next one.
        for (const ShaveTool& later : kShave) {
            if (later.step <= t.step)
                continue;
            lift(2, later.name);
            EXPECT_FALSE(tray()->getIsDragging()) << later.name << " before " << t.name;
            release();
        }
        // Half the beard: the step stays open, the marks stay, the same tool jumps again.
        pass(t, 0, 3);
        release();
        EXPECT_FALSE(tray()->getIsShaveEnd(t.step)) << t.name;
        EXPECT_EQ(passed(), 3) << t.name;
        // The rest: the step is done, the beard shows its picture, the areas are fresh.
        pass(t, 3, hits().size());
        // Ends the touch directly and checks before any time is advanced here: the flag, the
        // picture and the fresh areas must be there at the touch end, while the next tool's jump
        // is given 0.4 s.
        fingers().touchEnded(finger_);
        EXPECT_TRUE(tray()->getIsShaveEnd(t.step)) << t.name;
        EXPECT_EQ(beard()->getTextureName(), t.picture) << t.name;
        EXPECT_EQ(passed(), 0) << t.name;
        advance(0.4);
        if (t.step != Shave::Rinse) {
            const char* next = kShave[static_cast<int>(t.step) + 1].name;
            // The cream is lifted by tixugaoping but its hint plays on tixugao, so the name is
            // swapped for this check. Building a std::string compares the text rather than the two
            // pointers.
            EXPECT_TRUE(jumps(2, next == std::string("tixugaoping") ? "tixugao" : next)) << next;
        }
    }
    // Done: lifting a shave tool again paints nothing and changes no flag.
    lift(2, "tixudao");
    // With the whole shave done there must be no target to paint on, even while the finger holds
    // the tool; the move over the first area then has to leave it unmarked.
    EXPECT_EQ(LumoDrawManager::getInstance()->getTargetSprite(), nullptr);
    moveFinger(fingerFor(middleOf(hits()[0]), 0.18f, 0.34f));
    release();
    EXPECT_EQ(passed(), 0);
    for (const ShaveTool& t : kShave)
        EXPECT_TRUE(tray()->getIsShaveEnd(t.step));
}

// A tray that notes, at each shave check, which loop sounds still played and whether the
// prince still winced.
class CheckWatchingTray : public PrinceMaskToolView {
public:
    static CheckWatchingTray* create() {
        return finishPagedTray(new (std::nothrow) CheckWatchingTray());
    }
    struct Seen {
        size_t loops;
        bool pained;
    };
    std::vector<Seen> seen;

protected:
    // Notes the state before handing on to the base class, so the record shows what the release
    // had already ended by the time the check began. The base call is still needed, because it is
    // what completes the step.
    void onCheckShave(Shave step) override {
        auto* s = dynamic_cast<PrinceMaskView*>(getParent());
        seen.push_back({LumoSoundManager::getInstance()->loopEffects().size(),
                        s && s->getLayer(a::kPainedFaceNode)->isVisible()});
        PrinceMaskToolView::onCheckShave(step);
    }
};

TEST_F(PrinceMaskToolViewTest, TheReleaseEndsTheStrokeAndThePainBeforeTheShaveCheck) {
    auto* watching = CheckWatchingTray::create();
    replaceTray(watching);
    // The new tray gets the same two seconds as the one in SetUp, and page 2 has to be shown again
    // on it before a tool can be lifted.
    advance(2.0);
    showPage(2);
    // Leaves the shaver down on the last area, so buzz and pained face are both running just
    // before the release. Otherwise finding them gone at the check would prove nothing.
    pass(kShave[0], 0, hits().size());
    ASSERT_TRUE(layer(a::kPainedFaceNode)->isVisible()) << "the shaver ends on the beard";
    ASSERT_EQ(LumoSoundManager::getInstance()->loopEffects().size(), 1u) << "its buzz";
    release();
    ASSERT_EQ(watching->seen.size(), 1u);
    EXPECT_EQ(watching->seen[0].loops, 0u) << "the buzz (and the stroke) ended first";
    EXPECT_FALSE(watching->seen[0].pained) << "the pained face went first";
    EXPECT_TRUE(tray()->getIsShaveEnd(Shave::Shaver));
}

TEST_F(PrinceMaskToolViewTest, TapsOnShaveToolsDoNothing) {
    showPage(2);
    // Opening page 2 sets tixudao jumping, yet the loop expects all five nodes to be still, so the
    // tray's tools are initialised again before the first tap.
    tray()->onInitTool();
    for (const char* name : {"tixudao", "tixugaoping", "tixugao", "guahudao", "pentou2"}) {
        tap(middleOf(tool(2, name)));
        EXPECT_FALSE(jumps(2, name)) << name;
    }
}

TEST_F(PrinceMaskToolViewTest, TheShaverCriesOncePerDragAndWincesWhileOnTheBeard) {
    showPage(2);
    engine::Node* pained = layer(a::kPainedFaceNode);
    lift(2, "tixudao");
    // Both positions are worked out for the shaver's own working point, so they differ only in
    // where it lands: on the first hit area, or 400 units to the side of the middle of the face.
    const engine::Vec2 on = fingerFor(middleOf(hits()[0]), 0.18f, 0.34f);
    const engine::Vec2 off = fingerFor(middleOf(layer(a::kPrinceFaceNode)) + engine::Vec2(400, 0), 0.18f, 0.34f);
    moveFinger(on);
    EXPECT_EQ(audio_->count(Op::PlayEffect, "nanjiao.mp3"), 1u);
    EXPECT_TRUE(tray()->getIsNanJiao());
    EXPECT_TRUE(pained->isVisible());
    EXPECT_NE(copy()->getChildByName(PrinceMaskToolView::kShaveParticlesName), nullptr);
    moveFinger(off);
    EXPECT_FALSE(pained->isVisible());
    EXPECT_TRUE(layer(a::kHappyFaceNode)->isVisible());
    EXPECT_EQ(copy()->getChildByName(PrinceMaskToolView::kShaveParticlesName), nullptr);
    // Coming back to the beard in the same drag brings the wince again but not the cry, so the two
    // are checked apart: the face follows contact, the sound follows the drag.
    moveFinger(on);
    EXPECT_TRUE(pained->isVisible());
    EXPECT_EQ(audio_->count(Op::PlayEffect, "nanjiao.mp3"), 1u) << "once per drag";
    release();
    EXPECT_FALSE(pained->isVisible()) << "the release ends the pain";
    lift(2, "tixudao");
    moveFinger(on);
    EXPECT_EQ(audio_->count(Op::PlayEffect, "nanjiao.mp3"), 2u) << "a new drag cries again";
    release();
}

TEST_F(PrinceMaskToolViewTest, EveryVisitToTheShavingPageStartsTheShaveAgain) {
    showPage(2);
    for (const ShaveTool& t : kShave)
        shaveStep(t);
    // Makes sure the shave really reached its end; without that, the cleared flags after the
    // return to page 2 would also be found on a shave that never got anywhere.
    ASSERT_TRUE(tray()->getIsPenTou2End());
    showPage(3);
    EXPECT_EQ(beard()->getTextureName(), a::kBeardClean) << "page 3 shows the clean chin";
    showPage(2);
    EXPECT_EQ(beard()->getTextureName(), a::kBeardFull);
    EXPECT_TRUE(jumps(2, "tixudao"));
    for (const ShaveTool& t : kShave)
        EXPECT_FALSE(tray()->getIsShaveEnd(t.step)) << t.name;
}

TEST_F(PrinceMaskToolViewTest, TheStepEndsAtTheReleaseAfterAllSixteenLifts) {
    struct Lift {
        int page;
        const char* name;
    };
    // Eleven tools that need only a lift and a release. With the four shave steps and the cream
    // lifted last they make the sixteen.
    const Lift lifts[] = {{1, "ximiannaiping"}, {1, "pentou1"}, {1, "maojin1"},
                          {3, "heitoutie"},     {3, "jiemianru"}, {3, "pentou3"},
                          {3, "maojin2"},       {4, "qudoubi"}, {4, "mianbang"},
                          {4, "xiaodushui"},    {5, "zhenglianqi"}};
    for (const Lift& l : lifts) {
        showPage(l.page);
        lift(l.page, l.name);
        EXPECT_TRUE(tray()->getIsDragging()) << l.name;
        release();
    }
    showPage(2);
    // The shave tools need full strokes here, since a bare lift of a later one is refused until
    // the step before it is done.
    for (const ShaveTool& t : kShave)
        shaveStep(t);
    showPage(5);
    lift(5, "hufushuang");
    // The last lift completes the set while the finger is still down, but the trophy must wait for
    // the touch to end.
    EXPECT_TRUE(tray()->getIsEveryToolUsed());
    EXPECT_FALSE(TrophyManager::getInstance()->getTrophy(PrinceMaskToolView::kTrophy).open);
    fingers().touchEnded(finger_);
    EXPECT_TRUE(tray()->getIsStepEnd());
    EXPECT_TRUE(TrophyManager::getInstance()->getTrophy(PrinceMaskToolView::kTrophy).open)
        << "the trophy at the release itself";
    // Looks 0.1 s before the delay runs out and, after another 0.2 s, 0.1 s past it, so the end
    // view may come neither early nor late.
    advance(PrinceMaskToolView::kStepEndDelay - 0.1);
    bool balloons = false;
    for (engine::Node* c : tray()->getChildren())
        balloons = balloons || dynamic_cast<StepEndView*>(c);
    EXPECT_FALSE(balloons);
    advance(0.2);
    for (engine::Node* c : tray()->getChildren())
        balloons = balloons || dynamic_cast<StepEndView*>(c);
    EXPECT_TRUE(balloons);
}

// ---- face care ---------------------------------------------------------------------------

TEST_F(PrinceMaskToolViewTest, TheFirstShowerTakesTheDirtInStepsOfTwenty) {
    engine::Node* dirt = layer(a::kPrinceDirtNode);
    lift(1, "pentou1");
    const engine::Vec2 p = fingerFor(middleOf(dirt), 0.5f, 0.f);
    for (int i = 1; i <= 12; ++i) {
        // Swings one unit to and fro so the shower stays over the dirt while every call is a move.
        // Twelve moves take 240 from 255 and leave 15; the next stops at 0 instead of going to -5.
        moveFinger(p + engine::Vec2(static_cast<float>(i % 2), 0));
        EXPECT_EQ(dirt->getOpacity(), 255 - 20 * i) << i;
    }
    moveFinger(p);
    EXPECT_EQ(dirt->getOpacity(), 0) << "the 13th move clears the last 15";
    release();
}

TEST_F(PrinceMaskToolViewTest, TheScrubWearsTheFlakesAwayInStepsOfFive) {
    showPage(3);
    engine::Node* flakes = layer(a::kFlakySkinNode);
    // Starts at 7 so two moves show both cases: 7 - 5 leaves 2, and the second step is larger than
    // what remains and must stop at 0.
    flakes->setOpacity(7);
    lift(3, "jiemianru");
    moveFinger(middleOf(flakes));
    EXPECT_EQ(flakes->getOpacity(), 2);
    moveFinger(middleOf(flakes) + engine::Vec2(1, 0));
    EXPECT_EQ(flakes->getOpacity(), 0);
    release();
}

TEST_F(PrinceMaskToolViewTest, ThePenMakesHimCryOncePerPus) {
    showPage(4);
    engine::Node* blemishes = layer(a::kPrinceBlemishesNode);
    engine::Node* spot = nullptr;
    // The wanted spot bears the same name as its parent layer, so name and tag 1 together pick it
    // out among the children.
    for (engine::Node* n : blemishes->getChildren())
        if (n->getName() == a::kPrinceBlemishesNode && n->getTag() == 1)
            spot = n;
    ASSERT_NE(spot, nullptr);
    lift(4, "qudoubi");
    moveFinger(fingerFor(middleOf(spot), 0.5f, 0.5f));
    EXPECT_FALSE(spot->isVisible());
    EXPECT_EQ(audio_->count(Op::PlayEffect, "nanjiao.mp3"), 1u);
    EXPECT_TRUE(layer(a::kPainedFaceNode)->isVisible());
    moveFinger(fingerFor(middleOf(spot), 0.5f, 0.5f) + engine::Vec2(1, 0));
    EXPECT_EQ(audio_->count(Op::PlayEffect, "nanjiao.mp3"), 1u) << "a spot comes up once";
    // Longer than the half second a cry's wince lasts, so the face must have recovered while the
    // pen is still held.
    advance(0.6);
    EXPECT_FALSE(layer(a::kPainedFaceNode)->isVisible());
    release();
}

TEST_F(PrinceMaskToolViewTest, CreamOnOneDabPointsAtTheOtherAndBothAreRubbedIn) {
    showPage(5);
    engine::Node* dab1 = layer(a::kCreamDab1Node);
    engine::Node* dab2 = layer(a::kCreamDab2Node);
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    lift(5, "hufushuang");
    ASSERT_NE(effects->getClickHand(), nullptr) << "the hand shows the first dab";
    moveFinger(fingerFor(middleOf(dab1), 0.5f, 0.5f));
    advance(0.6);
    EXPECT_EQ(dab1->getOpacity(), kSpaShown);
    ASSERT_NE(effects->getClickHand(), nullptr) << "the hand moves to the other dab";
    release();
    EXPECT_EQ(dab1->getOpacity(), kSpaShown) << "one dab alone stays";

    lift(5, "hufushuang");
    moveFinger(fingerFor(middleOf(dab2), 0.5f, 0.5f));
    advance(0.6);
    // The sparkles are looked for right at the touch end, before time runs. Both dabs now show, so
    // this release starts the rubbing in, which the release after a single dab did not.
    fingers().touchEnded(finger_);
    engine::Node* sparkles = spa_->getUINode()->getChildByName("prince_mask_animate");
    EXPECT_NE(sparkles, nullptr);
    advance(PrinceMaskToolView::kCreamSparkleTime + 0.1);
    EXPECT_EQ(dab1->getOpacity(), kSpaHidden);
    EXPECT_EQ(dab2->getOpacity(), kSpaHidden);
    EXPECT_EQ(spa_->getUINode()->getChildByName("prince_mask_animate"), nullptr);
}

TEST_F(PrinceMaskToolViewTest, TheNoseStripSticksOnlyOnTheNose) {
    showPage(3);
    engine::Node* strip = layer(a::kNoseStripNode);
    lift(3, "heitoutie");
    EXPECT_NE(LumoEffectLayer::getInstance()->getClickHand(), nullptr) << "where it goes";
    // Lets go 300 units away from the strip's place first: a miss must leave it hidden and the
    // tool ready to be lifted again.
    moveFinger(middleOf(strip) + engine::Vec2(0, 300));
    release();
    EXPECT_EQ(strip->getOpacity(), kSpaHidden);
    lift(3, "heitoutie");
    moveFinger(middleOf(strip));
    release();
    EXPECT_EQ(strip->getOpacity(), kSpaShown);
    EXPECT_NE(LumoEffectLayer::getInstance()->getClickHand(), nullptr) << "now: peel it";
}

}  // namespace
