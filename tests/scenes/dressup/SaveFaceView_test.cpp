/*
 * Puts the wardrobe and face-capture code of SaveFaceView through its paces on a node tree built
 * in code, so the outcome depends on container names and not on a layout. A typical test writes a
 * number into the LumoData singleton, calls the matching add method and reads back what the named
 * container now holds. The add methods take a flag asking for the sparkle, an icon to fly and its
 * starting point; with a null icon the change shows at once, otherwise when the icon lands. The
 * last two tests capture a face into a render texture kept by LumoData and place it on a face
 * container.
 */
#include "scenes/dressup/SaveFaceView.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/core/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "framework/LumoListIconView.h"
#include "state/LumoData.h"
#include "support/AssetMisses.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;

// A screen with both characters and every container the wardrobe fills, built in code, and
// a face of its own directly under the UI node.
class WardrobeScreen : public SaveFaceView {
public:
    static WardrobeScreen* create() { return engine::finishCreate(new WardrobeScreen()); }
    void onRun() override {
        engine::Node* ui = engine::Node::create();
        ui->setName("ui");
        setUINode(ui);
        addChild(ui);
        // This face, 300 by 200 and centred at (384, 600), is what the capture tests photograph.
        // The "face" nodes under girl and prince are 200 by 100 and are where a saved face is put,
        // so paths must say which one is meant.
        add(ui, "face", {300, 200}, {384, 600});
        engine::Node* girl = add(ui, "girl", {768, 1024}, {0, 0});
        // The tests reach these by paths such as "girl/toufa_qian", so the names must match those
        // the add methods look up. The girl has separate front and back hair, and her dress has a
        // back part of its own.
        for (const char* name : {"face", "toufa_qian", "toufa_hou", "toushi", "erhuan",
                                 "xianglian", "lianyiqun", "lianyiqun_hou", "qunzi", "shouchi",
                                 "weiba"})
            add(girl, name, {200, 100}, {300, 500});
        engine::Node* prince = add(ui, "prince", {768, 1024}, {0, 0});
        for (const char* name :
             {"face", "toufa", "toushi", "yifu", "yifu_hou", "yifu_shang", "shouchi", "weiba"})
            add(prince, name, {200, 100}, {500, 500});
    }
    engine::Node* part(const std::string& path) const { return findUINode(path); }

private:
    // The anchor is the middle of the node, so `at` is its centre in the parent. The capture test
    // relies on that when it expects the face's position to become the anchor of the saved sprite.
    static engine::Node* add(engine::Node* parent, const char* name, engine::Size size,
                             engine::Vec2 at) {
        engine::Node* n = engine::Node::create();
        n->setName(name);
        n->setContentSize(size);
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(at);
        parent->addChild(n);
        return n;
    }
};

class SaveFaceViewTest : public testing_support::GameTest {
protected:
    // The wardrobe's pictures and skeletons come with the dress-up screens: until they are in
    // the package, the misses they cause are expected here.
    testing_support::ExpectAssetMisses wardrobeMisses_;
    // Order matters here: the game must be running before the scene can change, and the borrowed
    // particle file must be on the search path before a hand-held item asks for it. The fixed seed
    // makes the random numbers drawn from that generator repeat from run to run.
    void SetUp() override {
        GameTest::SetUp();
        srand48(7);
        launch();
        // Past the logo, which would move on to the home screen in the middle of a test.
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, false);
        // The wardrobe's pictures and skeletons come with the dress-up screens; a picture
        // not in the package still names its file (getTextureName), an animation its type.
        // The hand-held glitter, borrowed from a particle the package has.
        dir_ = std::filesystem::temp_directory_path() /
               ("lumo-savefaceview-" + std::to_string(getpid()));
        // The process id in the name keeps test processes running side by side from sharing, and
        // then deleting, one another's directory.
        std::filesystem::create_directories(dir_);
        const std::string from = engine::FileUtils::getInstance().fullPath("fendi.plist");
        // A failed ASSERT returns from SetUp and googletest then skips the test body, so no test
        // runs with screen_ still null.
        ASSERT_FALSE(from.empty());
        // The copy takes the name under which the glitter is looked up. Overwriting lets the copy
        // succeed for each test of the same process, and over a directory left by an earlier
        // process with the same id.
        std::filesystem::copy_file(from, dir_ / "guang.plist",
                                   std::filesystem::copy_options::overwrite_existing);
        engine::FileUtils::getInstance().addSearchPath(dir_.string());
        screen_ = WardrobeScreen::create();
        // The screen hangs in the running scene so that its actions move on when a test advances
        // the clock.
        director()->getRunningScene()->addChild(screen_);
    }
    // The game is shut down before its search directory disappears. The error_code form of
    // remove_all reports a failure through its argument, where the other form would throw in the
    // middle of the clean-up.
    void TearDown() override {
        GameTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // What a container shows: "" nothing, "picture <file>" or "animation".
    std::string shows(const std::string& path) {
        // A container that does not exist reads the same as an empty one, so a misspelt path would
        // satisfy a test expecting "". Only the first child is judged; further children go
        // unnoticed.
        engine::Node* c = screen_->part(path);
        if (!c || c->getChildren().empty())
            return "";
        engine::Node* n = c->getChildren().front();
        if (auto* s = dynamic_cast<engine::Sprite*>(n))
            return "picture " + s->getTextureName();
        if (dynamic_cast<DragonBonesView*>(n))
            return "animation";
        return "other";
    }
    // Counts the chimes recorded so far and is not reset between steps, so one check for zero at
    // the end of a test covers the steps before it.
    size_t sparkles() const {
        return audio_->count(engine::RecordingAudio::Op::PlayEffect, "lingling.mp3");
    }
    bool sparkled() const { return sparkles() > 0; }

    LumoData* data() const { return LumoData::getInstance(); }

    // Not an owning pointer: the running scene holds the screen.
    WardrobeScreen* screen_ = nullptr;
    std::filesystem::path dir_;
};

TEST(NumberedFiles, PicturesAndSkeletonsFollowOneRule) {
    // A picture's name is the stem, the number and ".png". A skeleton sits in a folder named stem
    // plus number, and its file repeats the last part of that name: qunzi and 5 give
    // qunzi5/qunzi5.json. The atlas in the same folder is called texture.json whatever the number.
    EXPECT_EQ(SaveFaceView::numberedPicture("3/1/toushi", 7), "3/1/toushi7.png");
    EXPECT_EQ(SaveFaceView::numberedPicture("2/1/yanjing", 12), "2/1/yanjing12.png");
    EXPECT_EQ(SaveFaceView::numberedSkeleton("dragonbone/dressup_girl/qunzi", 5),
              "dragonbone/dressup_girl/qunzi5/qunzi5.json");
    EXPECT_EQ(SaveFaceView::numberedAtlas("dragonbone/dressup_girl/qunzi", 5),
              "dragonbone/dressup_girl/qunzi5/texture.json");
    // A stem without a slash has no directory to split off, so the whole of it serves as both
    // folder and file name.
    EXPECT_EQ(SaveFaceView::numberedSkeleton("toufa", 10), "toufa10/toufa10.json");
}

TEST_F(SaveFaceViewTest, HairPutsEachStyleFrontAndBackAsItsTableSays) {
    struct Case {
        int hair;
        std::string front, back;
    };
    // Front and back are chosen separately for each style: hair 5 has a still front and a moving
    // back, hair 1 the reverse. The front pictures are spelt "toufaqian" without an underscore,
    // the back ones "toufa_hou" with one.
    const Case cases[] = {
        {1, "animation", "picture 3/1/toufa_hou1.png"},
        {2, "animation", "animation"},
        {5, "picture 3/1/toufaqian5.png", "animation"},
        {6, "animation", ""},
        {7, "animation", ""},
        {9, "animation", ""},
        {10, "picture 3/1/toufaqian10.png", "picture 3/1/toufa_hou10.png"},
    };
    // The styles are put on one over the other without clearing in between, so each call must also
    // remove what the last one left. Hair 5 fills the back, for instance, and hair 6 has to empty
    // it again.
    for (const Case& c : cases) {
        data()->setTouFa(c.hair);
        screen_->addTouFa(false, nullptr, {});
        EXPECT_EQ(shows("girl/toufa_qian").substr(0, c.front.size()), c.front) << c.hair;
        EXPECT_EQ(shows("girl/toufa_hou").substr(0, c.back.size()), c.back) << c.hair;
        // An empty expectation compares a prefix of length zero, which matches whatever is shown.
        // For hairs 6, 7 and 9 this line is therefore the one that proves the back is empty.
        EXPECT_EQ(c.back.empty(), screen_->part("girl/toufa_hou")->getChildren().empty())
            << c.hair;
    }
    // No hair: the front is emptied, the back stays as it was.
    data()->setTouFa(0);
    screen_->addTouFa(true, nullptr, {});
    EXPECT_EQ(shows("girl/toufa_qian"), "");
    EXPECT_FALSE(screen_->part("girl/toufa_hou")->getChildren().empty());
    EXPECT_FALSE(sparkled()) << "no item, no sparkle";
}

TEST_F(SaveFaceViewTest, ADressTakesOffTheSkirtAndASkirtTheDress) {
    screen_->addGirlWardrobe();
    EXPECT_EQ(shows("girl/qunzi").substr(0, 9), "animation") << "she starts in skirt 1";
    EXPECT_EQ(shows("girl/lianyiqun"), "");

    // The test sets only the dress; after the add call the skirt must be gone from the record as
    // well as from the container. Were the number left behind, a later rebuild could not tell
    // which of the two she wears.
    data()->setLianYiQun(3);
    screen_->addLianYiQun(true, nullptr, {});
    EXPECT_EQ(data()->getQunZi(), 0);
    EXPECT_EQ(shows("girl/qunzi"), "");
    EXPECT_EQ(shows("girl/lianyiqun").substr(0, 9), "animation");

    // Building her again (as every later screen does) keeps the dress on.
    screen_->addGirlWardrobe();
    // Putting on a skirt sets this number to 0, as the end of the test shows, so a rebuild that
    // went back to the starting skirt would be caught here.
    EXPECT_EQ(data()->getLianYiQun(), 3);
    EXPECT_EQ(shows("girl/lianyiqun").substr(0, 9), "animation");

    data()->setQunZi(3);
    screen_->addQunZi(true, nullptr, {});
    EXPECT_EQ(data()->getLianYiQun(), 0);
    EXPECT_EQ(shows("girl/lianyiqun"), "");
    EXPECT_EQ(shows("girl/qunzi"), "picture 3/1/qunzi3.png");
}

TEST_F(SaveFaceViewTest, OnlyDressFiveShowsItsBackPart) {
    // The series starts with the one dress that shows the back part, so the next three must
    // actively hide it again. Number 0, no dress at all, has to hide it too.
    for (int dress : {5, 9, 2, 0}) {
        data()->setLianYiQun(dress);
        screen_->addLianYiQun(false, nullptr, {});
        EXPECT_EQ(screen_->part("girl/lianyiqun_hou")->isVisible(), dress == 5) << dress;
    }
    data()->setLianYiQun(9);
    screen_->addLianYiQun(false, nullptr, {});
    EXPECT_EQ(shows("girl/lianyiqun"), "picture 3/1/LIANYIQUN9.png");
}

TEST_F(SaveFaceViewTest, HandHeldItemsGlitterAsTheirTablesSay) {
    // The particles are children of the item, not of the container, so the search goes one level
    // below the container's first child. An empty container counts as no glitter.
    auto glitters = [this](const std::string& path) {
        engine::Node* c = screen_->part(path);
        if (c->getChildren().empty())
            return false;
        for (engine::Node* n : c->getChildren().front()->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(n))
                return true;
        }
        return false;
    };
    // The two characters have different tables: the girl's items 1 to 4 glitter, the prince's 1, 4
    // and 5. Running on to 6 also checks that glitter goes away with the item that carried it, and
    // leaves the prince holding item 6 for the check after the loop.
    for (int n = 1; n <= 6; ++n) {
        data()->setShouChi(n);
        screen_->addShouChi(false, nullptr, {});
        EXPECT_EQ(glitters("girl/shouchi"), n <= 4) << "girl " << n;
        data()->setPrinceShouChi(n);
        screen_->addPrinceShouChi(false, nullptr, {});
        EXPECT_EQ(glitters("prince/shouchi"), n == 1 || n == 4 || n == 5) << "prince " << n;
    }
    EXPECT_EQ(shows("prince/shouchi"), "picture 6/1/shouchi6.png");
}

TEST_F(SaveFaceViewTest, ThePrincesClothesFillThreePartsAndEmptyAllThree) {
    // Clothes 8 mix the kinds, with animations for the body and the back and a picture on top,
    // while clothes 2 use pictures for body and back. Going from 8 to 2 to 0 shows each part
    // replaced and then emptied.
    data()->setPrinceYiFu(8);
    screen_->addPrinceYiFu(true, nullptr, {});
    EXPECT_EQ(shows("prince/yifu").substr(0, 9), "animation");
    EXPECT_EQ(shows("prince/yifu_hou").substr(0, 9), "animation");
    EXPECT_EQ(shows("prince/yifu_shang"), "picture 6/1/yiofu_shang8.png");
    EXPECT_TRUE(sparkled());
    data()->setPrinceYiFu(2);
    screen_->addPrinceYiFu(false, nullptr, {});
    EXPECT_EQ(shows("prince/yifu"), "picture 6/1/yifu2.png");
    EXPECT_EQ(shows("prince/yifu_hou"), "picture 6/1/yifu_hou2.png");
    data()->setPrinceYiFu(0);
    screen_->addPrinceYiFu(false, nullptr, {});
    for (const char* p : {"prince/yifu", "prince/yifu_hou", "prince/yifu_shang"})
        EXPECT_EQ(shows(p), "") << p;
}

TEST_F(SaveFaceViewTest, OnePictureItemsShowTheirNumberOrNothing) {
    // `kind` is the word addItem chooses by, `path` the container it fills and `prefix` the stem
    // of the file. They need not agree: prince_toushi fills prince/toushi with a picture named
    // wangguan.
    struct Case {
        std::string kind, path, prefix;
        void (LumoData::*set)(int);
    };
    const Case cases[] = {
        {"toushi", "girl/toushi", "3/1/toushi", &LumoData::setTouShi},
        {"erhuan", "girl/erhuan", "3/1/erhuan", &LumoData::setErHuan},
        {"xianglian", "girl/xianglian", "3/1/xianglian", &LumoData::setXiangLian},
        {"prince_toufa", "prince/toufa", "6/1/toufa", &LumoData::setPrinceTouFa},
        {"prince_toushi", "prince/toushi", "6/1/wangguan", &LumoData::setPrinceTouShi},
    };
    for (const Case& c : cases) {
        (data()->*c.set)(4);
        EXPECT_TRUE(screen_->addItem(c.kind, false, nullptr, {}));
        EXPECT_EQ(shows(c.path), "picture " + c.prefix + "4.png") << c.kind;
        (data()->*c.set)(0);
        // The sparkle is asked for here, yet with number 0 there is no item to sparkle. The check
        // after the loop confirms that none of the five cases made a sound.
        screen_->addItem(c.kind, true, nullptr, {});
        EXPECT_EQ(shows(c.path), "") << c.kind;
    }
    EXPECT_FALSE(sparkled());
    // An unknown kind is answered with false, which is how a caller learns that nothing matched.
    EXPECT_FALSE(screen_->addItem("hat", true, nullptr, {}));
    data()->setWeiBa(2);
    // Besides the tail itself, this shows that the chime can be heard in this setup, so the
    // silence checked above means something.
    screen_->addWeiBa(true, nullptr, {});
    EXPECT_EQ(shows("girl/weiba"), "animation");
    EXPECT_TRUE(sparkled());
}

TEST_F(SaveFaceViewTest, TwoQuickTapsBothFlyAndEndInTheLaterChoice) {
    auto icon = [](int n) {
        LumoListIconView* i = LumoListIconView::create();
        i->setFileName("3/4/icon" + std::to_string(n) + ".png");
        return i;
    };
    // Neither icon is added to a parent, so these references are what keeps them alive while the
    // test passes them on.
    engine::RefPtr<LumoListIconView> first(icon(2)), second(icon(3));
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    // The effect layer is shared and may already have children, so the fliers are counted as a
    // difference.
    const size_t before = effects->getChildren().size();

    data()->setTouShi(2);
    screen_->addTouShi(true, first.get(), {100, 100});
    EXPECT_EQ(shows("girl/toushi"), "") << "nothing changes before the icon lands";
    advance(0.3);
    data()->setTouShi(3);
    screen_->addTouShi(true, second.get(), {120, 100});
    EXPECT_EQ(effects->getChildren().size(), before + 2) << "both fly";
    // The last child is the icon just launched, the second one. Holding a reference lets the test
    // still read its parent and rotation once the layer has dropped it.
    engine::RefPtr<engine::Node> flier(effects->getChildren().back());
    EXPECT_FLOAT_EQ(flier->getScale(), LumoScreenManager::getScreenSmallScale());
    // A flight takes about 0.6 seconds. The first icon has now flown 0.3 + 0.3 seconds plus a step
    // and lands, but the record already says 3, so picture 3 appears: the number is read on
    // landing, not remembered from the tap. The second icon is only halfway.
    advance(0.3 + kStep);
    EXPECT_EQ(shows("girl/toushi"), "picture 3/1/toushi3.png") << "the first lands";
    advance(0.3);
    EXPECT_EQ(shows("girl/toushi"), "picture 3/1/toushi3.png");
    EXPECT_EQ(flier->getParent(), nullptr) << "the icon goes when it lands";
    EXPECT_EQ(flier->getRotation(), 0.f) << "after two whole turns";
    // Each landing chimes, although the second one puts on what was already showing.
    EXPECT_EQ(sparkles(), 2u);
}

TEST_F(SaveFaceViewTest, TheCapturedFaceIsWindowSizedAndPlacedOnTheNextScreensFace) {
    engine::Node* face = screen_->part("face");
    engine::Sprite* skin = engine::Sprite::create("common/hui.png");
    // The middle of the 300 by 200 face, so the skin lies over the face's own position in the
    // window, (384, 600), where the pixel is read later.
    skin->setPosition({150, 100});
    skin->setScale(2.f);
    face->addChild(skin);
    face->setScale(1.5f);

    screen_->onSaveFace();
    engine::RefPtr<engine::RenderTexture> first(data()->getSaveFace());
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(first->getPixelsWide(), 768);
    EXPECT_EQ(first->getPixelsHigh(), 1024);
    EXPECT_EQ(first->getParent(), screen_);
    // The picture is as large as the window, and minus half of 768 by 1024 is (-384, -512). The
    // sprite's anchor is the face's position as a fraction of the window, so placing the picture
    // somewhere puts the face's centre there. The content size is that of the scaled face: 300 ×
    // 1.5 = 450 and 200 × 1.5 = 300.
    EXPECT_EQ(first->getPosition(), engine::Vec2(-384, -512));
    EXPECT_FLOAT_EQ(first->getSprite()->getAnchorPoint().x, 384.f / 768);
    EXPECT_FLOAT_EQ(first->getSprite()->getAnchorPoint().y, 600.f / 1024);
    EXPECT_FLOAT_EQ(first->getContentSize().width, 450);
    EXPECT_FLOAT_EQ(first->getContentSize().height, 300);
    engine::RefPtr<engine::Image> pixels(first->newImage());
    // Image rows run from the top while window y runs from the bottom, so y 600 is row 1024 - 600
    // = 424. With 768 pixels a row and 4 bytes a pixel, mid[3] is the alpha at column 384.
    const uint8_t* mid = pixels->getData() + ((1024 - 600) * 768 + 384) * 4;
    EXPECT_GT(mid[3], 0) << "the face is drawn at its place in the window";

    // A second capture replaces the first, which the record lets go of.
    const uint32_t held = first->referenceCount();
    screen_->onSaveFace();
    EXPECT_NE(data()->getSaveFace(), first.get());
    EXPECT_EQ(first->referenceCount(), held - 2) << "nor does the screen keep it";
    EXPECT_EQ(first->getParent(), nullptr);

    // The next screen: the saved face replaces its own, centred and fitted to its size.
    WardrobeScreen* next = WardrobeScreen::create();
    director()->getRunningScene()->addChild(next);
    engine::Node* girlFace = next->part("girl/face");
    // An empty node plays the part of the layout's own face; it must be gone afterwards, leaving
    // the saved one as the single child.
    girlFace->addChild(engine::Node::create());
    next->onAddSaveFace();
    ASSERT_EQ(girlFace->getChildren().size(), 1u);
    EXPECT_EQ(girlFace->getChildren().front(), data()->getSaveFace());
    // Half of the 200 by 100 container. Each axis is fitted by itself, 200 / 450 across and 100 /
    // 300 down, so the proportions of the captured face are not kept.
    EXPECT_EQ(data()->getSaveFace()->getPosition(), engine::Vec2(100, 50));
    EXPECT_FLOAT_EQ(data()->getSaveFace()->getScaleX(), 200.f / 450);
    EXPECT_FLOAT_EQ(data()->getSaveFace()->getScaleY(), 100.f / 300);

    // The prince has no capture yet: his layout's face stays.
    next->onAddSavePrinceFace();
    EXPECT_TRUE(next->part("prince/face")->getChildren().empty());
}

TEST_F(SaveFaceViewTest, AFaceCapturedWithoutSizeKeepsScaleOneOnThatAxis) {
    // With a width of 0 the fit would divide 200 by 0, so that axis keeps scale 1. The height
    // still fits as usual: 100 / 200 = 0.5.
    screen_->part("face")->setContentSize({0, 200});
    screen_->onSavePrinceFace();
    ASSERT_NE(data()->getSavePrinceFace(), nullptr);
    screen_->onAddSavePrinceFace();
    EXPECT_FLOAT_EQ(data()->getSavePrinceFace()->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(data()->getSavePrinceFace()->getScaleY(), 0.5f);
}

}  // namespace
