#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/input/Listeners.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "support/EngineTest.h"

namespace {

using engine::Color4B;
using engine::Menu;
using engine::MenuItemImage;
using engine::Vec2;

class MenuTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("lumo_menu_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // Three different colours, so that a single pixel tells which picture is on show.
        picture("normal.png", {255, 0, 0, 255});
        picture("selected.png", {0, 0, 255, 255});
        picture("disabled.png", {90, 90, 90, 255});
        // One item of 20 x 20 centred at (100, 100), in a menu at the origin.
        item_ = MenuItemImage::create(path("normal.png"), path("selected.png"),
                                      path("disabled.png"), [this](engine::Ref* sender) {
                                          ++taps_;
                                          sender_ = sender;
                                      });
        item_->setPosition(100, 100);
        menu_ = Menu::create({item_});
        scene()->addChild(menu_);
        // Something under the menu that counts the touches reaching it.
        below_ = engine::TouchListener::create();
        // Returning true claims the touch, but the count goes up before that, so it records every
        // touch that the menu let through.
        below_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++belowTouches_;
            return true;
        };
        director()->getEventDispatcher().addListenerWithFixedPriority(below_, 1);
        step();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        // The pictures stay in the texture cache until nothing shows them.
        director()->reset();
        // The pool is drained before the cache is swept. Sprites still waiting in it would keep
        // their textures in use, and the pictures would stay cached for the next test.
        engine::AutoreleasePool::getInstance().drain();
        engine::TextureCache::getInstance().removeUnusedTextures();
        EngineTest::TearDown();
    }
    std::string path(const std::string& n) const { return (dir_ / n).string(); }
    void picture(const std::string& name, Color4B c) {
        engine::RefPtr<engine::Image> img = engine::Image::createWithRGBA(20, 20);
        // One counter walks all 400 pixels: i = 45 is column 5, row 2.
        for (int i = 0; i < 400; ++i)
            img->setPixel(i % 20, i / 20, c);
        img->saveToFile(path(name));
    }
    engine::EventDispatcher& input() { return director()->getEventDispatcher(); }
    void tap(Vec2 at) {
        input().touchBegan(at);
        step();
        input().touchEnded(at);
        step();
    }

    std::filesystem::path dir_;
    // Plain pointers that hold no reference: the scene keeps the menu and its item alive. Once a
    // test has removed the menu, it must not use them again.
    MenuItemImage* item_ = nullptr;
    Menu* menu_ = nullptr;
    std::shared_ptr<engine::TouchListener> below_;
    int taps_ = 0;
    int belowTouches_ = 0;
    engine::Ref* sender_ = nullptr;
};

TEST_F(MenuTest, TapCallsBackOnceWithTheItemAndSwallowsTheTouch) {
    // The item covers 90 to 110 both ways, so this point is inside. The later tap at x = 120 is 10
    // beyond its right edge.
    tap(Vec2(105, 95));
    EXPECT_EQ(taps_, 1);
    EXPECT_EQ(sender_, item_);
    EXPECT_EQ(belowTouches_, 0);
    tap(Vec2(91, 109));  // inside, near a corner
    EXPECT_EQ(taps_, 2);
    // Outside the item: not claimed, the touch goes on below.
    tap(Vec2(120, 100));
    EXPECT_EQ(taps_, 2);
    EXPECT_EQ(belowTouches_, 1);
}

TEST_F(MenuTest, PressedItemShowsItsSelectedPicture) {
    engine::Compositor::install(1);
    auto colourAt = [&](int x, int y) {
        step();
        const engine::Image* f = director()->getLastFrame();
        return f->getPixel(x, f->getHeight() - 1 - y);
    };
    EXPECT_EQ(colourAt(100, 100), (Color4B{255, 0, 0, 255}));
    input().touchBegan(Vec2(100, 100));
    EXPECT_TRUE(item_->isSelected());
    // The selected picture, darkened by the press tint.
    EXPECT_EQ(colourAt(100, 100), (Color4B{0, 0, MenuItemImage::kPressTint.b, 255}));
    input().touchMoved(Vec2(150, 100));  // off the item
    EXPECT_EQ(colourAt(100, 100), (Color4B{255, 0, 0, 255}));
    input().touchEnded(Vec2(150, 100));
    item_->setEnabled(false);
    EXPECT_EQ(colourAt(100, 100), (Color4B{90, 90, 90, 255}));
    director()->setPainter(nullptr);
}

// While the finger is on an item its picture is squashed about the item's centre and
// darkened; however the touch ends, the picture is as it was, and the item's own scale
// (which the game's actions animate) is never touched.
TEST_F(MenuTest, PressStateShowsWhileHeldAndGoesHoweverTheTouchEnds) {
    item_->setScale(1.5f);
    enum class End { Lift, SlideOff, Cancel };
    for (End end : {End::Lift, End::SlideOff, End::Cancel}) {
        SCOPED_TRACE(static_cast<int>(end));
        input().touchBegan(Vec2(100, 100));
        engine::Sprite* shown = item_->getSelectedImage();
        ASSERT_TRUE(shown->isVisible());
        EXPECT_FLOAT_EQ(shown->getScaleX(), MenuItemImage::kPressScale);
        EXPECT_EQ(shown->getColor(), MenuItemImage::kPressTint);
        // Squashed about the centre: the picture's middle stays at the item's middle.
        const engine::Rect box = shown->getBoundingBox();
        EXPECT_FLOAT_EQ(box.midX(), 10.f);
        EXPECT_FLOAT_EQ(box.midY(), 10.f);
        EXPECT_FLOAT_EQ(item_->getScaleX(), 1.5f);
        switch (end) {
            case End::Lift:
                input().touchEnded(Vec2(100, 100));
                break;
            case End::SlideOff:
                input().touchMoved(Vec2(160, 100));
                break;
            case End::Cancel:
                input().touchCancelled();
                break;
        }
        engine::Sprite* normal = item_->getNormalImage();
        EXPECT_TRUE(normal->isVisible());
        for (engine::Sprite* s : {normal, item_->getSelectedImage()}) {
            EXPECT_FLOAT_EQ(s->getScaleX(), 1.f);
            EXPECT_EQ(s->getPosition(), Vec2(0, 0));
            EXPECT_EQ(s->getColor(), engine::Color3B::white());
        }
        EXPECT_FLOAT_EQ(item_->getScaleX(), 1.5f);
        if (end == End::SlideOff)
            input().touchEnded(Vec2(160, 100));
        step();
    }
    EXPECT_EQ(taps_, 1);
}

TEST_F(MenuTest, SlidingOffTheItemCancelsTheTap) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 end;
        // The number of call-backs expected. Leaving the item does not lose the touch for good:
        // coming back from 130 to 101 and lifting there still counts as one tap.
        int taps;
    } cases[] = {
        {"slide off and lift outside", {{110, 100}, {130, 100}}, {130, 100}, 0},
        {"slide off and back", {{130, 100}, {101, 101}}, {101, 101}, 1},
        {"small wobble inside", {{102, 99}, {98, 103}}, {99, 100}, 1},
    };
    for (const auto& tc : cases) {
        taps_ = 0;
        input().touchBegan(Vec2(100, 100));
        for (Vec2 m : tc.moves) {
            input().touchMoved(m);
            step();
        }
        input().touchEnded(tc.end);
        step();
        EXPECT_EQ(taps_, tc.taps) << tc.name;
        EXPECT_FALSE(item_->isSelected()) << tc.name;
    }
    // A cancelled touch activates nothing.
    taps_ = 0;
    input().touchBegan(Vec2(100, 100));
    // Ends the touch without a release, so the item must drop its selected look without calling
    // back, although the finger was inside it.
    input().touchCancelled();
    EXPECT_EQ(taps_, 0);
    EXPECT_FALSE(item_->isSelected());
}

TEST_F(MenuTest, HiddenDisabledOrRemovedItemsTakeNoTouches) {
    item_->setEnabled(false);
    tap(Vec2(100, 100));
    EXPECT_EQ(taps_, 0);
    // belowTouches_ is never reset in this test, so it grows by one for each tap that the menu
    // leaves alone.
    EXPECT_EQ(belowTouches_, 1);
    item_->setEnabled(true);
    menu_->getParent()->setVisible(false);  // an invisible ancestor hides the menu
    tap(Vec2(100, 100));
    EXPECT_EQ(taps_, 0);
    EXPECT_EQ(belowTouches_, 2);
    menu_->getParent()->setVisible(true);
    // A call-back that removes the whole menu (a screen change) is safe.
    item_->setCallback([this](engine::Ref*) {
        ++taps_;
        menu_->removeFromParent();
    });
    tap(Vec2(100, 100));
    EXPECT_EQ(taps_, 1);
    tap(Vec2(100, 100));
    EXPECT_EQ(taps_, 1);
    // Three taps got through: with the item disabled, with the menu hidden and with the menu
    // removed. The tap that removed the menu was still claimed by it and adds nothing.
    EXPECT_EQ(belowTouches_, 3);
}

TEST_F(MenuTest, ItemsFollowTheMenuAndTheirScale) {
    // Hit tests use the item's box in the menu's space, after the menu's own placement.
    menu_->setPosition(50, 0);
    item_->setScale(2.0f);  // 40 x 40 around (150, 100) in the window
    // Inside only because of the scale: the doubled box covers x 130 to 170 and y 80 to 120, while
    // the plain one would end at x = 160.
    tap(Vec2(168, 118));
    EXPECT_EQ(taps_, 1);
    // The item's centre if the menu's offset were ignored. It now lies left of 130, so the tap
    // must miss.
    tap(Vec2(100, 100));
    EXPECT_EQ(taps_, 1);
}

}  // namespace
