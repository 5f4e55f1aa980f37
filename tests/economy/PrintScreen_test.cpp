/*
 * Opens the print-screen panel through the button bar, presses its buttons and checks the picture
 * file, the requests sent to the host and the state of the layers around it. The host names the
 * file through getSDPictures, which each test answers with a path in its own temporary folder. A
 * press writes the picture if this opening has not written it yet, and sends its own request 0.3 s
 * later. Opening the panel again starts a new picture.
 */
#include "economy/PrintScreenView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameViews.h"
#include "app/LumoBgLayer.h"
#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoUiLayer.h"
#include "economy/LumoPrintScreenManager.h"
#include "bridge/LumoSDKManager.h"
#include "engine/bridge/HostBridge.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "state/LumoData.h"
#include "support/GameTest.h"
#include "support/Touches.h"

namespace {

namespace fs = std::filesystem;
using namespace lumo;
using testing_support::GameTest;
using testing_support::tap;

// One colour for each layer, far enough apart that near() cannot take one for another.
constexpr engine::Color4B kRed{220, 30, 30, 255};
constexpr engine::Color4B kGreen{30, 200, 60, 255};
constexpr engine::Color4B kBlue{40, 60, 230, 255};
constexpr engine::Color4B kYellow{250, 230, 20, 255};
constexpr engine::Color4B kMagenta{230, 20, 230, 255};

// A block of one colour, 100 x 100 window pixels, its centre at `at`.
engine::Sprite* block(engine::Color4B c, engine::Vec2 at) {
    engine::Image* img = engine::Image::createWithRGBA(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Four bytes a pixel, row by row: x = 2, y = 1 starts at byte (100 + 2) * 4 = 408.
            uint8_t* p = img->getData() + (y * 100 + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    engine::Texture* t = engine::Texture::create(*img);
    engine::Sprite* s = engine::Sprite::createWithTexture(t);
    s->setPosition(at);
    return s;
}

// Allows a difference of 8 in each channel, alpha included, for rounding in drawing and reading
// back. A red of 213 still matches 220, but 211 does not.
bool near(engine::Color4B a, engine::Color4B b) {
    auto d = [](int x, int y) { return std::abs(x - y) <= 8; };
    return d(a.r, b.r) && d(a.g, b.g) && d(a.b, b.b) && d(a.a, b.a);
}

class PrintScreenTest : public GameTest {
protected:
    void SetUp() override {
        // The base comes first because answerPath needs its bridge_.
        GameTest::SetUp();
        dir_ = fs::path(testing::TempDir()) /
               ("lumo-shot-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an earlier run left, so an old picture cannot make a test pass.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "shot.png").string();
        answerPath(path_);
    }
    void TearDown() override {
        GameTest::TearDown();
        std::error_code ec;
        // The error_code form does not throw on a file error, so clean-up cannot fail the test
        // that way.
        fs::remove_all(dir_, ec);
    }

    void answerPath(std::string p) {
        // The lambda holds its own copy of the path, since it is called long after this method
        // returns.
        bridge_->addString(kHostHelperClass, "getSDPictures", [p] { return p; });
    }

    // The game launched with the screen taken off its layers, so the test's blocks
    // are all that is drawn.
    void launchBare() {
        launch();
        LumoBgLayer::getInstance()->removeAllChildren();
        LumoMainLayer::getInstance()->removeAllChildren();
        LumoUiLayer::getInstance()->removeAllChildren();
    }

    // The panel as the button bar's save button opens it.
    PrintScreenView* openFromBar() {
        // onSave does not hand back the panel, so it is looked up by type among the UI layer's
        // children. Null means that none was opened.
        LumoButtonLayer::getInstance()->onSave(nullptr);
        for (engine::Node* n : LumoUiLayer::getInstance()->getChildren()) {
            if (auto* v = dynamic_cast<PrintScreenView*>(n))
                return v;
        }
        return nullptr;
    }

    size_t calls(const char* m) const { return bridge_->callCount(kHostHelperClass, m); }

    fs::path dir_;
    std::string path_;
};

TEST_F(PrintScreenTest, ThePictureHoldsTheBackgroundMainAndUiLayersAndNothingOfTheBarOrEffects) {
    launchBare();
    LumoBgLayer::getInstance()->addChild(block(kRed, {100, 600}));
    LumoMainLayer::getInstance()->addChild(block(kGreen, {300, 600}));
    LumoUiLayer::getInstance()->addChild(block(kBlue, {500, 600}));
    LumoButtonLayer::getInstance()->addChild(block(kYellow, {100, 100}));
    LumoEffectLayer::getInstance()->addChild(block(kMagenta, {300, 100}));
    // Made visible so that its absence from the picture is due to the capture and not to the bar
    // being hidden.
    LumoButtonLayer::getInstance()->setVisible(true);
    PrintScreenView* panel = openFromBar();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), LumoUiLayer::getInstance());
    tap(panel->getButton("photo"));
    advance(0.5);
    ASSERT_TRUE(fs::exists(path_));
    // No partial file may remain beside the finished picture.
    EXPECT_FALSE(fs::exists(path_ + ".part"));

    engine::Image* png = engine::Image::createWithFile(path_);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(png->getWidth(), 768);
    ASSERT_EQ(png->getHeight(), 1024);
    // Window point (x, y) is picture pixel (x, 1023 - y).
    auto at = [png](int x, int y) { return png->getPixel(x, 1023 - y); };
    // Each block is sampled at its centre; window height 600 is picture row 1023 - 600 = 423.
    EXPECT_TRUE(near(at(100, 600), kRed));
    EXPECT_TRUE(near(at(300, 600), kGreen));
    EXPECT_TRUE(near(at(500, 600), kBlue));
    // Where no captured layer draws, the picture stays fully transparent, so alpha 0 means that
    // nothing was drawn there.
    EXPECT_EQ(at(100, 100).a, 0) << "the button bar is not in the picture";
    EXPECT_EQ(at(300, 100).a, 0) << "the effect layer is not in the picture";
    // The bar's own buttons are not either: the save button's place is empty.
    engine::Node* save = LumoButtonLayer::getInstance()->getChildByName("mainbtn_panel");
    ASSERT_NE(save, nullptr);
    // The button's own origin turned into window coordinates, so the check follows the bar's
    // layout.
    const engine::Vec2 bar = save->convertToWorldSpace({0, 0});
    EXPECT_EQ(at(static_cast<int>(bar.x), static_cast<int>(bar.y)).a, 0);
    // The panel itself was not on the UI layer when the picture was taken.
    EXPECT_EQ(at(384, 512).a, 0);
    EXPECT_EQ(calls("savePrintScreen"), 1u);
}

TEST_F(PrintScreenTest, PhotoThenEmailWritesOnceAndSendsEachOfItsOwnRequestAfterItsPress) {
    launchBare();
    PrintScreenView* panel = openFromBar();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(LumoEffectLayer::getInstance()->isVisible());
    // With this press at 0 s and the email press at 0.1 s, the requests are due at 0.3 s and 0.4
    // s. The checks fall at 0.25 s (none sent), 0.35 s (photo only) and 0.55 s (both).
    tap(panel->getButton("photo"));
    advance(0.1);
    tap(panel->getButton("email"));
    advance(0.15);
    EXPECT_EQ(calls("savePrintScreen"), 0u) << "sent 0.3 s after the press, not at once";
    advance(0.1);
    EXPECT_EQ(calls("savePrintScreen"), 1u);
    EXPECT_EQ(calls("sendEmailPrintScreen"), 0u);
    advance(0.2);
    EXPECT_EQ(calls("savePrintScreen"), 1u);
    EXPECT_EQ(calls("sendEmailPrintScreen"), 1u);
    EXPECT_EQ(calls("getSDPictures"), 1u) << "the second press reuses the file";
    EXPECT_TRUE(LumoPrintScreenManager::getInstance()->getIsWritten());
    // The panel stays open after both.
    EXPECT_EQ(panel->getParent(), LumoUiLayer::getInstance());

    // A new opening is a new picture: written again.
    tap(panel->getButton("close"));
    EXPECT_TRUE(LumoEffectLayer::getInstance()->isVisible());
    panel = openFromBar();
    ASSERT_NE(panel, nullptr);
    // The written mark is reset on opening; if it were kept, the next press would send the old
    // picture.
    EXPECT_FALSE(LumoPrintScreenManager::getInstance()->getIsWritten());
    tap(panel->getButton("email"));
    advance(0.4);
    EXPECT_EQ(calls("getSDPictures"), 2u);
    EXPECT_EQ(calls("sendEmailPrintScreen"), 2u);
}

TEST_F(PrintScreenTest, APathThatIsNotAFullPathOrAFailedWriteSendsNothing) {
    launchBare();
    struct Case {
        const char* what;
        std::optional<std::string> path;  // nullopt: the host has no such method
    };
    const Case cases[] = {
        {"no method", std::nullopt},
        {"empty", std::string()},
        {"relative", std::string("shots/shot.png")},
        {"dot dot", (dir_ / ".." / "shot.png").string()},
        {"dot", (dir_ / "." / "shot.png").string()},
        {"a folder", dir_.string() + "/"},
        {"missing folder", (dir_ / "missing" / "shot.png").string()},
    };
    for (const Case& c : cases) {
        // The first case takes the host method away and the later ones register it again, so the
        // cases do not depend on their order.
        if (c.path)
            answerPath(*c.path);
        else
            bridge_->remove(kHostHelperClass, "getSDPictures", engine::kStringSignature);
        // Clears the calls of the case before, so the counts below belong to this path alone.
        bridge_->clearCalls();
        PrintScreenView* panel = openFromBar();
        ASSERT_NE(panel, nullptr) << c.what;
        tap(panel->getButton("photo"));
        // Both buttons are tried, because neither may send its request when there is no written
        // file.
        tap(panel->getButton("email"));
        advance(0.5);
        EXPECT_EQ(calls("savePrintScreen"), 0u) << c.what;
        EXPECT_EQ(calls("sendEmailPrintScreen"), 0u) << c.what;
        EXPECT_FALSE(LumoPrintScreenManager::getInstance()->getIsWritten()) << c.what;
        // Closed so that the next case opens a panel of its own.
        tap(panel->getButton("close"));
    }
    // Nothing was written anywhere near.
    EXPECT_TRUE(fs::is_empty(dir_));
    // This is where the "dot dot" path would have landed.
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "shot.png"));
}

TEST_F(PrintScreenTest, PathsTheHostMayGive) {
    // A usable path starts with a slash, has no "." or ".." part and ends in a file name. "/a/.."
    // starts well but fails on its last part.
    const std::pair<const char*, bool> cases[] = {
        {"/sdcard/Pictures/shot.png", true}, {"/shot.png", true},
        {"", false},  {"shot.png", false},  {"./shot.png", false},
        {"/a/../shot.png", false}, {"/a/./shot.png", false}, {"/a/b/", false},
        {"/a/..", false},
    };
    for (auto [path, ok] : cases)
        EXPECT_EQ(LumoPrintScreenManager::isUsablePicturePath(path), ok) << path;
}

TEST_F(PrintScreenTest, ThePanelTakesEveryTouchAndItsButtonsStayRoundAtBothShapes) {
    for (engine::Size size : {engine::Size(768, 1024), engine::Size(540, 960)}) {
        // Set before the launch so that the game is laid out for this size.
        director()->setFrameSize(size);
        launchBare();
        int below = 0;
        auto listener = engine::TouchListener::create();
        listener->setSwallowTouches(true);
        // Counts the touch and returns true, so a touch that got past the panel would show up in
        // below.
        listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
        testing_support::touches().addListenerWithFixedPriority(listener, -3);  // a dialog
        PrintScreenView* panel = openFromBar();
        ASSERT_NE(panel, nullptr);
        for (const char* name : {"close", "email", "photo"}) {
            engine::Node* b = panel->getButton(name);
            ASSERT_NE(b, nullptr) << name;
            // The box is in the parent's coordinates, so its corners go through the parent. Equal
            // width and height in the window prove the button round after all the scales above it.
            const engine::Rect box = b->getBoundingBox();
            const engine::Vec2 a = b->getParent()->convertToWorldSpace(box.origin);
            const engine::Vec2 z = b->getParent()->convertToWorldSpace(
                {box.origin.x + box.size.width, box.origin.y + box.size.height});
            EXPECT_NEAR(z.x - a.x, z.y - a.y, 1.0f) << name << " at " << size.width;
        }
        // The picture fills the frame's picture area, unstretched.
        engine::RenderTexture* shot = LumoPrintScreenManager::getInstance()->getTexture();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getPixelsWide(), static_cast<int>(size.width));
        // The texture node's origin is at the picture's centre, so the corners lie half a size
        // away on each side.
        const engine::Vec2 low = shot->convertToWorldSpace({-size.width / 2, -size.height / 2});
        const engine::Vec2 high = shot->convertToWorldSpace({size.width / 2, size.height / 2});
        // The shown picture must keep the window's shape, for example 540 / 960 = 0.5625.
        EXPECT_NEAR((high.x - low.x) / (high.y - low.y), size.width / size.height, 0.01f);
        // A touch near the window's corner must neither reach the listener below nor close the
        // panel.
        testing_support::tapAt({5, 5});
        EXPECT_EQ(below, 0);
        EXPECT_EQ(panel->getParent(), LumoUiLayer::getInstance());
        // Removed within the same pass, because its callback refers to the local variable below.
        testing_support::touches().removeListener(listener);
        // Ends this game so that the next size starts from a new launch.
        lumo::LumoMain::shutdown();
    }
}

// A button under the finger is squashed a little while it is held (keeping the shape the
// panel gave it) and is its own size again when the finger lifts.
TEST_F(PrintScreenTest, AButtonShowsAPressStateWhileHeld) {
    director()->setFrameSize({540, 960});  // a tall window: the buttons are squeezed
    launchBare();
    PrintScreenView* panel = openFromBar();
    ASSERT_NE(panel, nullptr);
    engine::Node* email = panel->getButton("email");
    // Read before the press. The two scales are kept apart because a squeezed button may have
    // different ones.
    const engine::Vec2 before(email->getScaleX(), email->getScaleY());
    testing_support::touches().touchBegan(testing_support::centreOf(email));
    // The press multiplies the scale the button already has, so its shape is kept.
    EXPECT_FLOAT_EQ(email->getScaleX(), before.x * PrintScreenView::kPressScale);
    EXPECT_FLOAT_EQ(email->getScaleY(), before.y * PrintScreenView::kPressScale);
    testing_support::touches().touchEnded(testing_support::centreOf(email));
    EXPECT_FLOAT_EQ(email->getScaleX(), before.x);
    EXPECT_FLOAT_EQ(email->getScaleY(), before.y);
    lumo::LumoMain::shutdown();
}

TEST_F(PrintScreenTest, CloseBringsBackTheBannerItHid) {
    launchBare();
    // The banner has to be showing first; otherwise its return after closing would prove nothing.
    LumoSDKManager::showBanner();
    PrintScreenView* panel = openFromBar();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(LumoData::getInstance()->getBannerVisible());
    tap(panel->getButton("close"));
    EXPECT_TRUE(LumoData::getInstance()->getBannerVisible());
    // Closing has to take the panel off the UI layer, not merely hide it.
    for (engine::Node* n : LumoUiLayer::getInstance()->getChildren())
        EXPECT_EQ(dynamic_cast<PrintScreenView*>(n), nullptr);
}

}  // namespace
