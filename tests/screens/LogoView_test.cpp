/*
 * Checks the logo and loading pictures: their placing in a tall window, and the logo's timed
 * change to the home screen. The first test builds the views directly, while the second launches
 * the game and follows the screen manager and the main layer's children.
 */
#include "screens/LogoView.h"

#include <gtest/gtest.h>

#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/scene/Sprite.h"
#include "screens/LoadingView.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;
using testing_support::GameTest;

class FrontScreensTest : public GameTest {};

TEST_F(FrontScreensTest, LogoAndLoadingPicturesSitCentredAtTheBigScale) {
    // Set before the views are created. The centre is then (270, 480), and the scale is 960 / 1024
    // = 0.9375, from the height; the width would give a smaller one.
    director()->setFrameSize(engine::Size(540, 960));
    struct Case {
        LumoBaseView* view;
        const char* picture;
    };
    for (const Case c :
         {Case{LogoView::create(), "logo.png"}, Case{LoadingView::create(), "loading.png"}}) {
        ASSERT_NE(c.view, nullptr);
        ASSERT_EQ(c.view->getChildrenCount(), 1u);
        auto* s = dynamic_cast<engine::Sprite*>(c.view->getChildren()[0]);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTextureName(), c.picture);
        EXPECT_GT(s->getContentSize().width, 0) << c.picture << " is in the package";
        EXPECT_EQ(s->getPosition(), engine::Vec2(270, 480));
        EXPECT_FLOAT_EQ(s->getScale(), 0.9375f);
    }
}

TEST_F(FrontScreensTest, LogoAsksForTheHomeScreenAfterHalfASecond) {
    launch();
    ASSERT_NE(dynamic_cast<LogoView*>(LumoMainLayer::getInstance()->getUINode()), nullptr);
    // The request falls between 0.45 s and 0.55 s: screen 1 is the logo, 2 the home screen.
    advance(0.45);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 1);
    advance(0.1);
    EXPECT_EQ(LumoScreenManager::getInstance()->getCurrentScene(), 2);
    // Animated: the logo stays under the loading view for 0.3 s, then goes.
    EXPECT_NE(LumoMainLayer::getInstance()->getChildrenCount(), 0u);
    // 0.9 s in all, past the 0.3 s overlap that began at about 0.5 s.
    advance(0.35);
    EXPECT_EQ(LumoMainLayer::getInstance()->getChildrenCount(), 0u);
}

}  // namespace
