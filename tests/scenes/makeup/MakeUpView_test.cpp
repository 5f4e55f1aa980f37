/*
 * Plays the make-up screen as a player would and checks what it leaves on the face, in the icon
 * list, in the tray, in the sound record and in LumoData. Each test begins with visit(), which
 * enters the scene and fills screen_; the helpers for the tray, the list and the layers all read
 * that pointer. Tools are found by page group and name, and goToPage() brings their page in before
 * a stroke. Strokes travel through the real event dispatcher, one simulated step per move. Paint
 * is judged by rendering the face node and comparing the colour of a pixel before and after.
 */
#include "scenes/makeup/MakeUpView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "scenes/makeup/MakeUpAssets.h"
#include "scenes/makeup/MakeUpListView.h"
#include "scenes/makeup/MakeUpToolView.h"
#include "state/LumoData.h"
#include "state/TrophyManager.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;

class MakeUpTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Seeded before the launch, so draws from the drand48 family come out the same on each
        // run.
        srand48(5);
        launch();
    }
    MakeUpView* visit() {
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::MakeUp, false);
        screen_ = dynamic_cast<MakeUpView*>(LumoMainLayer::getInstance()->getUINode());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method has to return a pointer.
        EXPECT_NE(screen_, nullptr);
        advance(2.5);  // the tray's pages have slid in
        return screen_;
    }
    // The trophy the visit opened would show its pop-up in place of the next screen.
    void leaveTo(CURRENTSCENE next) {
        TrophyManager::getInstance()->setNewOpenTrophy(0);
        LumoScreenManager::getInstance()->changeScene(next, false);
    }
    LumoData* data() const { return LumoData::getInstance(); }
    MakeUpToolView* tray() const { return screen_->getToolView(); }
    MakeUpListView* list() const { return screen_->getListView(); }
    // Looks only at the direct children of the page's group and returns the first match, or null
    // when there is none. A tag below 0 accepts whichever tag comes first; pass one where several
    // tools share a name, as the lipsticks do.
    engine::Node* tool(const std::string& page, const std::string& name, int tag = -1) const {
        engine::Node* group = tray()->getToolRoot()->getChildByName(page);
        for (engine::Node* n : group->getChildren()) {
            if (n->getName() == name && (tag < 0 || n->getTag() == tag))
                return n;
        }
        return nullptr;
    }
    // Sets the page number first, then lets the tray lay that page out. The wait matches the one
    // in visit(): stroke() reads the tool's position once, so the page must have stopped moving by
    // then.
    void goToPage(int page) {
        tray()->setCurrentPage(page);
        tray()->onInitPage(true);
        advance(2.5);
    }
    // Takes half the content size in the node's own space and converts that point to the world, so
    // the node's anchor point needs no separate handling.
    static engine::Vec2 centreOf(const engine::Node* n) {
        const engine::Size& s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // The eyes' centre on screen, plus an offset in window pixels.
    engine::Vec2 nearEyes(float dx, float dy) const {
        return centreOf(screen_->getFaceLayer("yanjing")) + engine::Vec2(dx, dy);
    }
    engine::EventDispatcher& fingers() { return director()->getEventDispatcher(); }
    // Lifts the tool and sweeps it from `from` to `to` (window points), a move per step.
    void stroke(engine::Node* t, engine::Vec2 from, engine::Vec2 to, bool release = true) {
        const engine::Vec2 start = centreOf(t);
        fingers().touchBegan(start);
        // The first move goes 120 straight up, out of the tray, before the sweep begins.
        fingers().touchMoved(start + engine::Vec2(0, 120));
        step();
        // Eleven moves, since i runs from 0 to 10 inclusive, so both ends are touched. A sweep of
        // 60 points advances 6 per move, and the step after each one lets the screen work on it
        // before the next.
        for (int i = 0; i <= 10; ++i) {
            fingers().touchMoved(from + (to - from) * (i / 10.f));
            step();
        }
        // With release false the finger stays down, so the test can look at the running drag; it
        // then has to end the touch itself.
        if (release) {
            fingers().touchEnded(to);
            advance(0.5);
        }
    }
    // The face as leaving would capture it: the colour at a window point.
    uint32_t faceColourAt(engine::Vec2 p) {
        // The target has the same 768 by 1024 size that the row and column sums below rely on, so
        // p must lie inside it.
        engine::RefPtr<engine::RenderTexture> rt(engine::RenderTexture::create(768, 1024));
        advance(0.1);  // the painted rows reach the textures
        rt->beginWithClear(0, 0, 0, 0);
        rt->visitNode(screen_->findUINode("face"));
        rt->end();
        engine::RefPtr<engine::Image> img(rt->newImage());
        // Window y grows upwards while image rows grow downwards: y 1023 is row 0 and y 0 is row
        // 1023. Fractions are cut off, not rounded.
        const int x = static_cast<int>(p.x), row = 1023 - static_cast<int>(p.y);
        const uint8_t* px = img->getData() + (row * 768 + x) * 4;
        // Packs the four bytes with the first on top, so bytes 1, 2, 3, 4 give 0x01020304. The
        // tests only compare such values for equality.
        return uint32_t(px[0]) << 24 | uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | px[3];
    }
    // Null when the named layer is not a sprite, as well as when the cast is given nothing.
    engine::Sprite* layer(const char* name) const {
        return dynamic_cast<engine::Sprite*>(screen_->getFaceLayer(name));
    }

    MakeUpView* screen_ = nullptr;
};

// The look on entry is eyes 2 and hair 10, the same values that the clear icons of those two lists
// put back later.
TEST_F(MakeUpTest, TheFirstVisitShowsTheStartingEyesAndHairWithoutSparkle) {
    visit();
    engine::Node* eyes = screen_->getFaceLayer("yanjing");
    // Must stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(eyes->getChildren().size(), 1u);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(eyes->getChildren().front())->getTextureName(),
              "2/3/tongkong2.png");
    auto* front = dynamic_cast<engine::Sprite*>(screen_->findUINode("toufa_qian")->getChildren().front());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getTextureName(), "2/3/toufa_qian10.png");
    // Showing the starting look is not a choice by the player, so the chime must not have played
    // at all.
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayEffect, "lingling.mp3"), 0u);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(list()->getCurrentList(), MAKE_UP_LIST::None);
}

TEST_F(MakeUpTest, SwayingHairIsAnAnimationAndTheBackHairAlwaysAPicture) {
    visit();
    for (int hair = 1; hair <= 10; ++hair) {
        data()->setTouFa(hair);
        screen_->addTouFa(false);
        engine::Node* front = screen_->findUINode("toufa_qian")->getChildren().front();
        // These five hairs have a skeleton for the front part; the other five must fail the cast
        // to DragonBonesView, and the comparison below checks both answers.
        const bool animated = hair == 2 || hair == 3 || hair == 6 || hair == 7 || hair == 8;
        auto* view = dynamic_cast<DragonBonesView*>(front);
        EXPECT_EQ(view != nullptr, animated) << hair;
        if (view) {
            EXPECT_NE(view->getArmatureDisplay(), nullptr) << "the skeleton of hair " << hair;
        }
        // The cast has to succeed for all ten hairs, including those whose front part is animated.
        auto* back = dynamic_cast<engine::Sprite*>(screen_->findUINode("toufa_hou")->getChildren().front());
        ASSERT_NE(back, nullptr) << hair;
        EXPECT_EQ(back->getTextureName(), "2/3/toufa_hou" + std::to_string(hair) + ".png");
    }
}

TEST_F(MakeUpTest, EachListStartsWithItsClearIconAndShowsItsItems) {
    visit();
    struct Case {
        MAKE_UP_LIST list;
        size_t icons;
        std::string second;
    };
    // Each count is the list's items plus the clear icon: 13 means 12 items, 7 means 6 and 11
    // means 10. The texts are the file names exactly as the icons carry them, jiema0 included.
    const Case cases[] = {
        {MAKE_UP_LIST::YanJing, 13, "2/2/tongkong_ui1.png"},
        {MAKE_UP_LIST::MeiMao3, 7, "2/2/meimao_ui1.png"},
        {MAKE_UP_LIST::YanYing, 13, "2/2/yanying_ui1.png"},
        {MAKE_UP_LIST::YanXian, 13, "2/2/yanxian_ui1.png"},
        {MAKE_UP_LIST::JieMao2, 7, "2/2/jiema0_ui1.png"},
        {MAKE_UP_LIST::TouFa, 11, "2/2/toufa_ui1.png"},
    };
    for (const Case& c : cases) {
        screen_->onAddList(c.list);
        const auto& icons = list()->getIcons();
        ASSERT_EQ(icons.size(), c.icons) << int(c.list);
        EXPECT_EQ(icons[0]->getFileName(), "clear.png");
        EXPECT_EQ(icons[0]->getIconNum(), 0);
        EXPECT_TRUE(icons[0]->getIconName().empty()) << "the clear icon is never locked";
        EXPECT_EQ(icons[1]->getFileName(), c.second);
        EXPECT_EQ(icons[2]->getIsLock(), true) << "every second item is locked";
        EXPECT_TRUE(list()->isVisible());
    }
    // The list shown again: nothing is rebuilt.
    const LumoListIconView* first = list()->getIcons()[1].get();
    screen_->onAddList(MAKE_UP_LIST::TouFa);
    // The loop above ended with the hair list showing, so asking for it again must keep the same
    // icon objects. Comparing pointers proves this, where equal file names would also fit a
    // rebuilt list.
    EXPECT_EQ(list()->getIcons()[1].get(), first);
    // No list: it hides.
    for (int none : {1, 14, 0}) {
        // The list is opened again on each round, so that every one of the three values has
        // something to hide.
        screen_->onAddList(MAKE_UP_LIST::TouFa);
        screen_->onAddList(static_cast<MAKE_UP_LIST>(none));
        advance(1.0);
        EXPECT_FALSE(list()->isVisible()) << none;
    }
}

TEST_F(MakeUpTest, TheHairListsClearIconPutsHairTenBackWithoutSparkle) {
    visit();
    screen_->onAddList(MAKE_UP_LIST::TouFa);
    // The clear icon takes index 0, so an icon's index equals the item number it writes: index 3
    // stores hair 3.
    list()->getIcons()[3]->onClick();
    EXPECT_EQ(data()->getTouFa(), 3);
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayEffect, "lingling.mp3"), 1u);
    list()->getIcons()[0]->onClick();
    EXPECT_EQ(data()->getTouFa(), 10);
    // Still one chime, the one from choosing hair 3; going back to hair 10 adds none.
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::PlayEffect, "lingling.mp3"), 1u);
    screen_->onAddList(MAKE_UP_LIST::YanJing);
    list()->getIcons()[5]->onClick();
    EXPECT_EQ(data()->getYanJing(), 5);
    list()->getIcons()[0]->onClick();
    // Clearing means the list's own starting value, which is 2 for the eyes and not 0 or 1.
    EXPECT_EQ(data()->getYanJing(), 2);
}

TEST_F(MakeUpTest, AColourChoiceChangesOnlyTheTipAndTheClearIconWipesOnlyItsLayer) {
    visit();
    goToPage(3);
    const engine::Vec2 lashes = nearEyes(-70, 40);
    const engine::Vec2 brows = nearEyes(-70, 76);
    stroke(tool("tool3", "jiemao3"), lashes + engine::Vec2(50, -50), lashes + engine::Vec2(110, -50));
    goToPage(2);
    // The tip sits 75 left of and 75 above the finger. A finger path from (40, -75) to (110, -75)
    // around the brow point therefore carries the tip from (-35, 0) to (35, 0), straight across
    // the pixel sampled below.
    stroke(tool("tool2", "meimao1"), brows + engine::Vec2(40, -75), brows + engine::Vec2(110, -75));
    // Both references are taken after both strokes, so neither stroke can account for a difference
    // found later.
    const uint32_t paintedLashes = faceColourAt(lashes + engine::Vec2(0, 0));
    const uint32_t paintedBrows = faceColourAt(brows);

    // A lash colour: the face stays, the brush jumps and its tip shows the colour.
    screen_->onAddList(MAKE_UP_LIST::JieMao3);
    list()->getIcons()[5]->onClick();
    EXPECT_EQ(data()->getJieMao3(), 5);
    engine::Node* brush = tool("tool3", "jiemao3");
    // Read straight after the click, with no time passed, while the jump is still running.
    EXPECT_GT(brush->getNumberOfRunningActions(), 0u) << "it jumps";
    auto* tip = dynamic_cast<engine::Sprite*>(brush->getChildByName("tou")->getChildren().front());
    EXPECT_EQ(tip->getTextureName(), "2/1/jie3_5.png");
    EXPECT_EQ(faceColourAt(lashes), paintedLashes);

    // Its clear icon: lash colour back to 1, the lashes gone, the brows kept.
    list()->getIcons()[0]->onClick();
    EXPECT_EQ(data()->getJieMao3(), 1);
    // Wiping shows in the layer's texture name, which is the blank picture again.
    EXPECT_EQ(layer("jiemao")->getTextureName(), "2/3/jiemao0.png");
    EXPECT_EQ(faceColourAt(brows), paintedBrows);
}

// Every painting tool paints its colour on its own layer where its tip passes.
TEST_F(MakeUpTest, EveryPencilBrushLinerBlusherAndLipstickPaintsItsLayer) {
    visit();
    struct Case {
        int page;
        const char* group;
        const char* name;
        int tag;
        const char* layer;
        engine::Vec2 at;    // where the tip passes, from the eyes' centre (y up)
        engine::Vec2 tip;   // from the finger to the tip
    };
    // Distances from finger to tip by kind of tool; the pencils, brushes and liners share one.
    const engine::Vec2 corner(-75, 75), blush(-22.5f, 49.5f), lip(-38.6f, 64.7f);
    const Case cases[] = {
        {2, "tool2", "meimao1", -1, "meimao", {-70, 72}, corner},  // in colour 4, below
        {2, "tool2", "meimao4", -1, "meimao", {70, 72}, corner},
        {3, "tool3", "jiemao1", -1, "jiemao", {-70, 56}, corner},
        {3, "tool3", "jiemao2", -1, "jiemao", {70, 56}, corner},
        {4, "tool4", "yanying", -1, "yanying", {-70, 44}, corner},
        {4, "tool4", "yanxian", -1, "yanxian", {70, 42}, corner},
        {7, "tool7", "saihong", 1, "saihong", {-106, -69}, blush},
        {9, "tool9", "kouhong", 3, "kouhong", {0, -110}, lip},
    };
    data()->setMeiMao1(4);  // colour 1 of pencil 1 is her own brows
    for (const Case& c : cases) {
        goToPage(c.page);
        const engine::Vec2 target = nearEyes(c.at.x, c.at.y);
        // Sampled anew for each case, because earlier cases have already painted on the same face.
        const uint32_t before = faceColourAt(target);
        engine::Node* t = tool(c.group, c.name, c.tag);
        ASSERT_NE(t, nullptr) << c.name;
        // Subtracting the tip offset makes the tip, not the finger, cross the target. For the
        // lipstick the target is (0, -110) and the tip offset (-38.6, 64.7), so the finger moves
        // around (38.6, -174.7), 30 to either side.
        stroke(t, target - c.tip - engine::Vec2(30, 0), target - c.tip + engine::Vec2(30, 0));
        EXPECT_NE(faceColourAt(target), before) << c.name << " paints " << c.layer;
    }
    EXPECT_EQ(data()->getKouHong(), 3) << "the lipstick lifted writes its colour";
}

TEST_F(MakeUpTest, ABlusherPotLiftsItsBrushAndAPotWithoutOneLiftsNothing) {
    visit();
    goToPage(7);
    // The pot tagged 13 belongs to the brush tagged 3, and it is that brush the drag must pick up.
    engine::Node* pot = tool("tool7", "saihongping", 13);
    engine::Node* brush = tool("tool7", "saihong", 3);
    stroke(pot, nearEyes(-100, -20), nearEyes(-60, -20), false);
    EXPECT_EQ(tray()->getDropNode(), brush);
    fingers().touchEnded(nearEyes(-60, -20));
    advance(0.5);
    // A pot whose brush is not there: the drag does not start.
    brush->removeFromParent();
    stroke(pot, nearEyes(-100, -20), nearEyes(-60, -20), false);
    EXPECT_EQ(tray()->getDropNode(), nullptr);
    // The effect layer holds the picture that follows the finger, so nothing there means the drag
    // made no copy either.
    EXPECT_EQ(LumoEffectLayer::getInstance()->getChildByName(LumoEffectLayer::kDropViewName), nullptr);
    fingers().touchEnded(nearEyes(-60, -20));
}

TEST_F(MakeUpTest, SkinProductsSparkleWithAChimeThatStopsAtTheDrop) {
    visit();
    engine::Node* bottle = tool("tool1", "fendiping");
    stroke(bottle, nearEyes(-60, -60), nearEyes(60, -60), false);
    EXPECT_EQ(tray()->getDropNode(), tool("tool1", "fendi")) << "the bottle gives its puff";
    EXPECT_EQ(audio_->playingCount("lizilingling.mp3"), 1u);
    engine::Sprite* copy = tray()->getDropingView();
    ASSERT_NE(copy, nullptr);
    bool sparkles = false;
    // The sparkle is looked for as a particle system hanging directly under the dragged copy.
    for (engine::Node* n : copy->getChildren())
        sparkles |= std::string(n->typeName()) == "ParticleSystem";
    EXPECT_TRUE(sparkles);
    fingers().touchEnded(nearEyes(60, -60));
    // No time passes after the release, so the sound has to end in the handling of the touch
    // itself and not in a later animation.
    EXPECT_EQ(audio_->playingCount("lizilingling.mp3"), 0u);
}

TEST_F(MakeUpTest, LeavingInTheMiddleOfADragEndsTheChimeAndTheStroke) {
    visit();
    stroke(tool("tool1", "ccping"), nearEyes(-60, -60), nearEyes(60, -60), false);
    EXPECT_EQ(audio_->playingCount("lizilingling.mp3"), 1u);
    // The finger is still down here, so the tray has to clean up without ever getting a touch end.
    leaveTo(CURRENTSCENE::Map);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 3);
    EXPECT_EQ(audio_->playingCount("lizilingling.mp3"), 0u);
    EXPECT_EQ(audio_->count(engine::RecordingAudio::Op::StopEffect), 1u)
        << "the tray ends its own loop by name, not only the stop of every sound";
    // The finger lifts after its screen has gone; the event and one more step must pass without
    // reaching the old tray.
    fingers().touchEnded({100, 100});
    step();
}

TEST_F(MakeUpTest, LeavingCapturesTheFaceOnceAndTheNextVisitStartsBlank) {
    visit();
    goToPage(9);
    const engine::Vec2 lips = nearEyes(0, -110);
    const uint32_t bare = faceColourAt(lips);
    stroke(tool("tool9", "kouhong", 5), lips - engine::Vec2(-38.6f, 64.7f) - engine::Vec2(30, 0),
           lips - engine::Vec2(-38.6f, 64.7f) + engine::Vec2(30, 0));
    EXPECT_NE(faceColourAt(lips), bare);

    // Painting alone stores no picture; the capture belongs to leaving the screen.
    EXPECT_EQ(data()->getSaveFace(), nullptr);
    leaveTo(CURRENTSCENE::Map);
    engine::RenderTexture* face = data()->getSaveFace();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getPixelsWide(), 768);
    // The picture for a look: the captured face as the later screens get it.
    const std::string out = std::string(LUMO_BINARY_DIR) + "/test-output/makeup";
    std::filesystem::create_directories(out);
    face->saveToFile(out + "/captured-face.png");
    leaveTo(CURRENTSCENE::Home);
    // The same pointer as before shows that going from the map to the home screen made no second
    // capture.
    EXPECT_EQ(data()->getSaveFace(), face) << "only a make-up screen is captured";

    visit();
    // The window point stays valid although visit() has replaced screen_, because the face stands
    // in the same place on each visit.
    EXPECT_EQ(faceColourAt(lips), bare) << "the painted layers start blank again";
    EXPECT_EQ(data()->getKouHong(), 5) << "while the record keeps the colours";
}

}  // namespace
