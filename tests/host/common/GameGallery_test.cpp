// Gallery pictures show what their names say: opened on the real game as the gallery opens
// them, after the same settling time.
#include "host/common/GameGallery.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/common/GameLink.h"
#include "host/common/NodeQuery.h"
#include "support/GameTest.h"

namespace lumo::host {
namespace {

class GameGalleryTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
        link_ = makeGameLink();
        ASSERT_TRUE(hasGame());
    }
    void TearDown() override {
        link_->hideGalleryItem();
        GameTest::TearDown();
    }
    // Opens the item and lets it settle as the gallery does.
    void show(const std::string& item) {
        ASSERT_TRUE(link_->showGalleryItem(item)) << item;
        advance(link_->gallerySettleSeconds(item));
    }
    // Shown nodes matching a script path ("[LogoView]", "[TrophyOpenView]/jiangbei").
    size_t shown(const char* path) {
        std::string error;
        const auto target = parseTarget(std::string("@") + path, error);
        EXPECT_TRUE(target) << error;
        size_t n = 0;
        for (engine::Node* node : findNodes(director()->getRunningScene(), target->path))
            n += isShown(node);
        return n;
    }

    std::unique_ptr<GameLink> link_;
};

TEST_F(GameGalleryTest, TheLogoPictureShowsTheLogo) {
    show("screen-01-logo");
    EXPECT_EQ(shown("[LogoView]"), 1u);
    EXPECT_EQ(shown("[LoadingView]"), 0u) << "the change to the home screen has not begun";
}

TEST_F(GameGalleryTest, TheTrophyPopUpShowsAWonTrophy) {
    show("view-TrophyOpenView");
    EXPECT_EQ(shown("[TrophyOpenView]"), 1u);
    EXPECT_EQ(shown("[TrophyOpenView]/*/jiangbei"), 1u) << "the trophy just won";
}

TEST_F(GameGalleryTest, EveryPictureIsNamedOnce) {
    std::vector<std::string> items = link_->galleryItems();
    std::sort(items.begin(), items.end());
    EXPECT_EQ(std::adjacent_find(items.begin(), items.end()), items.end());
    EXPECT_EQ(std::count(items.begin(), items.end(), "screen-01-logo"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), "view-TrophyOpenView"), 1);
}

}  // namespace
}  // namespace lumo::host
