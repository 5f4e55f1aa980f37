// Pictures a view needs: null and one report for a missing one, and the views that use them
// go on without it.

#include "app/RequiredAssets.h"

#include <gtest/gtest.h>

#include "app/LumoBaseView.h"
#include "app/LumoEffectLayer.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "screens/LoadingView.h"
#include "screens/LogoView.h"
#include "support/AssetMisses.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;

class RequiredAssetsTest : public testing_support::GameTest {};

TEST_F(RequiredAssetsTest, APackagedPictureIsASpriteAndAMissingOneIsNull) {
    engine::Sprite* logo = requireSprite("logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_GT(logo->getContentSize().width, 0);

    testing_support::ExpectAssetMisses misses;
    EXPECT_EQ(requireSprite("common/nothere.png"), nullptr);
    EXPECT_TRUE(misses.saw("common/nothere.png"));
}

// A package without its pictures: every view that needs one is built, empty, and reports
// what it missed, and nothing dereferences null.
TEST_F(RequiredAssetsTest, ViewsWithoutTheirPicturesAreBuiltEmpty) {
    engine::FileUtils::getInstance().reset();
    testing_support::ExpectAssetMisses misses;
    LogoView* logo = LogoView::create();
    LoadingView* loading = LoadingView::create();
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(logo->getChildrenCount(), 0u);
    EXPECT_EQ(loading->getChildrenCount(), 0u);
    scene()->addChild(logo);
    logo->addGrayLayer();
    EXPECT_EQ(logo->getChildrenCount(), 0u);
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    scene()->addChild(effects);
    effects->addClickHead(logo, HEADPOSITION::Centre);
    effects->addMoveHead(engine::Vec2(1, 1), engine::Vec2(50, 50));
    effects->addScreenStar();
    EXPECT_EQ(effects->getClickHand(), nullptr);
    EXPECT_EQ(effects->getMoveHand(), nullptr);
    EXPECT_EQ(effects->getChildrenCount(), 0u);
    EXPECT_TRUE(misses.saw("logo.png"));
    EXPECT_TRUE(misses.saw("loading.png"));
}

}  // namespace
