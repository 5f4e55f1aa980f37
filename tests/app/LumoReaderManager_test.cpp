/*
 * Loads layout files and skeletal animations and checks their scale and position on a 540 x 960
 * window. The fixture writes one small layout to a temporary directory and collects error logs, so
 * the tests load a real file and read back what was reported. Layouts are placed by their
 * lower-left corner and skeleton views by their centre, so the same alignment gives different
 * positions. A failed layout load gives null and an error, while a failed skeleton still gives an
 * empty, placed view.
 */
#include "app/LumoReaderManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/LumoDragonBonesManager.h"
#include "engine/core/Log.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "support/AssetMisses.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;
using testing_support::GameTest;

// A layout with a nested node and a 30-frame timeline.
constexpr const char* kLayout = R"({
  "format": "lumo-layout", "version": 1,
  "root": {"type": "node", "name": "root", "size": [768, 1024], "children": [
    {"type": "node", "name": "panel", "position": [100, 100], "children": [
      {"type": "node", "name": "close", "position": [5, 5],
       "frames": {"position": [{"frame": 0, "value": [5, 5]}, {"frame": 30, "value": [65, 5]}]}}
    ]},
    {"type": "node", "name": "close", "position": [1, 1]}
  ]},
  "timeline": {"duration": 30}
})";

// Owns the temporary layout file and the log hook. Both reach outside the test object, so TearDown
// has to undo them.
class ReaderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The process id keeps test processes that run at the same time from sharing, and
        // deleting, one directory.
        dir_ =
            std::filesystem::temp_directory_path() / ("lumo-reader-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        file_ = (dir_ / "panel.csb").string();
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before a test reads the file.
        std::ofstream(file_) << kLayout;
        // The sink captures this, so it must be replaced before the fixture is destroyed; the
        // previous sink is kept for that.
        old_ = engine::setLogSink(
            [this](engine::LogLevel l, std::string_view tag, std::string_view m) {
                // Errors alone are kept, copied into strings because the view may not outlive the
                // call.
                if (l == engine::LogLevel::Error)
                    errors_.emplace_back(m);
            });
        director()->setFrameSize(engine::Size(540, 960));
    }
    void TearDown() override {
        // Undone before the base teardown, so messages logged there no longer reach errors_.
        engine::setLogSink(old_);
        std::filesystem::remove_all(dir_);
        GameTest::TearDown();
    }
    std::filesystem::path dir_;
    std::string file_;
    engine::LogSink old_;
    std::vector<std::string> errors_;
};

struct FitCase {
    ALIGNTYPE align;
    SCALETYPE scale;
    float sx, sy;  // expected scale
    float x, y;    // expected position
};

TEST_F(ReaderTest, LayoutsAreScaledAndPlacedOnTheWindow) {
    // 540 x 960: x ratio 0.703125, y ratio 0.9375.
    const float bx = 0.9375f * 768, by = 0.9375f * 1024;      // big: 720 x 960
    const float sx = 0.703125f * 768, sy = 0.703125f * 1024;  // small: 540 x 720
    // Positions are the lower-left corner of the scaled layout. Centre with Big gives (540 - 720)
    // / 2 = -90, so the layout overhangs both sides; Top with Small gives 960 - 720 = 240. The
    // right-hand rows expect y 0 because the big height is exactly 960, leaving no vertical slack.
    // The last two rows keep scale 1 and the origin.
    const FitCase cases[] = {
        {ALIGNTYPE::Centre, SCALETYPE::Big, 0.9375f, 0.9375f, (540 - bx) / 2, (960 - by) / 2},
        {ALIGNTYPE::Centre, SCALETYPE::Small, 0.703125f, 0.703125f, 0, (960 - sy) / 2},
        {ALIGNTYPE::Bottom, SCALETYPE::Small, 0.703125f, 0.703125f, (540 - sx) / 2, 0},
        {ALIGNTYPE::Top, SCALETYPE::Small, 0.703125f, 0.703125f, 0, 960 - sy},
        {ALIGNTYPE::TopLeft, SCALETYPE::Small, 0.703125f, 0.703125f, 0, 960 - sy},
        {ALIGNTYPE::Left, SCALETYPE::Small, 0.703125f, 0.703125f, 0, (960 - sy) / 2},
        {ALIGNTYPE::BottomRight, SCALETYPE::Big, 0.9375f, 0.9375f, 540 - bx, 0},
        {ALIGNTYPE::TopRight, SCALETYPE::Big, 0.9375f, 0.9375f, 540 - bx, 0},
        {ALIGNTYPE::Right, SCALETYPE::Big, 0.9375f, 0.9375f, 540 - bx, 0},
        {ALIGNTYPE::BottomLeft, SCALETYPE::Full, 0.703125f, 0.9375f, 0, 0},
        {ALIGNTYPE::Centre, SCALETYPE::Full, 0.703125f, 0.9375f, 0, 0},
        {ALIGNTYPE::Centre, SCALETYPE::FullX, 0.703125f, 0.703125f, 0, (960 - sy) / 2},
        {ALIGNTYPE::Centre, SCALETYPE::FullY, 0.9375f, 0.9375f, (540 - bx) / 2, 0},
        {ALIGNTYPE::Origin, SCALETYPE::AsLoaded, 1, 1, 0, 0},
        {ALIGNTYPE::None, SCALETYPE::None, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << static_cast<int>(c.align) << " scale "
                                        << static_cast<int>(c.scale));
        engine::Node* n = LumoReaderManager::getNodeFromStudio(file_, c.align, c.scale);
        ASSERT_NE(n, nullptr);
        EXPECT_FLOAT_EQ(n->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(n->getScaleY(), c.sy);
        EXPECT_NEAR(n->getPositionX(), c.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), c.y, 1e-3);
        // The node comes back unattached; adding it to a parent is left to the caller.
        EXPECT_EQ(n->getParent(), nullptr);
    }
}

// With a 680-wide frame the scaled layout is 540 x about 813, so x is 0 and y about 73.4.
TEST_F(ReaderTest, NarrowLoaderUsesThe680Frame) {
    engine::Node* n =
        LumoReaderManager::getNodeFromStudio680_1024(file_, ALIGNTYPE::Centre, SCALETYPE::Small);
    ASSERT_NE(n, nullptr);
    const float s = 540.0f / 680;  // x ratio 0.794 < y ratio 0.9375
    EXPECT_FLOAT_EQ(n->getScale(), s);
    EXPECT_NEAR(n->getPositionX(), (540 - s * 680) / 2, 1e-3);
    EXPECT_NEAR(n->getPositionY(), (960 - s * 1024) / 2, 1e-3);
}

TEST_F(ReaderTest, MissingLayoutGivesNoNodeAndNamesTheFile) {
    testing_support::ExpectAssetMisses misses;
    EXPECT_EQ(LumoReaderManager::getNodeFromStudio("nothing_here.csb", 2, 2), nullptr);
    EXPECT_EQ(LumoReaderManager::getActionNodeFromStudio("nothing_here.csb", ALIGNTYPE::Centre,
                                                         SCALETYPE::Big, true),
              nullptr);
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.back().find("nothing_here.csb"), std::string::npos);
    EXPECT_TRUE(misses.saw("nothing_here.csb"));
}

TEST_F(ReaderTest, FindNodeFollowsPathsAndNamesWhatIsMissing) {
    engine::Node* root = LumoReaderManager::getNodeFromStudio(file_, 2, 2);
    ASSERT_NE(root, nullptr);
    engine::Node* nested = LumoReaderManager::findNode(root, "panel/close", file_);
    ASSERT_NE(nested, nullptr);
    // The two nodes called close differ in position, so (5, 5) proves the nested one was returned
    // and (1, 1) below the direct child.
    EXPECT_EQ(nested->getPosition(), engine::Vec2(5, 5));
    // A bare name: the first in draw order, direct children before deeper ones.
    engine::Node* direct = LumoReaderManager::findNode(root, "close", file_);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->getPosition(), engine::Vec2(1, 1));
    // Cleared so that the count of one below covers just the failed path lookup.
    errors_.clear();
    testing_support::ExpectAssetMisses misses;
    EXPECT_EQ(LumoReaderManager::findNode(root, "panel/start", file_), nullptr);
    EXPECT_TRUE(misses.saw(file_, "panel/start"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("panel.csb"), std::string::npos);
    EXPECT_NE(errors_[0].find("panel/start"), std::string::npos);
    // A null root is answered with null, so the result of a failed load can be passed straight on.
    EXPECT_EQ(LumoReaderManager::findNode(nullptr, "x", "f.csb"), nullptr);
}

TEST_F(ReaderTest, TimelineNodePlayedOnceRemovesItselfAndALoopStays) {
    engine::Node* holder = engine::Node::create();
    scene()->addChild(holder);
    engine::Node* once =
        LumoReaderManager::getActionNodeFromStudio(file_, ALIGNTYPE::Centre, SCALETYPE::Big, false);
    engine::Node* loop =
        LumoReaderManager::getActionNodeFromStudio(file_, ALIGNTYPE::Centre, SCALETYPE::Big, true);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(loop, nullptr);
    holder->addChild(once);
    holder->addChild(loop);
    engine::Node* moving = LumoReaderManager::findNode(loop, "panel/close", file_);
    advance(0.25);  // 15 of 30 frames
    // Frames run at 60 per second, so x is 5 + 60 * 15 / 30 = 35. One frame moves the node 2
    // units, and the tolerance stays below that.
    EXPECT_NEAR(moving->getPositionX(), 35, 1.5);
    EXPECT_EQ(holder->getChildrenCount(), 2u);
    // 0.55 s in total passes the 0.5 s timeline, so the one-shot node has taken itself out of its
    // parent.
    advance(0.3);
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren()[0], loop);
    advance(2.0);
    EXPECT_EQ(holder->getChildrenCount(), 1u);

    engine::LayoutTimelineAction* action = LumoReaderManager::getActionFromStudio(file_, true);
    ASSERT_NE(action, nullptr);
}

TEST_F(ReaderTest, SkeletalAnimationsArePlacedByTheirCentre) {
    const std::string sk = "dragonbone/kaichang/kaichang.json";
    const std::string atlas = "dragonbone/kaichang/texture.json";
    struct Case {
        ALIGNTYPE align;
        engine::Vec2 at;
    };
    // Half the scaled height of 1024: 0.703125 * 512 = 360. Top therefore puts the centre at 960 -
    // 360 = 600 and Bottom at 360, with x in the middle of the window, 270. Right gets no
    // placement here and stays at the origin.
    const float half = 0.703125f * 512;
    for (const Case c :
         {Case{ALIGNTYPE::Centre, {270, 480}}, Case{ALIGNTYPE::Top, {270, 960 - half}},
          Case{ALIGNTYPE::Bottom, {270, half}}, Case{ALIGNTYPE::Right, {0, 0}}}) {
        DragonBonesView* v = LumoDragonBonesManager::getActionNodeFromDragonBones(
            sk, atlas, c.align, SCALETYPE::Small);
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(v->getScale(), 0.703125f);
        EXPECT_NEAR(v->getPositionX(), c.at.x, 1e-3);
        EXPECT_NEAR(v->getPositionY(), c.at.y, 1e-3);
        ASSERT_NE(v->getArmatureDisplay(), nullptr) << "the package holds " << sk;
        EXPECT_TRUE(v->getArmatureDisplay()->isPlaying());
    }
}

TEST_F(ReaderTest, UnreadableSkeletonLeavesAnEmptyViewStillPlaced) {
    testing_support::ExpectAssetMisses misses;
    // The view is made and placed even when the skeleton cannot be read, so callers must check
    // getArmatureDisplay() and not just the view. The values 2, 2 give the centre of the window
    // and the larger ratio.
    DragonBonesView* v = LumoDragonBonesManager::getActionNodeFromDragonBones(
        "dragonbone/none/none.json", "dragonbone/none/texture.json", 2, 2);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getChildrenCount(), 0u);
    EXPECT_EQ(v->getArmatureDisplay(), nullptr);
    EXPECT_FLOAT_EQ(v->getScale(), 0.9375f);
    EXPECT_EQ(v->getPosition(), engine::Vec2(270, 480));
    EXPECT_TRUE(misses.saw("dragonbone/none/none.json"));
}

}  // namespace
