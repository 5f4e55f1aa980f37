// Frames drawn only where the scene changed must be the very bytes of frames drawn whole.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/TestTextures.h"

namespace {

using engine::Color4B;
using engine::Compositor;
using engine::Image;
using engine::PixelBox;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture;
using engine::Vec2;
using testing_support::makeTexture;

constexpr int kW = 96, kH = 80;

// Partly transparent, different at every pixel.
Color4B patterned(int x, int y) {
    // Alpha runs from 110 to 249, so no pixel is opaque or fully clear and whatever lies beneath
    // always shows through. Colours may wrap past 255 in larger pictures, which does no harm here.
    return {static_cast<uint8_t>(20 + x * 9), static_cast<uint8_t>(40 + y * 7), 160,
            static_cast<uint8_t>(110 + (x * 5 + y * 3) % 140)};
}

// An opaque panel with transparent rounded corners of radius r.
Texture* roundedPanel(int w, int h, int r, Color4B c) {
    return makeTexture(w, h, [=](int x, int y) {
        // dx and dy say how far the pixel reaches into a corner zone and are 0 between the zones.
        // With w = h = 70 and r = 9, pixel (0, 0) gives 81 + 81 > 81 and is transparent, while (0,
        // 9) gives 81 + 0 and stays opaque.
        const int dx = std::max({r - x, x - (w - 1 - r), 0});
        const int dy = std::max({r - y, y - (h - 1 - r), 0});
        return dx * dx + dy * dy > r * r ? Color4B{0, 0, 0, 0} : c;
    });
}

// Holds two compositors over one scene: compositor_ is installed for the director and redraws only
// changes, while whole_ is driven by hand and draws everything as the reference. Settings that
// affect the picture, such as the clear colour, must be the same on both or the comparison means
// nothing.
class IncrementalFrameTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setFrameSize(engine::Size(kW, kH));
        compositor_ = Compositor::install(1);
        compositor_->setIncremental(true);
        // The compositor's own comparison is off by default here, since frameIsWhole() does that
        // work; the test of the check turns it on itself.
        compositor_->setCheckFrames(false);
        whole_->setIncremental(false);
        // A background and a few pictures over it, as a screen has them.
        addSprite(makeTexture(kW, kH,
                              [](int x, int y) {
                                  return Color4B{static_cast<uint8_t>(x * 2), 90,
                                                 static_cast<uint8_t>(y * 3), 255};
                              }),
                  0, 0);
        // This sprite and the background are the two children the tests start from; the clean-up
        // between cases relies on that number.
        addSprite(makeTexture(20, 14, patterned), 50, 40);
    }
    void TearDown() override {
        // The painter is taken off the director before the base class tears the engine down.
        director()->setPainter(nullptr);
        whole_.reset();
        EngineTest::TearDown();
    }

public:
    // Public because the change functions reach it through an IncrementalFrameTest reference, and
    // a test body, being in a derived class, may not use protected members that way. Anchor (0, 0)
    // makes the position the picture's bottom left corner.
    Sprite* addSprite(Texture* tex, float x, float y, engine::Node* parent = nullptr) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(x, y);
        (parent ? parent : scene())->addChild(s);
        return s;
    }

    // One frame, and whether it is the bytes of the same scene drawn whole.
    ::testing::AssertionResult frameIsWhole() {
        // The director's frame comes first and the reference after it, so that both show the scene
        // as this step left it.
        step();
        const Image* got = director()->getLastFrame();
        whole_->paint(scene(), director()->getFrameSize());
        const Image* want = whole_->lastFrame();
        if (!got || !want || got->getDataLen() != want->getDataLen())
            return ::testing::AssertionFailure() << "no frame, or frames of different sizes";
        // Compares pixel by pixel instead of in one go, so that a failure can name the place where
        // the frames first part.
        for (size_t i = 0; i < got->getDataLen(); i += 4) {
            if (std::memcmp(got->getData() + i, want->getData() + i, 4) != 0) {
                const size_t px = i / 4;
                return ::testing::AssertionFailure()
                       << "differs first at " << px % got->getWidth() << "," << px / got->getWidth()
                       << " (rows from the top)";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Adds up the areas of the boxes, so pixels shared by overlapping boxes would count more than
    // once.
    int64_t damagedPixels() const {
        int64_t n = 0;
        for (const PixelBox& b : compositor_->lastDamage())
            n += b.area();
        return n;
    }

    Compositor* compositor_ = nullptr;
    std::unique_ptr<Compositor> whole_ = std::make_unique<Compositor>(1);
};

struct Change {
    const char* what;
    // Sets the scene up before the first frame; returns what to do between frames.
    std::function<std::function<void(int)>(IncrementalFrameTest&, engine::Node* scene)> setUp;
    bool small;  // only a small part of the frame changes each frame
};

// Each change on its own, on one thread and on several (the frame split into bands).
TEST_F(IncrementalFrameTest, ChangedPartsAreRedrawnAndNothingElse) {
    // Made once and shared by the cases. The functions run between frames hold their sprite
    // pointer by value, because the local variable in the set-up function is gone by then.
    Texture* ball = makeTexture(12, 12, patterned);
    const Change changes[] = {
        {"a moving picture leaves no trail",
         [&](IncrementalFrameTest& t, engine::Node*) {
             Sprite* s = t.addSprite(ball, 5, 5);
             // Steps of 3 and 1 are smaller than the 12 pixel picture, so its old and new places
             // overlap: (5, 5), then (8, 6), up to (23, 11).
             return std::function<void(int)>([s](int i) { s->setPosition(5.f + 3 * i, 5.f + i); });
         },
         true},
        {"a picture moving off the edge of the frame",
         [&](IncrementalFrameTest& t, engine::Node*) {
             Sprite* s = t.addSprite(ball, kW - 20, kH - 8);
             // The picture starts partly above the top edge and at i = 5 stands at (96, 82),
             // wholly outside the frame, so damage must be clipped and may end up empty.
             return std::function<void(int)>(
                 [s](int i) { s->setPosition(kW - 20.f + 4 * i, kH - 8.f + 2 * i); });
         },
         true},
        {"a picture removed, then another added",
         [&](IncrementalFrameTest& t, engine::Node* root) {
             Sprite* s = t.addSprite(ball, 30, 30);
             return std::function<void(int)>([s, root, &t, ball](int i) {
                 // The sprite is not touched again after its removal in frame 1, since the scene
                 // may have held the last reference. In frames 2, 4, 5 and 6 nothing changes.
                 if (i == 1)
                     s->removeFromParent();
                 if (i == 3)
                     t.addSprite(ball, 60, 10, root);
             });
         },
         true},
        {"opacity and colour changes",
         [&](IncrementalFrameTest& t, engine::Node*) {
             Sprite* s = t.addSprite(ball, 20, 50);
             return std::function<void(int)>([s](int i) {
                 // At i = 6 opacity is 15 and green is 70, so neither value wraps and the picture
                 // never quite disappears.
                 s->setOpacity(static_cast<uint8_t>(255 - 40 * i));
                 s->setColor({255, static_cast<uint8_t>(250 - 30 * i), 200});
             });
         },
         true},
        {"hidden, shown, and moved in the draw order",
         [&](IncrementalFrameTest& t, engine::Node*) {
             // Placed within the first picture, which spans (50, 40) to (70, 54), so a wrong draw
             // order would change pixels.
             Sprite* s = t.addSprite(ball, 52, 42);
             return std::function<void(int)>([s](int i) {
                 s->setVisible(i % 2 == 0);
                 // In frame 4 the picture is visible but sent behind the others; from frame 5 on
                 // it is in front again.
                 s->setLocalZOrder(i == 4 ? -1 : 1);
             });
         },
         true},
        {"turning and growing",
         [&](IncrementalFrameTest& t, engine::Node*) {
             Sprite* s = t.addSprite(ball, 40, 20);
             return std::function<void(int)>([s](int i) {
                 s->setRotation(7.f * i);
                 s->setScale(1.f + 0.1f * i);
             });
         },
         true},
        {"a panel with rounded corners moving over the others",
         [&](IncrementalFrameTest& t, engine::Node*) {
             // The panel has 70 * 60 = 4200 pixels, more than half of the frame's 7680, so this
             // case is not held to the limit for small changes.
             Sprite* s = t.addSprite(roundedPanel(70, 60, 9, {250, 240, 200, 255}), -30, 0);
             return std::function<void(int)>(
                 [s](int i) { s->setPosition(-30.f + 9 * i, 3.f * i); });
         },
         false},
        {"a render texture drawn again every frame",
         [&](IncrementalFrameTest&, engine::Node* root) {
             engine::RenderTexture* shown = engine::RenderTexture::create(24, 24);
             shown->setPosition(30, 30);
             root->addChild(shown);
             // Only the texture's pixels change while the node stays put, so the change has to be
             // noticed without any move or property of the node.
             return std::function<void(int)>([shown](int i) {
                 shown->clear({static_cast<uint8_t>(40 * i), 200, 90, 255});
             });
         },
         true},
        {"the clear colour changes",
         [&](IncrementalFrameTest& t, engine::Node* root) {
             // The opaque background would cover the clear colour completely.
             root->getChildren().front()->setVisible(false);  // the background
             return std::function<void(int)>([&t](int i) {
                 t.compositor_->setClearColor({static_cast<uint8_t>(30 * i), 20, 10, 255});
                 // The reference compositor keeps its own clear colour, so it is copied over
                 // before the frames are compared.
                 t.whole_->setClearColor(t.compositor_->getClearColor());
             });
         },
         false},
    };
    for (int threads : {1, 3}) {
        // Only the compositor under test changes its thread count. The reference stays on one, so
        // seams between bands would show as differences.
        compositor_->setThreadCount(threads);
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.what) + ", threads: " + std::to_string(threads));
            auto change = c.setUp(*this, scene());
            // Establishes a correct starting frame, on which the six incremental frames then
            // build.
            ASSERT_TRUE(frameIsWhole());
            for (int i = 1; i <= 6; ++i) {
                change(i);
                ASSERT_TRUE(frameIsWhole()) << "frame " << i;
                // For small changes equal bytes are not enough: a compositor that redrew
                // everything would pass too. The damage must also stay below 96 * 80 / 2 = 3840
                // pixels.
                if (c.small) {
                    EXPECT_FALSE(compositor_->lastPaintWasWhole()) << "frame " << i;
                    EXPECT_LT(damagedPixels(), kW * kH / 2) << "frame " << i;
                }
            }
            // The scene as it was for the next case: only the background and the first picture.
            while (scene()->getChildrenCount() > 2)
                scene()->getChildren().back()->removeFromParent();
            // Undoes the case that hid the background.
            for (engine::Node* n : scene()->getChildren())
                n->setVisible(true);
            compositor_->setClearColor({0, 0, 0, 255});
            whole_->setClearColor({0, 0, 0, 255});
        }
    }
}

TEST_F(IncrementalFrameTest, AFrameWithNothingChangedDrawsNothing) {
    ASSERT_TRUE(frameIsWhole());
    // Nothing is touched between the two frames, so the second must report no damage and still
    // hold the full picture.
    ASSERT_TRUE(frameIsWhole());
    EXPECT_TRUE(compositor_->lastDamage().empty());
    EXPECT_EQ(damagedPixels(), 0);
}

TEST_F(IncrementalFrameTest, ANewFrameSizeIsDrawnWhole) {
    ASSERT_TRUE(frameIsWhole());
    director()->setFrameSize(engine::Size(kW + 10, kH - 6));
    ASSERT_TRUE(frameIsWhole());
    EXPECT_TRUE(compositor_->lastPaintWasWhole());
    // Without a further change the frame after the resize has no damage, so the full redraw
    // happens once and not on each later frame.
    ASSERT_TRUE(frameIsWhole());
    EXPECT_TRUE(compositor_->lastDamage().empty());
    EXPECT_EQ(director()->getLastFrame()->getWidth(), kW + 10);
}

TEST_F(IncrementalFrameTest, TheCheckFindsAFrameBufferChangedBehindTheCompositorsBack) {
    compositor_->setCheckFrames(true);
    step();
    step();
    EXPECT_EQ(compositor_->checkFailures(), 0u);
    // Someone else writes into the frame: the next incremental frame keeps that pixel.
    pixman_image_get_data(compositor_->frameBuffer())[3] ^= 0x00ffffffu;
    // The sprite gives the next frame something to draw, far from the altered pixel in the top
    // row. That pixel is therefore kept, and the check must count one failure.
    Sprite* s = addSprite(makeTexture(4, 4, patterned), 60, 60);
    step();
    EXPECT_EQ(compositor_->checkFailures(), 1u);
    // Drawn whole again, all is well.
    compositor_->invalidate();
    // The count is a running total, so staying at 1 means that the full redraw replaced the bad
    // pixel.
    s->setPosition(61, 60);
    step();
    EXPECT_EQ(compositor_->checkFailures(), 1u);
}

// What an opaque picture covers is not drawn, and a panel's transparent corners still show
// what lies under them.
TEST_F(IncrementalFrameTest, OpaquePicturesHideOnlyWhatTheyCover) {
    // Whole frames are drawn here, so only the skipping of covered pictures is tested, not the
    // tracking of changes.
    compositor_->setIncremental(false);
    Sprite* under = addSprite(makeTexture(40, 40, patterned), 10, 10);
    // The panel's bottom left pixel is 8 away from the corner's centre both ways: 64 + 64 > 64, so
    // it is transparent. The frame pixel there is (5, 5), outside the picture that starts at (10,
    // 10).
    addSprite(roundedPanel(60, 50, 8, {250, 240, 200, 255}), 5, 5);
    step();
    // Takes window coordinates with y upwards, whereas image rows count from the top.
    auto at = [this](int x, int winY) {
        return director()->getLastFrame()->getPixel(x, kH - 1 - winY);
    };
    EXPECT_EQ(at(30, 30), (Color4B{250, 240, 200, 255}));
    // The corner at the panel's bottom left shows the background and the picture beneath.
    const Color4B corner = at(5, 5);
    EXPECT_NE(corner, (Color4B{250, 240, 200, 255}));
    under->setVisible(false);
    step();
    EXPECT_EQ(at(5, 5), corner) << "(5,5) lies outside the picture under the panel";
    under->setVisible(true);
    // Now the picture's own first pixel lies beneath the transparent corner, so skipping the
    // picture as covered would leave the old colour there.
    under->setPosition(5, 5);
    step();
    EXPECT_NE(at(5, 5), corner) << "now the picture shows through the corner";
}

}  // namespace
