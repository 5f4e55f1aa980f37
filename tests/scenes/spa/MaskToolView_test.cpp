/*
 * Works through the spa tray's eight pages and checks what each tool does to the girl: hair, foam,
 * blemishes, patches, mask and stray hairs. The fixture enters the scene, and each test then shows
 * a page, lifts a tool, moves the finger and releases. What the treatment has reached is read from
 * the layers' opacity, visibility and child nodes, and paint from the draw manager's image. A drag
 * has to be released, and given time to fly back, before the next lift. The uses counted over a
 * whole visit decide when the step ends.
 */
#include "scenes/spa/MaskToolView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "scenes/spa/MaskViewAssets.h"
#include "scenes/spa/SpaLayers.h"
#include "scenes/spa/SpaTest.h"
#include "scenes/spa/StepEndView.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace {

using namespace lumo;
namespace a = lumo::assets;

class MaskToolViewTest : public testing_support::SpaTest {
protected:
    void SetUp() override {
        SpaTest::SetUp();
        visit();
        advance(2.0);  // the pages have scrolled in
    }
    MaskToolView* tray() const { return spa_->getMaskToolView(); }
    engine::Sprite* copy() const { return tray()->getDropingView(); }
    engine::Vec2 at(std::string_view name) const { return middleOf(layer(name)); }
    // The point that puts a tool's working point (-a, b of the copy) on `target`.
    engine::Vec2 fingerFor(engine::Vec2 target, float ta, float tb) const {
        const engine::Size s = copy()->getContentSize();
        const float k = copy()->getScale();
        return {target.x + ta * s.width * k, target.y - tb * s.height * k};
    }
    // Counts direct children only; with visibleOnly, hidden ones are left out as well.
    int countNamed(engine::Node* parent, std::string_view name, bool visibleOnly = false) const {
        int n = 0;
        for (engine::Node* c : parent->getChildren())
            n += c->getName() == name && (!visibleOnly || c->isVisible());
        return n;
    }
    // Bubbles and foam areas are children of the same node, and the areas carry that node's own
    // name. With 8 children of which 5 are areas, the result is 3 bubbles.
    int bubbles() const {
        return static_cast<int>(layer(a::kFoamNode)->getChildrenCount()) -
               countNamed(layer(a::kFoamNode), a::kFoamNode);
    }
    // Spots, pus and red marks all hang under one node: the name picks the kind and the tag picks
    // the place on the face. Null when no child has both.
    engine::Node* blemish(std::string_view name, int tag) const {
        for (engine::Node* c : layer(a::kBlemishesNode)->getChildren())
            if (c->getName() == name && c->getTag() == tag)
                return c;
        return nullptr;
    }
    LumoDrawManager* paint() const { return LumoDrawManager::getInstance(); }
};

// What every tool's lift does, by row: the node dragged, the picture following the finger,
// its tilt, its particles, its loop sound, whether it paints, and the use it counts.
TEST_F(MaskToolViewTest, EveryToolLiftsItsRow) {
    struct Row {
        int page;
        const char* touched;
        int tag;
        const char* drop;
        std::string_view copy;  // empty: the tool's own picture
        float rotation;
        int particles;
        std::string_view loop;
        bool paints;
        int use;
    };
    // The use numbers run from 0 to 21 in page order. The two rows for ximiannai share number 6,
    // because touching the bottle or the sponge lifts the same tool. In the other rows where
    // touched and drop differ, a container hands over what it holds.
    const Row rows[] = {
        {1, "xifalu", 1, "xifalu", a::kPouringBottle, 0, 0, {}, false, 0},
        {1, "pentou1", -1, "pentou1", a::kShowerCopy, 22, 1, a::kShowerSound, false, 1},
        {2, "hufasu", -1, "hufasu", a::kPouringBottle, 0, 0, {}, false, 2},
        {2, "pentou2", -1, "pentou2", a::kShowerCopy, 22, 1, a::kShowerSound, false, 3},
        {3, "chuifengji", -1, "chuifengji", a::kDryerCopy, 0, 1, a::kDryerSound, false, 4},
        {3, "sidai", -1, "sidai", a::kRibbonCopy, 0, 0, {}, false, 5},
        {4, "ximiannaiping", -1, "ximiannai", a::kSpongeCopy, 0, 0, {}, true, 6},
        {4, "ximiannai", -1, "ximiannai", a::kSpongeCopy, 0, 0, {}, true, 6},
        {4, "pentou3", -1, "pentou3", a::kShowerCopy, 22, 1, a::kShowerSound, true, 7},
        {4, "maojin", -1, "maojin", a::kTowelCopy, 0, 0, {}, false, 8},
        {5, "qudoubi", -1, "qudoubi", a::kSpotPenCopy, 57, 0, {}, false, 9},
        {5, "mianbang", -1, "mianbang", a::kSwabCopy, 65, 0, {}, false, 10},
        {5, "xiaodushuiping", -1, "xiaodushui", a::kCottonPadCopy, 0, 0, {}, false, 11},
        {6, "yantie", -1, "yantie", a::kEyePatchCopy, 0, 0, {}, false, 12},
        {6, "hulishuangping", -1, "hulishuang", a::kSpongeCopy, 0, 0, {}, true, 13},
        {6, "pentou4", -1, "pentou4", a::kShowerCopy, 22, 1, a::kShowerSound, true, 14},
        {7, "zhenglianqi", -1, "zhenglianqi", {}, 0, 1, a::kSteamerSound, false, 15},
        {7, "mianmoping", -1, "mianmo", a::kMaskBrushCopy, 32, 0, {}, true, 16},
        {7, "shuiguopian", -1, "shuiguopian", a::kFruitSliceCopy, 0, 0, {}, false, 17},
        {7, "pentou5", -1, "pentou5", a::kShowerCopy, 22, 1, a::kShowerSound, true, 18},
        {8, "zameijia", -1, "zameijia", a::kTweezersOpen, 58, 0, {}, false, 19},
        {8, "gelishaungping", -1, "gelishaung", a::kPrimerBrushCopy, 67, 1, a::kSparkleSound, false, 20},
        {8, "fendiping", -1, "fendi", a::kPuffCopy, 42, 1, a::kSparkleSound, false, 21},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.touched);
        showPage(r.page);
        lift(r.page, r.touched, r.tag);
        ASSERT_NE(tray()->getDropNode(), nullptr);
        EXPECT_EQ(tray()->getDropNode()->getName(), r.drop);
        ASSERT_NE(copy(), nullptr);
        // A row without a copy picture drags the tool's own texture, so the textures themselves
        // are compared instead of a file name.
        if (r.copy.empty())
            EXPECT_EQ(copy()->getTexture(),
                      dynamic_cast<engine::Sprite*>(tool(r.page, r.drop))->getTexture());
        else
            EXPECT_EQ(copy()->getTextureName(), r.copy);
        // Must be read before any time passes, because the tilt is already gone 0.3 s after the
        // lift.
        EXPECT_FLOAT_EQ(copy()->getRotation(), r.rotation);
        int systems = 0;
        for (engine::Node* c : copy()->getChildren())
            systems += dynamic_cast<engine::ParticleSystem*>(c) != nullptr;
        EXPECT_EQ(systems, r.particles);
        if (!r.loop.empty()) {
            EXPECT_EQ(audio_->playingCount(std::string(r.loop)), 1u);
        }
        // Checked for both answers: a tool that does not paint must not have the face canvas as
        // its target, or its moves would leave paint there.
        EXPECT_EQ(paint()->getTargetSprite() == layer(a::kFaceCanvasNode), r.paints);
        // The use is counted as soon as the tool is lifted, before it has touched anything.
        EXPECT_TRUE(tray()->getIsToolUsed(r.use));
        // True for the shampoo and conditioner rows, whose tool stays in the tray while a pouring
        // picture follows the finger.
        const bool stays = r.copy == a::kPouringBottle;
        EXPECT_EQ(tool(r.page, r.drop, r.tag)->isVisible(), stays)
            << "a bottle that pours stays; every other tool goes with the finger";
        // Null for a tool without a shadow, and then there is nothing to check.
        if (engine::Node* shadow = LumoDropView::getYingZi(tool(r.page, r.drop, r.tag))) {
            advance(0.1);  // the tray's lift animation runs
            EXPECT_EQ(shadow->isVisible(), stays)
                << "a bottle that pours keeps its shadow in the tray while it is dragged";
        }
        // A container such as ximiannaiping stays visible while its content is away. Where touched
        // and dropped tool are the same, the check above has already covered it; the std::string
        // makes this a comparison of text and not of pointers.
        EXPECT_TRUE(tool(r.page, r.touched, r.tag)->isVisible() || r.touched == std::string(r.drop));
        advance(0.3);
        EXPECT_FLOAT_EQ(copy()->getRotation(), 0.f) << "straightened in 0.3 s";
        release();
        if (!r.loop.empty()) {
            // The loop has to end with the release itself, as no time has passed since.
            EXPECT_EQ(audio_->playingCount(std::string(r.loop)), 0u);
        }
        // Lets the tool fly back before the next row lifts another one.
        advance(0.4);
        EXPECT_TRUE(tool(r.page, r.drop)->isVisible()) << "back in the tray";
    }
}

TEST_F(MaskToolViewTest, TheStepEndsOnceAtTheReleaseOfTheLastToolNeverUsed) {
    struct Lift {
        int page;
        const char* name;
    };
    // All 22 tools, one for each use number, with fendi last so that it is the one left over.
    const Lift all[] = {{1, "xifalu"},       {1, "pentou1"},    {2, "hufasu"},
                        {2, "pentou2"},      {3, "chuifengji"}, {3, "sidai"},
                        {4, "ximiannai"},    {4, "pentou3"},    {4, "maojin"},
                        {5, "qudoubi"},      {5, "mianbang"},   {5, "xiaodushui"},
                        {6, "yantie"},       {6, "hulishuang"}, {6, "pentou4"},
                        {7, "zhenglianqi"},  {7, "mianmo"},     {7, "shuiguopian"},
                        {7, "pentou5"},      {8, "zameijia"},   {8, "gelishaung"},
                        {8, "fendi"}};
    // Counts the end views among the tray's direct children, so that a second one would be noticed
    // as well as a missing one.
    auto stepEnds = [&] {
        int n = 0;
        for (engine::Node* c : tray()->getChildren())
            n += dynamic_cast<StepEndView*>(c) != nullptr;
        return n;
    };
    const engine::Vec2 away(40, 900);  // over nothing of the girl
    // Stops at 21, which leaves only the last entry of the list unused.
    for (int i = 0; i < 21; ++i) {
        showPage(all[i].page);
        use(all[i].page, all[i].name, away);
        if (i == 0)
            use(all[0].page, all[0].name, away);  // a tool used twice counts once
    }
    EXPECT_FALSE(tray()->getIsStepEnd());
    EXPECT_EQ(stepEnds(), 0);
    EXPECT_FALSE(TrophyManager::getInstance()->getTrophy(1).open);

    showPage(8);
    lift(8, "fendi");
    EXPECT_FALSE(tray()->getIsStepEnd()) << "counted at the lift, ended at the release";
    release();
    EXPECT_TRUE(tray()->getIsStepEnd());
    EXPECT_EQ(stepEnds(), 1);
    EXPECT_TRUE(TrophyManager::getInstance()->getTrophy(1).open);
    EXPECT_TRUE(MapManager::getInstance()->getMap(2).open);
    // The opened map and trophy must also be in the settings, not only in the managers' memory.
    EXPECT_TRUE(engine::Settings::get().getBool("map2_open"));
    EXPECT_TRUE(engine::Settings::get().getBool("trophy1_open"));
    advance(0.4);
    // All tools are already used here, so each further release meets the condition again and must
    // still add no second end view.
    use(8, "fendi", away);
    use(8, "zameijia", away);
    EXPECT_EQ(stepEnds(), 1) << "once per visit";
}

TEST_F(MaskToolViewTest, PageChangesPutTheHairIntoThePageStateAndCleanTheFace) {
    showPage(1);
    use(1, "xifalu", at(a::kMessyHairNode));  // some foam
    // Drops and canvas are set by hand to a used state, which the page changes below have to
    // clear.
    layer(a::kFaceDropsNode)->getChildren()[0]->setOpacity(kSpaShown);
    layer(a::kFaceCanvasNode)->setVisible(true);
    showPage(3);
    // Page 3 is for drying, so entering it shows wet hair even though no shower was used.
    EXPECT_EQ(layer(a::kWetHairNode)->getOpacity(), kSpaShown);
    EXPECT_EQ(layer(a::kRibbonNode)->getOpacity(), kSpaHidden);

    layer(a::kHairDropsNode)->getChildren()[0]->setOpacity(kSpaShown);
    // From page 4 on the face is treated: the ribbon holds the hair, the three loose hair layers
    // and the back hair are hidden, and drops, paint and foam from before are gone.
    showPage(4);
    EXPECT_FALSE(layer(a::kBackHairNode)->isVisible());
    EXPECT_EQ(layer(a::kRibbonNode)->getOpacity(), kSpaShown);
    for (std::string_view hair : {a::kWetHairNode, a::kDriedHairNode, a::kMessyHairNode})
        EXPECT_EQ(layer(hair)->getOpacity(), kSpaHidden) << hair;
    EXPECT_EQ(layer(a::kHairDropsNode)->getChildren()[0]->getOpacity(), kSpaHidden);
    EXPECT_EQ(layer(a::kFaceDropsNode)->getChildren()[0]->getOpacity(), kSpaHidden);
    auto* canvas = dynamic_cast<engine::Sprite*>(layer(a::kFaceCanvasNode));
    EXPECT_EQ(canvas->getTextureName(), a::kFaceClean);
    // The bubbles burst over time, so they are counted only after half a second.
    advance(0.5);
    EXPECT_EQ(bubbles(), 0) << "the foam has burst";
    EXPECT_EQ(countNamed(layer(a::kFoamNode), a::kFoamNode), 5) << "the foam areas stay";

    // Going backwards must undo the tied hair of page 4 and not keep it.
    showPage(2);
    EXPECT_EQ(layer(a::kWetHairNode)->getOpacity(), kSpaShown);
    EXPECT_EQ(layer(a::kRibbonNode)->getOpacity(), kSpaHidden);
    EXPECT_TRUE(layer(a::kBackHairNode)->isVisible());
    showPage(1);
    EXPECT_EQ(layer(a::kMessyHairNode)->getOpacity(), kSpaShown);
    EXPECT_EQ(layer(a::kWetHairNode)->getOpacity(), kSpaHidden);
}

// Shampoo over a foam area: a bubble every third move at the finger, its picture and
// sparkles chosen by the bottle's tag; the conditioner always makes the first kind.
TEST_F(MaskToolViewTest, ShampooFoamsEveryThirdMoveOverAFoamArea) {
    struct Case {
        int page;
        const char* tool;
        int tag;
        std::string_view picture;
    };
    for (const Case& c : {Case{1, "xifalu", 1, "1/2/paopao1.png"}, Case{1, "xifalu", 2, "1/2/paopao2.png"},
                          Case{2, "hufasu", -1, "1/2/paopao1.png"}}) {
        SCOPED_TRACE(c.picture);
        showPage(c.page);
        engine::Node* area = nullptr;
        // The first child with the foam name is an area; bubbles have other names and are passed
        // over.
        for (engine::Node* n : layer(a::kFoamNode)->getChildren())
            if (n->getName() == a::kFoamNode) {
                area = n;
                break;
            }
        lift(c.page, c.tool, c.tag);
        // Bubbles from an earlier case may still be there, so the checks below use differences.
        const int before = bubbles();
        // Four moves are more than the three a bubble takes, so one would appear here if the area
        // did not matter.
        for (int i = 0; i < 4; ++i)
            moveFinger(engine::Vec2(40, 40 + static_cast<float>(i)));  // outside every area
        EXPECT_EQ(bubbles(), before) << "no area under the finger";
        const engine::Vec2 inside = middleOf(area);
        engine::Node* bubble = nullptr;
        // Any nine moves in a row contain exactly three third moves, so the total is 3 wherever
        // the count stood at the start.
        for (int i = 0; i < 9; ++i) {
            const int had = bubbles();
            const engine::Vec2 p = inside + engine::Vec2(static_cast<float>(i), 0);
            moveFinger(p);
            ASSERT_LE(bubbles() - had, 1) << "never more than one a move";
            if (bubbles() == had)
                continue;
            // The newest child is the last one, so this is the bubble just made.
            bubble = layer(a::kFoamNode)->getChildren().back();
            const engine::Vec2 placed =
                layer(a::kFoamNode)->convertToWorldSpace(bubble->getPosition());
            EXPECT_NEAR(placed.x, p.x, 0.5) << "at the finger";
            // Seen in the same moment it was made; the final size between 0.7 and 1.1 is checked
            // after the growth below.
            EXPECT_EQ(bubble->getScale(), 0.f) << "it grows from nothing";
        }
        EXPECT_EQ(bubbles(), before + 3) << "one every third move";
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(bubble)->getTextureName(), c.picture);
        release();
        advance(0.6);
        EXPECT_GE(bubble->getScale(), 0.7f);
        EXPECT_LE(bubble->getScale(), 1.1f);
    }
}

TEST_F(MaskToolViewTest, TheFirstShowerWetsTheMessyHairTenStepsAMoveAndBurstsFoam) {
    use(1, "xifalu", middleOf(layer(a::kFoamNode)->getChildren()[0]));
    ASSERT_GT(bubbles(), 0);
    engine::Node* spot = nullptr;
    // Only children with the dripping name let a drop run down, so the first of those is chosen
    // rather than simply the first child.
    for (engine::Node* s : layer(a::kHairDropsNode)->getChildren())
        if (s->getName() == a::kDrippingSpot) {
            spot = s;
            break;
        }
    lift(1, "pentou1");
    // The spray works half a copy's width to the left of the finger, at the finger's height.
    const engine::Vec2 onSpot = fingerFor(middleOf(spot), 0.5f, 0.f);
    moveFinger(onSpot);
    // One move adds 10 to the wet hair, 1 to 11, and takes 10 from the messy hair, 255 to 245.
    EXPECT_EQ(layer(a::kWetHairNode)->getOpacity(), 11);
    EXPECT_EQ(layer(a::kMessyHairNode)->getOpacity(), 245);
    EXPECT_EQ(spot->getOpacity(), kSpaRevealed);
    EXPECT_GE(spot->getScale(), 0.5f);
    EXPECT_LE(spot->getScale(), 0.7f);
    ASSERT_EQ(spot->getChildrenCount(), 1u) << "a drop runs down from it";
    for (int i = 0; i < 25; ++i)
        moveFinger(onSpot);
    // 26 moves would make 1 + 260 = 261 and 255 - 260 = -5. Both layers must stop at 255 and 0,
    // since an opacity that wrapped round would make the hair flash.
    EXPECT_EQ(layer(a::kWetHairNode)->getOpacity(), 255) << "26 moves from 1";
    EXPECT_EQ(layer(a::kMessyHairNode)->getOpacity(), 0) << "26 moves from 255";
    // Now the spray is held over the foam area where the shampoo was used.
    moveFinger(fingerFor(middleOf(layer(a::kFoamNode)->getChildren()[0]), 0.5f, 0.f));
    release();
    advance(0.6);
    EXPECT_LT(bubbles(), 3) << "the bubbles under the spray burst";
}

TEST_F(MaskToolViewTest, TheDryerDriesUntilTheRibbonIsOn) {
    showPage(3);  // wet hair
    engine::Node* spot = layer(a::kHairDropsNode)->getChildren()[0];
    spot->setOpacity(kSpaShown);
    lift(3, "chuifengji");
    // The dryer blows half its width to the left of the finger and a tenth of its height above it.
    const engine::Vec2 onSpot = fingerFor(middleOf(spot), 0.5f, 0.1f);
    moveFinger(onSpot);
    EXPECT_EQ(layer(a::kDriedHairNode)->getOpacity(), 11);
    EXPECT_EQ(layer(a::kWetHairNode)->getOpacity(), 245);
    // The spot is first marked as used and reaches hidden only after its fade, so both states are
    // checked.
    EXPECT_EQ(spot->getOpacity(), kSpaUsed);
    advance(0.5);
    EXPECT_EQ(spot->getOpacity(), kSpaHidden);
    release();
    advance(0.4);

    // The ribbon works by being dropped on its place, unlike the dryer, which works on each move.
    use(3, "sidai", middleOf(layer(a::kRibbonNode)));
    EXPECT_EQ(layer(a::kRibbonNode)->getOpacity(), kSpaShown) << "tied up";
    EXPECT_FALSE(layer(a::kBackHairNode)->isVisible());
    EXPECT_EQ(layer(a::kDriedHairNode)->getOpacity(), kSpaHidden);
    lift(3, "chuifengji");
    // The same point that dried the hair above, so only the tied ribbon can be the reason that
    // nothing changes.
    for (int i = 0; i < 5; ++i)
        moveFinger(onSpot);
    EXPECT_EQ(layer(a::kDriedHairNode)->getOpacity(), kSpaHidden) << "nothing to dry";
    release();
}

// The pen presses a spot and its pus comes up; the swab takes the pus only once its spot
// is gone; the pad takes the red mark only when both spot and pus of its tag are gone.
TEST_F(MaskToolViewTest, SpotsGoPenThenSwabThenPad) {
    showPage(5);
    // The three nodes with tag 1 belong to one place on the face, and the tag is what links the
    // stages.
    engine::Node* spot = blemish(a::kBlemishesNode, 1);
    engine::Node* pus = blemish(a::kPusNode, 1);
    engine::Node* mark = blemish(a::kRedMarkNode, 1);

    lift(5, "xiaodushui");
    moveFinger(middleOf(mark));
    // Longer than the pad needs to take a mark away, so a mark that is still visible was refused
    // and not merely slow to fade.
    advance(0.6);
    EXPECT_TRUE(mark->isVisible()) << "the spot is still there";
    release();
    advance(0.4);

    lift(5, "qudoubi");
    // The pen's point lies half a copy's width to the left of the finger and half its height above
    // it.
    moveFinger(fingerFor(middleOf(spot), 0.5f, 0.5f));
    EXPECT_FALSE(spot->isVisible());
    EXPECT_TRUE(blemish(a::kBlemishesNode, 2)->isVisible()) << "only the spot under the pen";
    EXPECT_TRUE(pus->isVisible());
    // Visible but with no size yet: the pus grows, and is at full height half a second later.
    EXPECT_EQ(pus->getScale(), 0.f);
    advance(0.5);
    EXPECT_FLOAT_EQ(pus->getScaleY(), 1.f) << "the pus has come up";
    release();
    advance(0.4);

    lift(5, "xiaodushui");
    moveFinger(middleOf(mark));
    advance(0.6);
    EXPECT_TRUE(mark->isVisible()) << "the pus is still there";
    release();
    advance(0.4);

    lift(5, "mianbang");
    moveFinger(fingerFor(middleOf(pus), 0.5f, 0.5f));
    moveFinger(fingerFor(middleOf(pus), 0.5f, 0.5f));
    advance(0.5);
    EXPECT_FALSE(pus->isVisible());
    // Guards against the swab clearing every pus node at once instead of the one under it.
    EXPECT_TRUE(blemish(a::kPusNode, 2)->isVisible()) << "pus of other tags stays";
    release();
    advance(0.4);

    lift(5, "xiaodushui");
    moveFinger(middleOf(mark));
    advance(0.5);
    EXPECT_FALSE(mark->isVisible());
    release();
}

TEST_F(MaskToolViewTest, PatchesAndSlicesStickOnWhenDroppedOnTheirPlace) {
    showPage(6);
    // Dropping over empty space still uses the tool but must not stick a patch on.
    use(6, "yantie", engine::Vec2(40, 900));
    EXPECT_EQ(layer(a::kEyePatch1Node)->getOpacity(), kSpaHidden) << "dropped beside her";
    use(6, "yantie", at(a::kEyePatch2Node));
    EXPECT_EQ(layer(a::kEyePatch2Node)->getOpacity(), kSpaShown);
    // One patch is not enough: the hand that invites peeling appears only when both are on,
    // whichever came first.
    EXPECT_EQ(LumoEffectLayer::getInstance()->getClickHand(), nullptr);
    use(6, "yantie", at(a::kEyePatch1Node));
    EXPECT_EQ(layer(a::kEyePatch1Node)->getOpacity(), kSpaShown);
    EXPECT_NE(LumoEffectLayer::getInstance()->getClickHand(), nullptr) << "peel them off";

    showPage(7);
    use(7, "shuiguopian", at(a::kFruitSlice1Node));
    use(7, "shuiguopian", at(a::kFruitSlice2Node));
    EXPECT_EQ(layer(a::kFruitSlice2Node)->getOpacity(), kSpaShown);
    // The eyes are kept closed by the fruit slices and open again only when the last one has been
    // washed off.
    EXPECT_TRUE(spa_->getIsCloseEye());

    lift(7, "pentou5");
    moveFinger(fingerFor(at(a::kFruitSlice1Node), 0.5f, 0.f));
    EXPECT_EQ(layer(a::kFruitSlice1Node)->getOpacity(), kSpaUsed);
    EXPECT_TRUE(spa_->getIsCloseEye()) << "one slice still on";
    // The drag goes on from the first slice, so one shower can rinse both without a release in
    // between.
    moveFinger(fingerFor(at(a::kFruitSlice2Node), 0.5f, 0.f));
    EXPECT_FALSE(spa_->getIsCloseEye());
    EXPECT_TRUE(layer(a::kEyesNode)->isVisible());
    release();
}

TEST_F(MaskToolViewTest, TweezersPluckEachStrayHairWithASnap) {
    showPage(8);
    engine::Node* hairs = layer(a::kStrayHairsNode);
    const int all = countNamed(hairs, "zamei", true);
    lift(8, "zameijia");
    // The tips grip half a width to the left of the finger and 0.28 of the copy's height above it.
    moveFinger(fingerFor(middleOf(hairs->getChildren()[0]), 0.5f, 0.28f));
    EXPECT_FALSE(hairs->getChildren()[0]->isVisible());
    EXPECT_EQ(countNamed(hairs, "zamei", true), all - 1) << "one at a time";
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayEffect, "jiandao.mp3"), 1u);
    // The closed picture comes a moment after the snap, so the copy is looked at only then.
    advance(0.15);
    EXPECT_EQ(copy()->getTextureName(), a::kTweezersShut);
    release();
}

// The mask goes on like paint: a stroke is solid along its middle and fades out at its
// sides, so a half-painted mask shows no hard edge; strokes over the same place still
// cover the face fully.
TEST_F(MaskToolViewTest, TheMaskBrushHasASoftEdge) {
    showPage(7);
    lift(7, "mianmoping");
    const engine::Vec2 face = at(a::kFaceCanvasNode);
    // Brings the brush to the lower end first; the slide after it then runs 300 points straight
    // up, which gives an upright stroke.
    slide(face + engine::Vec2(0, -150), 10);
    slide(face + engine::Vec2(0, 150), 40);
    advance(0.2);
    engine::Image* canvas = paint()->getInitImage();
    ASSERT_NE(canvas, nullptr);
    engine::RefPtr<engine::Image> base(engine::Image::createWithFile(std::string(a::kFaceClean)));
    engine::RefPtr<engine::Image> mask(engine::Image::createWithFile(std::string(a::kFaceMask)));
    ASSERT_TRUE(base && mask);
    // Pixels are compared at the same column and row in all three pictures, so their widths have
    // to agree.
    ASSERT_EQ(canvas->getWidth(), mask->getWidth());
    // Where the mask picture differs from the clean face, a painted pixel is the mask
    // (solid), a blend of the two (soft edge) or the clean face (untouched).
    const auto differs = [](engine::Color4B p, engine::Color4B q) {
        return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
    };
    int solid = 0, soft = 0;
    // Every fourth row is enough for the count, but every column is read, because the soft sides
    // of an upright stroke lie to its left and right.
    for (int row = 0; row < canvas->getHeight(); row += 4)
        for (int x = 0; x < canvas->getWidth(); ++x) {
            const engine::Color4B b = base->getPixel(x, row), m = mask->getPixel(x, row);
            if (!differs(b, m))
                continue;
            const engine::Color4B c = canvas->getPixel(x, row);
            // Only an exact match counts as solid; a pixel equal to neither picture is a blend,
            // and one equal to the clean face is left out of both counts.
            if (c == m)
                ++solid;
            else if (c != b)
                ++soft;
        }
    EXPECT_GT(solid, 100) << "the middle of the stroke is the mask";
    // The soft part has to be a real share of the stroke: with 400 solid pixels, more than 100
    // soft ones are needed.
    EXPECT_GT(soft, solid / 4) << "its sides fade into the face";

    // Rubbed in again and again, the stroke's middle stays the mask and its sides fill in.
    const int firstSoft = soft;
    for (int pass = 0; pass < 3; ++pass) {
        slide(face + engine::Vec2(0, -150), 20);
        slide(face + engine::Vec2(0, 150), 20);
    }
    advance(0.2);
    solid = 0;
    // The same image is read again, now counting only solid pixels by the same two conditions as
    // before.
    for (int row = 0; row < canvas->getHeight(); row += 4)
        for (int x = 0; x < canvas->getWidth(); ++x)
            solid += differs(base->getPixel(x, row), mask->getPixel(x, row)) &&
                     canvas->getPixel(x, row) == mask->getPixel(x, row);
    // The bound grows with the first soft count: if 200 pixels were soft, more than 150 must now
    // be solid, so some of the sides must have filled in.
    EXPECT_GT(solid, 100 + firstSoft / 4);
    release();
}

// The face products paint the canvas; a screen change in the middle of a drag leaves no
// loop sound, no copy and no stroke behind, and the next visit starts clean.
TEST_F(MaskToolViewTest, LeavingInTheMiddleOfADragLeavesNothingBehind) {
    showPage(4);
    // This shower both loops a sound and paints, so leaving during its drag puts sound, copy and
    // stroke to the test together.
    lift(4, "pentou3");
    slide(at(a::kFaceCanvasNode), 6);
    ASSERT_EQ(audio_->playingCount("pentou.mp3"), 1u);
    ASSERT_NE(paint()->getTargetSprite(), nullptr);
    LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, false);
    EXPECT_EQ(audio_->playingCount("pentou.mp3"), 0u);
    EXPECT_EQ(paint()->getTargetSprite(), nullptr);
    EXPECT_EQ(LumoEffectLayer::getInstance()->getChildByName(LumoEffectLayer::kDropViewName),
              nullptr);
    // The finger lifts only after the screen has changed, and that late release must do no harm.
    release();

    visit();
    advance(2.0);
    // One entry for each of the 22 uses; pentou3 was counted in the last visit and must not carry
    // over.
    EXPECT_EQ(tray()->getToolUseList(), std::vector<bool>(22, false));
    EXPECT_FALSE(tray()->getIsStepEnd());
    auto* canvas = dynamic_cast<engine::Sprite*>(layer(a::kFaceCanvasNode));
    EXPECT_EQ(canvas->getTextureName(), a::kFaceClean);
}

}  // namespace
