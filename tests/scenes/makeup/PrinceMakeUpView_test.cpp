/*
 * Plays the prince's make-up screen with simulated touches and stepped time, then checks his face,
 * the paint canvases, the saved choices and the recorded sounds. visit() enters the screen and
 * keeps it in screen_, which the tray, list and layer helpers read, so it has to run before them.
 * Choices written to LumoData before the visit are what the screen starts from. Tools are reached
 * page by page, so goToPage() comes before a drag on another page. The painted canvases are
 * fetched from the draw manager by the name of their blank picture, which lets a test compare them
 * byte for byte, even across two visits.
 */
#include "scenes/makeup/PrinceMakeUpView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "economy/GatedStep.h"
#include "economy/LockView.h"
#include "economy/MiniStoreView.h"
#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "scenes/dressup/PrinceDressUpView.h"
#include "scenes/makeup/MakeUpListView.h"
#include "scenes/makeup/MakeUpToolView.h"
#include "scenes/makeup/PrinceMakeUpAssets.h"
#include "support/GatedStepTest.h"
#include "state/LumoData.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace {

using namespace lumo;
using L = PRINCE_MAKE_UP_LIST;
using Op = engine::RecordingAudio::Op;

// Fixture that holds the current visit and the shortcuts into it. The base class supplies the
// fingers, the clock and the recorded audio.
class PrinceMakeUpTest : public testing_support::GatedStepTest {
protected:
    // Enters without the transition and returns the new screen. A wrong screen gives a null
    // pointer and a recorded failure, but the test goes on, since EXPECT does not stop it.
    PrinceMakeUpView* visit() {
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::PrinceMakeUp, false);
        screen_ = dynamic_cast<PrinceMakeUpView*>(LumoMainLayer::getInstance()->getUINode());
        EXPECT_NE(screen_, nullptr);
        advance(1.0);  // the tray's pages have slid in
        return screen_;
    }
    // The trophy the visit opened would show its pop-up in place of the next screen.
    void leaveTo(CURRENTSCENE next) {
        TrophyManager::getInstance()->setNewOpenTrophy(0);
        LumoScreenManager::getInstance()->changeScene(next, false);
    }
    // Null when the screen shows no gate, which is how a bought step is recognised.
    MiniStoreView* gate() const { return gateOn(screen_); }
    LumoData* data() const { return LumoData::getInstance(); }
    MakeUpToolView* tray() const { return screen_->getToolView(); }
    MakeUpListView* list() const { return screen_->getListView(); }
    // The path is the page's group and the tool's name, as in "tool2/meimao1".
    engine::Node* tool(const std::string& path) const { return tray()->getToolNode(path); }
    // Setting the page number comes first, then onInitPage() builds on it; the second of waiting
    // lets the page come to rest, so that middleOf() finds the tools where a finger would.
    void goToPage(int page) {
        tray()->setCurrentPage(page);
        tray()->onInitPage(true);
        advance(1.0);
    }
    // Null when the layer is missing or is no sprite; onLayer() relies on a name that exists.
    engine::Sprite* layer(const char* name) const {
        return dynamic_cast<engine::Sprite*>(screen_->getFaceLayer(name));
    }
    // A point of a face layer's picture (pixels from its top left) in window pixels.
    engine::Vec2 onLayer(const char* name, float x, float y) const {
        engine::Sprite* l = layer(name);
        // Picture rows count down from the top while node coordinates count up, hence the flip:
        // row 134 of a picture 300 high is y = 166 in the node.
        return l->convertToWorldSpace({x, l->getContentSize().height - y});
    }
    // Lifts the tool, then sweeps its tip (the copy's upper left corner) along the
    // picture row `y` of the layer from x0 to x1, and lets go.
    void sweep(engine::Node* t, const char* layerName, float y, float x0, float x1) {
        const engine::Vec2 start = middleOf(t);
        fingers().touchBegan(start);
        // The move of 120 upwards is what turns the touch into a lift, after which the tray has a
        // copy following the finger.
        fingers().touchMoved(start + engine::Vec2(0, 120));
        step();
        engine::Sprite* copy = tray()->getDropingView();
        // A failed assertion leaves only this helper, so the calling test continues with its own
        // checks.
        ASSERT_NE(copy, nullptr);
        const engine::Size size = copy->getContentSize();
        // The tip relative to the copy's middle. For a copy of 100 x 80 at scale 1 it is (-50,
        // 40), so subtracting it puts the finger 50 right of and 40 below the wanted point.
        const engine::Vec2 tip(-0.5f * size.width * copy->getScale(),
                               0.5f * size.height * copy->getScale());
        // Twenty-one points with both ends included: from 60 to 340 they lie 14 pixels apart. Each
        // gets a frame of its own, so the stroke is built up from short pieces instead of one
        // jump.
        for (int i = 0; i <= 20; ++i) {
            const float x = x0 + (x1 - x0) * (i / 20.f);
            fingers().touchMoved(onLayer(layerName, x, y) - tip);
            step();
        }
        // Letting go at the last point adds no further stretch to the stroke.
        fingers().touchEnded(onLayer(layerName, x1, y) - tip);
        advance(0.5);
    }
    // The canvas a layer is painted on, as bytes.
    static std::string canvasBytes(std::string_view blank) {
        engine::Image* canvas = LumoDrawManager::getInstance()->getInitImageIcon(std::string(blank));
        // The bytes are copied into the string, so a result taken earlier stays as it was when the
        // canvas is painted or wiped later.
        return std::string(reinterpret_cast<const char*>(canvas->getData()), canvas->getDataLen());
    }
    // The colour of a captured face at a window point.
    static uint32_t colourAt(engine::RenderTexture* rt, engine::Vec2 p) {
        engine::RefPtr<engine::Image> img(rt->newImage());
        // Window y counts up and image rows count down: in an image 640 high, y = 100 is row 539.
        // The point has to lie inside the image, as nothing here clips it.
        const int x = static_cast<int>(p.x), row = img->getHeight() - 1 - static_cast<int>(p.y);
        const uint8_t* px = img->getData() + (row * img->getWidth() + x) * 4;
        // Packs the pixel's four bytes into one number, the first byte on top, so that two colours
        // compare in one step.
        return uint32_t(px[0]) << 24 | uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | px[3];
    }
    // Searches by the icon's own number, not its place in the list; 0 is the clear icon. Gives
    // null when the open list has no such number.
    LumoListIconView* icon(int n) const {
        for (const auto& i : list()->getIcons()) {
            if (i->getIconNum() == n)
                return i.get();
        }
        return nullptr;
    }
    // Looks at the recorded plays, not at what sounds now, so a test for silence has to ask before
    // the first sparkle.
    bool sparkled() const { return audio_->count(Op::PlayEffect, "lingling.mp3") > 0; }

    // Set by visit() alone. leaveTo() does not reset it, so the helpers need a new visit() after
    // leaving.
    PrinceMakeUpView* screen_ = nullptr;
};

TEST_F(PrinceMakeUpTest, ABoughtStepOpensTrophyFiveAndMapStepSixWithoutAGate) {
    setStep(6, false, false);  // a fresh launch marks step 5 bought; step 6 still shut
    visit();
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(TrophyManager::getInstance()->getTrophy(PrinceMakeUpView::kTrophy).open);
    // Step 6 was shut above, so finding it open shows that the visit itself opened it.
    EXPECT_TRUE(MapManager::getInstance()->getMap(PrinceMakeUpView::kNextStep).open);
}

TEST_F(PrinceMakeUpTest, PayingTheGateOpensTheStepAtOnceAndCheersASecondLater) {
    // Has to precede the visit, because the gate is put up on entry.
    leaveStepUnbought(5, 6);
    visit();
    expectLastVideoOpensStep(screen_, 5, 6, PrinceMakeUpView::kTrophy, 6);
}

TEST_F(PrinceMakeUpTest, HeStartsWithEyesAndHairOneAtTheirContainersOriginWithoutSparkle) {
    visit();
    for (const char* path : {"face/yanjing", "toufa"}) {
        engine::Node* container = screen_->findUINode(path);
        // One child means the picture stands alone in its container, and position zero means the
        // container alone decides where it sits.
        ASSERT_EQ(container->getChildren().size(), 1u) << path;
        EXPECT_EQ(container->getChildren().front()->getPosition(), engine::Vec2()) << path;
    }
    auto picture = [&](const char* path) {
        return dynamic_cast<engine::Sprite*>(screen_->findUINode(path)->getChildren().front())
            ->getTextureName();
    };
    EXPECT_EQ(picture("face/yanjing"), "5/3/tongkong1.png");
    EXPECT_EQ(picture("toufa"), "5/3/toufa1.png");
    // The pictures he starts with are put on by the screen, not chosen by the player, so they make
    // no sound.
    EXPECT_FALSE(sparkled());
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(list()->getCurrentList(), kMakeUpNoList);
}

TEST_F(PrinceMakeUpTest, HisListsHaveTheirItemsAndTheGirlsOtherListsHideIt) {
    visit();
    struct Case {
        L list;
        size_t icons;  // the clear icon and the items
        const char* first;
    };
    for (const Case& c : {Case{L::YanJing, 13, "5/2/tongkong_ui1.png"},
                          Case{L::MeiMao2, 7, "5/2/meimao_ui1.png"},
                          Case{L::JieMao4, 7, "5/2/jiemao_ui1.png"},
                          Case{L::TouFa, 7, "5/2/toufa_ui1.png"}}) {
        SCOPED_TRACE(static_cast<int>(c.list));
        screen_->onAddList(c.list);
        // The sizes include the clear icon: 13 is twelve eye pictures, 7 is six items.
        ASSERT_EQ(list()->getIcons().size(), c.icons);
        EXPECT_EQ(icon(0)->getFileName(), "clear.png");
        EXPECT_EQ(icon(1)->getFileName(), c.first);
        EXPECT_FALSE(icon(1)->getIsLock());
        EXPECT_TRUE(icon(2)->getIsLock()) << "every second item is locked";
        EXPECT_TRUE(list()->isVisible());
    }
    // The girl's eye-shadow (7 for her) is his first lash list; her eyeliner, lash and
    // hair values (8 and up past 11) have nothing for him.
    for (int none : {12, 13, 1}) {
        // The hair list is opened first so that there is a visible list to hide; otherwise the
        // check would pass without the second call doing anything.
        screen_->onAddList(L::TouFa);
        screen_->onAddList(none);
        // The list needs time to go, so its visibility is read after a second.
        advance(1.0);
        EXPECT_FALSE(list()->isVisible()) << none;
    }
}

TEST_F(PrinceMakeUpTest, EveryClearIconWritesOne) {
    visit();
    for (const PrinceMakeUpRow& row : princeMakeUpRows()) {
        SCOPED_TRACE(row.iconName);
        screen_->onAddList(row.list);
        // Item 3 is written first, so that the 1 expected from the clear icon is a real change.
        // Item 2 would not do, being locked.
        icon(3)->onClick();
        EXPECT_EQ((data()->*row.get)(), 3);
        icon(0)->onClick();
        EXPECT_EQ((data()->*row.get)(), 1);
    }
    // Clearing the hair does not leave him bald: value 1 is the first hair picture, the one he
    // started with.
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(screen_->findUINode("toufa")->getChildren().front())
                  ->getTextureName(),
              "5/3/toufa1.png");
}

TEST_F(PrinceMakeUpTest, AHairChoiceSparklesOnTheHairButItsClearIconDoesNot) {
    visit();
    screen_->onAddList(L::TouFa);
    // The clear icon has to come before the choice, since sparkled() would remain true after it.
    icon(0)->onClick();
    EXPECT_FALSE(sparkled());
    icon(5)->onClick();
    EXPECT_TRUE(sparkled());
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(screen_->findUINode("toufa")->getChildren().front())
                  ->getTextureName(),
              "5/3/toufa5.png");
}

TEST_F(PrinceMakeUpTest, PencilOneWearsTipFourButPaintsItsOwnColour) {
    // Set before the visit so that the pencil is already dressed in colour 3 when the tray is
    // built.
    data()->setPrinceMeiMao1(3);
    visit();
    goToPage(2);
    engine::Node* pencil = tool("tool2/meimao1");
    auto* tip = dynamic_cast<engine::Sprite*>(pencil->getChildByName("tou")->getChildren().front());
    // The 4 is the tip's number and the 3 is the chosen colour.
    EXPECT_EQ(tip->getTextureName(), "5/1/mei4_3.png");

    const engine::Vec2 start = middleOf(pencil);
    fingers().touchBegan(start);
    fingers().touchMoved(start + engine::Vec2(0, 120));
    step();
    EXPECT_EQ(list()->getCurrentList(), static_cast<int>(L::MeiMao1)) << "lifting opens its list";
    engine::Sprite* copy = tray()->getDropingView();
    ASSERT_NE(copy, nullptr);
    bool tipOnCopy = false;
    // The copy may carry other children, so its tip is looked for by picture name.
    for (engine::Node* n : copy->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        tipOnCopy = tipOnCopy || (s && s->getTextureName() == "5/1/mei4_3.png");
    }
    EXPECT_TRUE(tipOnCopy);
    // Lifting alone already points the painter at the brow layer, before any stroke.
    EXPECT_EQ(LumoDrawManager::getInstance()->getTargetSprite(), layer("meimao"));
    fingers().touchEnded(start);
    advance(0.5);
}

// Four pencils and four lash brushes, all in their colour 2: each paints a picture of its
// own over the same blank.
TEST_F(PrinceMakeUpTest, TheFourPencilsAndTheFourBrushesPaintDifferently) {
    // All painting rows share colour 2, so a difference between two canvases must come from the
    // tool and not from the choice. Rows that do not paint are skipped.
    for (const PrinceMakeUpRow& row : princeMakeUpRows()) {
        if (row.paints())
            (data()->*row.set)(2);
    }
    visit();
    struct Group {
        int page;
        const char* prefix;
        const char* layer;
        std::string_view blank;
        float y;  // the picture row the tip sweeps along
    };
    for (const Group& g : {Group{2, "tool2/meimao", "meimao", assets::kPrinceBrowBase, 134},
                           Group{3, "tool3/jiemao", "jiemao", assets::kPrinceLashBase, 200}}) {
        SCOPED_TRACE(g.layer);
        goToPage(g.page);
        const std::string blank = canvasBytes(g.blank);
        std::set<std::string> painted;
        for (int k = 1; k <= 4; ++k) {
            // Wipes the canvas before each tool. Without this the strokes would pile up, and four
            // canvases would differ even if the tools painted alike.
            LumoDrawManager::getInstance()->onClearDrawImage(std::string(g.blank));
            sweep(tool(g.prefix + std::to_string(k)), g.layer, g.y, 60, 340);
            const std::string canvas = canvasBytes(g.blank);
            EXPECT_NE(canvas, blank) << k << " paints";
            painted.insert(canvas);
        }
        // The set drops equal canvases, so four entries mean that no two tools gave the same
        // bytes.
        EXPECT_EQ(painted.size(), 4u);
    }
}

TEST_F(PrinceMakeUpTest, AClearIconBlanksOnlyItsOwnLayer) {
    visit();
    goToPage(3);
    sweep(tool("tool3/jiemao3"), "jiemao", 200, 60, 340);
    goToPage(2);
    // A colour other than 1, so that the clear icon's write of 1 can be seen below.
    data()->setPrinceMeiMao2(4);
    sweep(tool("tool2/meimao2"), "meimao", 134, 60, 340);
    // Both canvases are recorded after both are painted; each wipe is then checked against the
    // canvas it should change and the one it should leave.
    const std::string brows = canvasBytes(assets::kPrinceBrowBase);
    const std::string lashes = canvasBytes(assets::kPrinceLashBase);

    // The list is opened directly while the brow page is up, so the wipe goes by the open list and
    // not by the page.
    screen_->onAddList(L::JieMao3);  // lash list 9
    icon(0)->onClick();
    EXPECT_NE(canvasBytes(assets::kPrinceLashBase), lashes) << "the lashes are wiped";
    EXPECT_EQ(layer("jiemao")->getTextureName(), assets::kPrinceLashBase);
    EXPECT_EQ(canvasBytes(assets::kPrinceBrowBase), brows) << "the brows stay";

    sweep(tool("tool2/meimao2"), "meimao", 134, 60, 340);  // list 4 is open again
    // Taken after the lashes were wiped, this is the state that clearing the brows must not touch.
    const std::string lashesNow = canvasBytes(assets::kPrinceLashBase);
    screen_->onAddList(L::MeiMao2);
    icon(0)->onClick();
    EXPECT_EQ(data()->getPrinceMeiMao2(), 1);
    EXPECT_EQ(layer("meimao")->getTextureName(), assets::kPrinceBrowBase);
    EXPECT_EQ(canvasBytes(assets::kPrinceLashBase), lashesNow);
}

TEST_F(PrinceMakeUpTest, HisFourPagesOpenTheirListsAndHisToolsWearNoPadlocks) {
    visit();
    EXPECT_EQ(tray()->getMaxPage(), 4);
    ASSERT_EQ(tray()->getToolRoot()->getChildrenCount(), 4u);
    for (engine::Node* group : tray()->getToolRoot()->getChildren()) {
        for (engine::Node* t : group->getChildren())
            EXPECT_EQ(t->getChildByName(LockView::kBadgeName), nullptr) << t->getName();
    }
    struct Case {
        int page;
        const char* tool;
        int list;
    };
    for (const Case& c : {Case{2, "tool2/meimao3", 5}, Case{3, "tool3/jiemao2", 8},
                          Case{4, "tool4/toufa", 11}, Case{4, "tool4/yanjing_guan", 2},
                          Case{4, "tool4/yanjing_kai", 1}}) {
        SCOPED_TRACE(c.tool);
        // The three cases of page 4 follow each other without a page turn, so that yanjing_guan is
        // tapped before yanjing_kai on the same page.
        if (tray()->getCurrentPage() != c.page)
            goToPage(c.page);
        tap(tool(c.tool));
        advance(0.6);
        EXPECT_EQ(list()->getCurrentList(), c.list);
    }
    EXPECT_FALSE(tool("tool4/yanjing_kai")->isVisible()) << "the box is shut again";
    // Opens a list again so that the page turn has one to hide.
    screen_->onAddList(L::TouFa);
    goToPage(3);
    EXPECT_EQ(list()->getCurrentList(), kMakeUpNoList) << "a page turn hides the list";
}

TEST_F(PrinceMakeUpTest, HisCreamSparklesWithItsOwnParticlesAndChimesUntilTheDrop) {
    visit();
    const engine::Vec2 from = middleOf(tool("tool1/ccping"));
    fingers().touchBegan(from);
    fingers().touchMoved(from + engine::Vec2(0, 120));
    step();
    EXPECT_EQ(tray()->getDropNode(), tool("tool1/cc")) << "the bottle gives its applicator";
    // Exactly one after two touch events: the loop is started once per lift, not once per move.
    EXPECT_EQ(audio_->playingCount("lizilingling.mp3"), 1u);
    engine::Sprite* copy = tray()->getDropingView();
    ASSERT_NE(copy, nullptr);
    // Stays empty when the copy has no particle system, which makes the check below fail.
    std::string particles;
    for (engine::Node* n : copy->getChildren()) {
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(n))
            particles = p->getDescription().fileName;
    }
    EXPECT_TRUE(particles.ends_with("ccshuang2.plist")) << particles;
    fingers().touchEnded(from + engine::Vec2(0, 300));
    // No frame passes after the release, so the chime has to stop within the touch handling
    // itself.
    EXPECT_EQ(audio_->playingCount("lizilingling.mp3"), 0u);
}

TEST_F(PrinceMakeUpTest, LeavingInTheMiddleOfADragPutsTheToolBackAndStopsItsChime) {
    visit();
    const engine::Vec2 from = middleOf(tool("tool1/fendiping"));
    fingers().touchBegan(from);
    fingers().touchMoved(from + engine::Vec2(0, 120));
    fingers().touchMoved(from + engine::Vec2(0, 300));
    step();
    ASSERT_NE(tray()->getDropNode(), nullptr);
    // The finger is still down here, so the screen change must end the drag without a release.
    leaveTo(CURRENTSCENE::Map);
    EXPECT_EQ(audio_->playingCount("lizilingling.mp3"), 0u);
    EXPECT_EQ(LumoEffectLayer::getInstance()->getChildByName(LumoEffectLayer::kDropViewName),
              nullptr);
    // The finger comes up after its screen has gone; the test asks that this late release does no
    // harm.
    fingers().touchEnded(from);
    step();
}

TEST_F(PrinceMakeUpTest, HeBlinksAndLeavingMidBlinkCapturesHisOpenEyes) {
    visit();
    engine::Node* lids = screen_->findUINode("face/yanpi");
    ASSERT_NE(lids, nullptr);
    // 1 s has passed since the screen was built.
    EXPECT_FALSE(lids->isVisible());
    // Ends 0.05 s after the open phase, counted from the start of the visit, so the lids have just
    // shut.
    advance(PrinceDressUpView::kBlinkOpen - 1.0 + 0.05);
    ASSERT_TRUE(lids->isVisible()) << "in the middle of a blink";

    // The pupil of his right eye, in window pixels: the eyes' picture is 260 x 120 with
    // the point between the eyes at (130, 70), the right eye 70 to the right of it.
    engine::Node* eyes = screen_->findUINode("face/yanjing")->getChildren().front();
    // The eye picture's y is turned to count upwards: (200, 50) from its lower left corner.
    const engine::Vec2 pupil = eyes->convertToWorldSpace({130 + 70, 120 - 70});
    screen_->onSavePrinceFace();
    // Read before the next capture, which goes into the same saved face.
    const uint32_t shut = colourAt(data()->getSavePrinceFace(), pupil);
    // Unlike the plain capture above, this one shows the eyes open even in mid-blink, yet leaves
    // the lids on screen as they were.
    screen_->saveLeavingFace();
    EXPECT_TRUE(lids->isVisible()) << "the blink goes on";
    const uint32_t captured = colourAt(data()->getSavePrinceFace(), pupil);
    EXPECT_NE(captured, shut);
    advance(PrinceDressUpView::kBlinkShut);
    EXPECT_FALSE(lids->isVisible());
    // With the blink over, the plain capture must give the same colour, which proves that the
    // leaving capture saw the eye itself.
    screen_->onSavePrinceFace();
    EXPECT_EQ(colourAt(data()->getSavePrinceFace(), pupil), captured) << "the open eyes";
}

TEST_F(PrinceMakeUpTest, LeavingCapturesHisFaceAndTheNextVisitStartsBlank) {
    visit();
    goToPage(3);
    const std::string bare = canvasBytes(assets::kPrinceLashBase);
    sweep(tool("tool3/jiemao1"), "jiemao", 200, 60, 340);
    // Makes sure there is paint to lose; otherwise the comparison after the second visit would
    // prove nothing.
    ASSERT_NE(canvasBytes(assets::kPrinceLashBase), bare);
    leaveTo(CURRENTSCENE::Map);
    EXPECT_NE(data()->getSavePrinceFace(), nullptr);
    EXPECT_EQ(data()->getSaveFace(), nullptr) << "the girl's face is not his";
    // The draw manager outlasts the screen, so a clean canvas here means that leaving or entering
    // has reset it.
    visit();
    EXPECT_EQ(canvasBytes(assets::kPrinceLashBase), bare);
}

}  // namespace
