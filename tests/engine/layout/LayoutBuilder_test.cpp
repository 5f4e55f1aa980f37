/*
 * Loads small layout files from a temporary asset folder and checks the node trees LayoutBuilder
 * makes of them. The fixture fills the folder with a picture, a particle file, a font and two
 * layouts, makes it the asset root and collects logged errors in errors_. The tests then compare
 * node properties with the JSON text, follow a timeline on a loaded tree, and check the messages
 * for bad input. Asset root, log sink and caches are shared by the whole process, so each test has
 * to give them back at the end.
 */
#include "engine/layout/LayoutBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Embedded by kMain under another name. Tag 9 and opacity 100 are not given there, so they must
// come through from this file, while the name panelRoot gives way to "panel".
const char* kPanel = R"({"format":"lumo-layout","version":1,"design":[680,1024],
  "root":{"type":"node","name":"panelRoot","tag":9,"opacity":100,"children":[
    {"type":"sprite","name":"bg","file":"pic.png"}]}})";

// Child 0 has z 2 and child 1 has z -1, so draw order differs from file order. The key frames of
// "face" start at (0,0) while its own position is (100,200), which tells a freshly loaded tree
// from one the timeline has moved. Child 4 names a picture that the fixture never writes.
const char* kMain = R"({"format":"lumo-layout","version":1,"timeline":{"duration":30},
  "root":{"type":"node","name":"root","size":[768,1024],"children":[
    {"type":"sprite","name":"face","tag":7,"file":"pic.png","position":[100,200],
     "scale":[2,3],"rotation":-45,"opacity":128,"visible":false,"color":[10,20,30],"z":2,
     "frames":{"position":[{"frame":0,"value":[0,0]},{"frame":30,"value":[30,60]}]}},
    {"type":"node","name":"holder","z":-1,"anchor":[0.5,0.5],"size":[50,60],"cascadeOpacity":true},
    {"type":"particle","name":"stars","file":"hyperflash.plist","position":[5,6]},
    {"type":"layout","name":"panel","file":"panel.csb","position":[1,2],
     "children":[{"type":"node","name":"extra"}]},
    {"type":"sprite","name":"broken","file":"missing.png"},
    {"type":"label","name":"title","text":"Hi","fontSize":30,"align":"left"},
    {"type":"bmlabel","name":"coins","file":"font.fnt","text":"12","align":"right"},
    {"type":"loadingbar","name":"bar","file":"pic.png","percent":40}
  ]}})";

class LayoutBuilderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("lumo_layout_builder_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Width and height differ, so a swapped size would show. The size checks on "face", "bar"
        // and "badge" expect these 10 by 20 pixels.
        RefPtr<Image> pic = Image::createWithRGBA(10, 20);
        ASSERT_TRUE(pic->saveToFile((dir_ / "pic.png").string()));
        const fs::path real = fs::path(LUMO_SOURCE_DIR) / "tests/fixtures/realfiles/particles";
        fs::copy_file(real / "hyperflash.plist", dir_ / "hyperflash.plist");
        fs::copy_file(real / "hyperflash.png", dir_ / "hyperflash.png");
        const fs::path font =
            fs::path(LUMO_SOURCE_DIR) / "tests/fixtures/realfiles/bmfont/wave_collector";
        fs::copy_file(font / "font.fnt", dir_ / "font.fnt");
        fs::copy_file(font / "font.png", dir_ / "font.png");
        write("panel.csb", kPanel);
        write("main.csb", kMain);
        FileUtils::getInstance().setAssetRoot(dir_.string());
        // The sink captures this, so it must not outlive the fixture; TearDown puts the old one
        // back. Errors are kept rather than failed on, because one test expects them.
        oldSink_ = setLogSink([this](LogLevel level, std::string_view, std::string_view m) {
            if (level >= LogLevel::Error)
                errors_.emplace_back(m);
        });
    }
    // The sink goes back first, so nothing logged during the cleanup reaches errors_. The caches
    // are emptied because names such as pic.png or main.csb are reused by each test and could
    // otherwise be answered from an earlier folder. The engine itself is taken down last, after
    // the resources made on top of it.
    void TearDown() override {
        setLogSink(oldSink_);
        LayoutBuilder::purgeCache();
        ParticleSystem::purgeCache();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded right after the call.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }

    fs::path dir_;
    LogSink oldSink_;
    std::vector<std::string> errors_;
};

}  // namespace

TEST_F(LayoutBuilderTest, BuildsEveryNodeTypeWithExactProperties) {
    testing_support::ExpectAssetMisses misses;
    std::string err;
    Node* root = LayoutBuilder::load("main.csb", &err);
    ASSERT_NE(root, nullptr) << err;
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(768, 1024));
    // The child with the missing picture counts too: a bad picture costs the picture, not the
    // node.
    ASSERT_EQ(root->getChildrenCount(), 8u);
    // Draw order: z, then file order.
    EXPECT_EQ(root->getChildren()[0]->getName(), "holder");
    // First in the file, but last to be drawn because of z 2.
    EXPECT_EQ(root->getChildren()[7]->getName(), "face");

    auto* face = dynamic_cast<Sprite*>(root->getChildByName("face"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getTag(), 7);
    // The name stays as the layout gives it, without the asset root in front.
    EXPECT_EQ(face->getTextureName(), "pic.png");
    EXPECT_EQ(face->getContentSize(), Size(10, 20)) << "the picture's own size";
    EXPECT_EQ(face->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(face->getPosition(), Vec2(100, 200));
    EXPECT_EQ(face->getScaleX(), 2);
    EXPECT_EQ(face->getScaleY(), 3);
    EXPECT_EQ(face->getRotation(), -45);
    EXPECT_EQ(face->getOpacity(), 128);
    EXPECT_FALSE(face->isVisible());
    EXPECT_EQ(face->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(face->getLocalZOrder(), 2);
    EXPECT_EQ(root->getChildByTag(7), face);

    Node* holder = root->getChildByName("holder");
    EXPECT_EQ(holder->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(holder->getContentSize(), Size(50, 60));
    EXPECT_TRUE(holder->isCascadeOpacityEnabled());
    // The file gives no tag, so this is the default.
    EXPECT_EQ(holder->getTag(), -1);

    auto* stars = dynamic_cast<ParticleSystem*>(root->getChildByName("stars"));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getPosition(), Vec2(5, 6));
    // A particle node is anchored at its origin by default, unlike sprites, labels and bars, which
    // default to their centre.
    EXPECT_EQ(stars->getAnchorPoint(), Vec2(0, 0));

    // The embedded root keeps what the embedding node does not give.
    Node* panel = root->getChildByName("panel");
    // Found under the embedding node's name, which replaces the panelRoot of panel.csb.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 9);
    EXPECT_EQ(panel->getOpacity(), 100);
    EXPECT_EQ(panel->getPosition(), Vec2(1, 2));
    // The embedded root's own children come first, and the children given at the embedding node
    // are added behind them.
    ASSERT_EQ(panel->getChildrenCount(), 2u);
    EXPECT_EQ(panel->getChildren()[0]->getName(), "bg");
    EXPECT_EQ(panel->getChildren()[1]->getName(), "extra");

    auto* title = dynamic_cast<Label*>(root->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->isBMFont());
    EXPECT_EQ(title->getString(), "Hi");
    EXPECT_EQ(title->getFontSize(), 30);
    EXPECT_EQ(title->getAlignment(), TextHAlignment::Left);
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_GT(title->getContentSize().width, 0) << "the text's own size";

    auto* coins = dynamic_cast<Label*>(root->getChildByName("coins"));
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->isBMFont());
    EXPECT_EQ(coins->getString(), "12");
    EXPECT_EQ(coins->getAlignment(), TextHAlignment::Right);
    EXPECT_GT(coins->getContentSize().width, 0);

    auto* bar = dynamic_cast<LoadingBar*>(root->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getContentSize(), Size(10, 20));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // A missing picture leaves the node, with a message naming the file and the place.
    ASSERT_NE(root->getChildByName("broken"), nullptr);
    bool named = false;
    // Searched for rather than compared with one entry, since other errors may be logged as well.
    // The 4 in the path is the index in the file; after sorting by z the node is child 3, so a
    // path made from the draw order would fail here.
    for (const auto& e : errors_)
        named =
            named || e.find("main.csb: /root/children/4: cannot load picture \"missing.png\"") !=
                         std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(misses.saw("missing.png"));
}

TEST_F(LayoutBuilderTest, MalformedOrMissingFilesGiveNoNode) {
    testing_support::ExpectAssetMisses misses;
    // An array with one number where two are needed. The fault lies in the root itself, so there
    // is no valid part of a tree to return.
    write("bad.csb",
          R"({"format":"lumo-layout","version":1,"root":{"type":"node","position":[1]}})");
    std::string err;
    EXPECT_EQ(LayoutBuilder::load("bad.csb", &err), nullptr);
    EXPECT_EQ(err, "bad.csb: /root/position: expected an array of 2 numbers");
    // The same string is passed again, so the new message has to replace the old one instead of
    // being added to it.
    EXPECT_EQ(LayoutBuilder::load("none.csb", &err), nullptr);
    EXPECT_EQ(err, "none.csb: cannot read the file");
    // A file that exists but cannot be parsed is reported as a miss just like one that is absent.
    EXPECT_TRUE(misses.saw("bad.csb"));
    EXPECT_TRUE(misses.saw("none.csb"));
}

TEST_F(LayoutBuilderTest, TimelineRunsOnTheLoadedTreeOnceAndTheNodeGoes) {
    testing_support::ExpectAssetMisses misses;
    // What the game's loader does for a non-looping animated layout: play from frame 0 and
    // remove the node after duration / 60 s.
    Node* root = LayoutBuilder::load("main.csb");
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    LayoutTimelineAction* tl = LayoutBuilder::loadTimeline("main.csb", 0, false);
    ASSERT_NE(tl, nullptr);
    root->runAction(tl);
    // Runs beside the timeline on the same node. The 30 frames last 30 / 60 = 0.5 s, so the
    // removal falls due on the step that also shows the last frame.
    root->runAction(Sequence::create({DelayTime::create(30 / 60.f), RemoveSelf::create()}));
    RefPtr<Node> keep(root);  // the tree outlives its removal, for the checks below
    Node* face = root->getChildByName("face");
    // Halfway from frame 0 to frame 30, so half of (30,60).
    step(15);
    EXPECT_NEAR(face->getPosition().x, 15, 1e-3);
    EXPECT_NEAR(face->getPosition().y, 30, 1e-3);
    // The timeline and the delay both run out here. The position is compared exactly, because the
    // last key's value has to be set as it is, not reached by interpolation that may stop just
    // short.
    step(15);
    EXPECT_EQ(face->getPosition(), Vec2(30, 60)) << "the last frame, exactly";
    EXPECT_EQ(root->getParent(), nullptr);
}

TEST_F(LayoutBuilderTest, EmbeddedSpriteRootKeepsItsPictureSize) {
    write("badge.csb", R"({"format":"lumo-layout","version":1,
        "root":{"type":"sprite","name":"badge","file":"pic.png","scale":2}})");
    // The embedding node gives only a rotation. It has no size, scale or name, so those must stay
    // as the embedded sprite has them, and a default taken for a given value would shrink or
    // rename it.
    write("holder.csb", R"({"format":"lumo-layout","version":1,
        "root":{"type":"node","children":[{"type":"layout","file":"badge.csb","rotation":30}]}})");
    Node* root = LayoutBuilder::load("holder.csb");
    ASSERT_NE(root, nullptr);
    // Looked up by the embedded root's own name, as the embedding node gives none.
    auto* badge = dynamic_cast<Sprite*>(root->getChildByName("badge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getContentSize(), Size(10, 20));
    EXPECT_EQ(badge->getScaleX(), 2);
    EXPECT_EQ(badge->getRotation(), 30);
    EXPECT_EQ(badge->getAnchorPoint(), Vec2(0.5f, 0.5f));
}
