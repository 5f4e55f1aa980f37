/*
 * Draws small scenes through the compositor and compares the resulting pixels with values worked
 * out by hand. Most tests add sprites, step the director once through frame() and read the last
 * frame, while two drive a Renderer directly on a texture. They cover placement, transforms,
 * blending, clipping, the cache of transformed pictures, and equal output for different thread
 * counts. Positions are in window coordinates with y up, whereas image rows run down, so checks
 * either go through at() or flip the row themselves.
 */
#include "engine/render/Compositor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TransformCache.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/TestTextures.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture;
using engine::Vec2;
using testing_support::makeTexture;
using testing_support::solidTexture;

// Width and height differ, so a mix-up of the two shows. The at() helper relies on kH and is wrong
// for a frame of another height.
constexpr int kW = 64, kH = 48;

// Distinct opaque colour per texel.
Color4B texel(int x, int y) {
    // Distinct only while the sums fit in a byte: x up to 4 (240) and y up to 3 (210). The 4 x 2
    // pictures used here reach texel(3, 1) = {190, 90, 7, 255}.
    return {static_cast<uint8_t>(40 + 50 * x), static_cast<uint8_t>(30 + 60 * y), 7, 255};
}

class CompositorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setFrameSize(engine::Size(kW, kH));
        compositor_ = engine::Compositor::install(1);
        // Opaque black, so uncovered pixels read {0, 0, 0, 255} and blended colours are simply
        // scaled down.
        compositor_->setClearColor({0, 0, 0, 255});
    }
    void TearDown() override {
        // The last frame is a Ref held by the compositor.
        director()->setPainter(nullptr);
        EngineTest::TearDown();
    }

    // Adds a sprite with its bottom-left corner at the window point.
    Sprite* addSprite(Texture* tex, float x, float y, engine::Node* parent = nullptr) {
        // The corner anchor is also the pivot, so a rotation or scale set later works around that
        // corner and not the centre. With a parent given, x and y are in the parent's space.
        Sprite* s = Sprite::createWithTexture(tex);
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(x, y);
        (parent ? parent : scene())->addChild(s);
        return s;
    }

    // Steps once and returns the new frame. The image belongs to the compositor, so bytes needed
    // after the next step have to be copied first. EXPECT is used because ASSERT cannot appear in
    // a function that returns a value.
    const Image& frame() {
        step();
        const Image* img = director()->getLastFrame();
        EXPECT_TRUE(img);
        return *img;
    }
    // Pixel at window coordinates (y up).
    static Color4B at(const Image& img, int x, int winY) { return img.getPixel(x, kH - 1 - winY); }

    engine::Compositor* compositor_ = nullptr;
};

// Compares channel by channel, so a failure shows which channel is off and by how much.
void expectNear(Color4B got, Color4B want, int tol, const char* what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
    EXPECT_NEAR(got.a, want.a, tol) << what;
}

TEST_F(CompositorTest, UntransformedSpriteIsCopiedExactlyWithWindowYUp) {
    // Four texels from x = 10 fill columns 10 to 13, which is why 9 and 14 are checked for
    // background below.
    addSprite(makeTexture(4, 2, texel), 10, 0);
    const Image& img = frame();
    ASSERT_EQ(img.getWidth(), kW);
    ASSERT_EQ(img.getHeight(), kH);
    // Window y = 0 is the bottom row of the frame; the texture's top row is above it.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(img.getPixel(10 + x, kH - 2), texel(x, 0));
        EXPECT_EQ(img.getPixel(10 + x, kH - 1), texel(x, 1));
    }
    EXPECT_EQ(img.getPixel(9, kH - 1), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(img.getPixel(14, kH - 1), (Color4B{0, 0, 0, 255}));
}

TEST_F(CompositorTest, FractionalPositionsRoundToWholePixelsWithoutResampling) {
    // 10.4 goes down to 10 and 19.6 up to 20, so the picture fills window rows 20 and 21, with its
    // top row at 21. Any resampling would mix neighbouring texels and break the exact comparison.
    addSprite(makeTexture(4, 2, texel), 10.4f, 19.6f);
    const Image& img = frame();
    EXPECT_EQ(at(img, 10, 21), texel(0, 0));
    EXPECT_EQ(at(img, 13, 20), texel(3, 1));
}

TEST_F(CompositorTest, ExactTransformsMapTexelsWhereExpected) {
    // 90 degrees clockwise, flips by negative scale and mirroring: every sample lands on a
    // texel centre, so the result is exact.
    struct Case {
        const char* name;
        std::function<void(Sprite*)> setup;
        int w, h;                                   // size on screen
        std::function<Color4B(int, int)> expected;  // (column, row from top) of the on-screen box
    } cases[] = {
        {"rotated 90", [](Sprite* s) { s->setRotation(90); }, 2, 4,
         // The texture's top row becomes the right column, its left column the top row.
         [](int c, int r) { return texel(r, 1 - c); }},
        {"flipped by scale x -1", [](Sprite* s) { s->setScaleX(-1); }, 4, 2,
         [](int c, int r) { return texel(3 - c, r); }},
        {"flipped by scale y -1", [](Sprite* s) { s->setScaleY(-1); }, 4, 2,
         [](int c, int r) { return texel(c, 1 - r); }},
        {"setFlippedX", [](Sprite* s) { s->setFlippedX(true); }, 4, 2,
         [](int c, int r) { return texel(3 - c, r); }},
        {"rotated 180", [](Sprite* s) { s->setRotation(180); }, 4, 2,
         [](int c, int r) { return texel(3 - c, 1 - r); }},
    };
    for (const auto& tc : cases) {
        // Each case starts from an empty scene, since a leftover sprite would show around or under
        // the next one.
        scene()->removeAllChildren();
        Sprite* s = Sprite::createWithTexture(makeTexture(4, 2, texel));
        s->setAnchorPoint(Vec2(0.5f, 0.5f));
        s->setPosition(20, 20);  // centre on a pixel corner
        tc.setup(s);
        scene()->addChild(s);
        const Image& img = frame();
        // The box is centred on window (20, 20). For the rotated 2 x 4 case, left = 20 - 1 = 19
        // and top = 48 - (20 + 2) = 26, counted from the top of the frame.
        const int left = 20 - tc.w / 2, top = kH - (20 + tc.h / 2);
        for (int r = 0; r < tc.h; ++r)
            for (int c = 0; c < tc.w; ++c)
                EXPECT_EQ(img.getPixel(left + c, top + r), tc.expected(c, r))
                    << tc.name << " " << c << "," << r;
        // One pixel beyond the box on either side is still background, so the picture is neither
        // too wide nor shifted.
        EXPECT_EQ(img.getPixel(left - 1, top), (Color4B{0, 0, 0, 255})) << tc.name;
        EXPECT_EQ(img.getPixel(left + tc.w, top + tc.h - 1), (Color4B{0, 0, 0, 255})) << tc.name;
    }
}

TEST_F(CompositorTest, ScaledSpriteCoversItsBoxWithFilteredEdges) {
    // Scaled from its corner, the 4 x 4 picture covers 8 up to 16 on both axes.
    addSprite(solidTexture(4, 4, {200, 100, 50, 255}), 8, 8)->setScale(2.0f);
    const Image& img = frame();
    // Inside: exactly the colour. Edge pixels are blended with the background by the
    // bilinear filter (that is the only place a tolerance is needed).
    for (int y = 9; y < 15; ++y)
        for (int x = 9; x < 15; ++x)
            EXPECT_EQ(at(img, x, y), (Color4B{200, 100, 50, 255}));
    // The centre of pixel 8 falls 0.25 texels into the picture, half-way between the edge and the
    // first texel's centre. The filter gives that texel a weight of about 0.75, so red comes out
    // near 150.
    const Color4B edge = at(img, 8, 12);
    EXPECT_GT(edge.r, 100);
    EXPECT_LT(edge.r, 200);
    EXPECT_EQ(at(img, 7, 12), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(img, 16, 12), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(img, 12, 16), (Color4B{0, 0, 0, 255}));
}

// Each expected value is the picture's colour times tint and opacity, over black. For the colour
// tint, 200 * 128 / 255 is about 100; with tint and opacity, 200 * 128 / 255 gives the same. Alpha
// stays 255 because the background is opaque.
TEST_F(CompositorTest, TintOpacityAndAdditiveBlend) {
    struct Case {
        const char* name;
        Color4B picture;
        std::function<void(Sprite*)> setup;
        Color4B expected;
        int tol;
    } cases[] = {
        {"grey tint",
         {255, 255, 255, 255},
         [](Sprite* s) { s->setColor(Color3B::gray()); },
         {166, 166, 166, 255},
         0},
        {"colour tint multiplies",
         {200, 100, 255, 255},
         [](Sprite* s) {
             s->setColor({128, 255, 0});
         },
         {100, 100, 0, 255},
         1},
        {"half opacity",
         {255, 0, 0, 255},
         [](Sprite* s) { s->setOpacity(128); },
         {128, 0, 0, 255},
         1},
        {"tint and opacity",
         {255, 255, 255, 255},
         [](Sprite* s) {
             s->setColor({0, 200, 0});
             s->setOpacity(128);
         },
         {0, 100, 0, 255},
         1},
        {"opacity 0 draws nothing",
         {255, 0, 0, 255},
         [](Sprite* s) { s->setOpacity(0); },
         {0, 0, 0, 255},
         0},
        {"half transparent picture", {0, 0, 255, 128}, [](Sprite*) {}, {0, 0, 128, 255}, 1},
    };
    for (const auto& tc : cases) {
        scene()->removeAllChildren();
        Sprite* s = addSprite(solidTexture(6, 6, tc.picture), 30, 30);
        tc.setup(s);
        // Upright, the 6 x 6 sprite covers 30 to 35, so this sample lies well inside it.
        expectNear(at(frame(), 32, 32), tc.expected, tc.tol, tc.name);
        // Also rotated, so the cached (transformed) path is checked too.
        s->setRotation(30);
        // Turned 30 degrees clockwise around (30, 30), this pixel maps back to about (1.8, 3.9) in
        // the 6 x 6 picture, far enough from the edges to miss the filtered border. The extra unit
        // of tolerance is for rounding.
        expectNear(at(frame(), 33, 32), tc.expected, tc.tol + 1, tc.name);
    }
    // Additive: red background plus a green additive sprite gives yellow; saturates.
    scene()->removeAllChildren();
    addSprite(solidTexture(6, 6, {200, 0, 0, 255}), 10, 10);
    addSprite(solidTexture(6, 6, {100, 100, 0, 255}), 10, 10)->setBlendAdditive(true);
    // Red is 200 + 100 = 300 and stops at 255; green is 0 + 100. A wrap-around would give red 44.
    EXPECT_EQ(at(frame(), 12, 12), (Color4B{255, 100, 0, 255}));
}

TEST_F(CompositorTest, AtlasRectanglesNeverShowTheirNeighbours) {
    // Left half red, right half green; a sprite of the green half, scaled and rotated, is
    // filtered against transparency at its edges, not against the red next to it.
    RefPtr<Texture> atlas = makeTexture(16, 8, [](int x, int) {
        return x < 8 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
    });
    Sprite* s = Sprite::createWithTexture(atlas.get(), engine::Rect(8, 0, 8, 8));
    EXPECT_EQ(s->getContentSize(), (engine::Size(8, 8)));
    s->setPosition(30, 24);
    s->setScale(2.5f);
    s->setRotation(20);
    scene()->addChild(s);
    for (int i = 0; i < 3; ++i) {  // direct, then made for the cache, then from it
        const Image& img = frame();
        int green = 0;
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) {
                // Nothing else in the scene has red, so the smallest amount of it means that the
                // filter read across the rectangle's border.
                EXPECT_EQ(img.getPixel(x, row).r, 0) << x << "," << row;
                green += img.getPixel(x, row).g == 255;
            }
        // At scale 2.5 the sprite covers about 20 x 20 = 400 pixels. Half of that leaves ample
        // room for softened edges, yet fails if the sprite is missing or mostly blended.
        EXPECT_GT(green, 200);
    }
}

TEST_F(CompositorTest, NestedTransformsAndCascadedOpacity) {
    auto* parent = engine::Node::create();
    parent->setPosition(20, 10);
    parent->setScale(2.0f);
    scene()->addChild(parent);
    addSprite(solidTexture(3, 3, {0, 255, 0, 255}), 1, 1, parent);  // at window (22, 12), 6 x 6
    const Image& img = frame();
    // The child spans x 22 to 27 and y 12 to 17. Both green samples sit one pixel inside it, clear
    // of the blended border.
    EXPECT_EQ(at(img, 23, 13), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(at(img, 26, 16), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(at(img, 20, 10), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(img, 29, 13), (Color4B{0, 0, 0, 255}));
    // The parent's opacity reaches the child only where the parent says so.
    parent->setOpacity(0);
    // Cascading is still off here, so even a parent opacity of 0 leaves the child fully opaque.
    EXPECT_EQ(at(frame(), 24, 14), (Color4B{0, 255, 0, 255}));
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    // With cascading on, the child's green becomes 255 * 128 / 255 = 128 over black.
    expectNear(at(frame(), 24, 14), {0, 128, 0, 255}, 1, "cascaded");
    // An invisible parent hides its subtree.
    parent->setVisible(false);
    EXPECT_EQ(at(frame(), 24, 14), (Color4B{0, 0, 0, 255}));
}

TEST_F(CompositorTest, PicturesAreClippedAtTheFrameEdges) {
    // Half outside on each side, rotated ones too, and one entirely outside.
    addSprite(solidTexture(10, 10, {255, 255, 255, 255}), -5, -5);
    // The pivot is the corner at (59, 43), so the turned square spreads to the right and is cut by
    // the frame's right edge.
    addSprite(solidTexture(10, 10, {255, 255, 255, 255}), kW - 5, kH - 5)->setRotation(45);
    // Ends at -500 + 30 = -470, so it never reaches the frame, even when scaled.
    addSprite(solidTexture(10, 10, {255, 255, 255, 255}), -500, 20)->setScale(3);
    const Image& img = frame();
    // The first sprite runs from -5 up to 5, so pixels 0 to 4 are lit and 5 is not.
    EXPECT_EQ(at(img, 0, 0), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(at(img, 4, 4), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(at(img, 5, 5), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(img, kW - 1, kH - 3), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(at(img, 0, 25), (Color4B{0, 0, 0, 255}));
}

TEST_F(CompositorTest, RendererClipLimitsDrawing) {
    RefPtr<Texture> tex = solidTexture(20, 20, {255, 255, 255, 255});
    RefPtr<Texture> target = Texture::create(kW, kH);
    {
        // Used without a transform cache. The inner scope ends the renderer before the target is
        // read back.
        engine::Renderer r(target->pixmanImage(), nullptr);
        r.pushClip(engine::Rect(5, 5, 4, 3));
        r.drawTexture(tex.get(), engine::AffineTransform::identity());
        // Popped before the flush, so the clip has to be kept with the recorded draw and not
        // looked up when it is carried out.
        r.popClip();
        r.flush();
    }
    RefPtr<Image> img = target->newImage();
    int count = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            count += img->getPixel(x, y).a != 0;
    // The 20 x 20 picture is cut to the clip's 4 x 3 = 12 pixels.
    EXPECT_EQ(count, 12);
    EXPECT_EQ(img->getPixel(5, kH - 6), (Color4B{255, 255, 255, 255}));
}

TEST_F(CompositorTest, MovingReusesTheTransformedPictureWithTheSameResult) {
    auto& cache = engine::TransformCache::shared();
    // The cache is shared by the whole process, so entries from earlier tests would spoil the
    // counts below.
    cache.clear();
    // Colour and alpha both vary across the picture, so a shift by a single pixel changes the
    // bytes.
    Sprite* s = addSprite(makeTexture(8, 8,
                                      [](int x, int y) {
                                          return Color4B{static_cast<uint8_t>(x * 30),
                                                         static_cast<uint8_t>(y * 30), 90,
                                                         static_cast<uint8_t>(255 - x * 20)};
                                      }),
                          10, 10);
    s->setRotation(33);
    s->setScale(1.7f);
    s->setOpacity(200);
    // First sighting: drawn straight from the texture. Second: made and kept. Third: from
    // the cache. All three give the same bytes.
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 3; ++i) {
        const Image& img = frame();
        // Copied because the next step draws a new frame.
        frames.emplace_back(img.getData(), img.getData() + img.getDataLen());
    }
    // Three frames of the same rotation, scale and opacity share a single entry.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(frames[1], frames[2]);
    // Taken after the entry exists, so any later rise comes from the move alone.
    const auto misses = cache.misses();
    s->setPosition(20, 15);
    const Image& moved = frame();
    EXPECT_EQ(cache.misses(), misses) << "a move must not rebuild the picture";
    // The same picture, 10 pixels right and 5 up.
    RefPtr<Image> first = Image::create();
    first->initWithRawData(frames[0].data(), kW, kH);
    // Up 5 in the window is 5 rows less in the image, hence y + 5 in the first frame. The loop
    // bounds keep x + 10 and y + 5 inside the 64 x 48 frame.
    for (int y = 0; y < kH - 5; ++y)
        for (int x = 0; x < kW - 10; ++x)
            ASSERT_EQ(moved.getPixel(x + 10, y), first->getPixel(x, y + 5)) << x << "," << y;
}

TEST_F(CompositorTest, PicturesThatChangeEveryFrameAreNotKept) {
    auto& cache = engine::TransformCache::shared();
    cache.clear();
    Sprite* s = addSprite(solidTexture(8, 8, {255, 0, 0, 255}), 20, 20);
    // Each angle is seen once, and a picture is kept only from its second sighting, so 30 frames
    // leave nothing behind. Otherwise an animated sprite would fill the cache with pictures that
    // are not used again.
    for (int i = 0; i < 30; ++i) {
        s->setRotation(static_cast<float>(i));
        step();
    }
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(CompositorTest, ReuploadedTextureIsShownAtOnce) {
    RefPtr<Image> canvas = Image::createWithRGBA(4, 4);
    for (int i = 0; i < 16; ++i)
        canvas->setPixel(i % 4, i / 4, {255, 0, 0, 255});
    RefPtr<Texture> tex = Texture::create(*canvas);
    Sprite* s = addSprite(tex.get(), 5, 5);
    s->setRotation(90);  // through the cache
    // Turned 90 degrees clockwise around (5, 5), the 4 x 4 picture covers x 5 to 8 and y 1 to 4,
    // so (6, 3) lies inside it.
    expectNear(at(frame(), 6, 3), {255, 0, 0, 255}, 0, "before");
    for (int i = 0; i < 16; ++i)
        canvas->setPixel(i % 4, i / 4, {0, 0, 255, 255});
    // The Texture object stays the same and only its pixels change; the sprite is not told, so the
    // drawing code has to notice the new content itself.
    tex->update(*canvas);
    expectNear(at(frame(), 6, 3), {0, 0, 255, 255}, 0, "after update");
    // A new texture given to the sprite, as the paint engine does.
    for (int i = 0; i < 16; ++i)
        canvas->setPixel(i % 4, i / 4, {0, 255, 0, 255});
    s->setTexture(Texture::create(*canvas));
    expectNear(at(frame(), 6, 3), {0, 255, 0, 255}, 0, "new texture");
}

TEST_F(CompositorTest, ThreadsGiveTheSameBytesAsOneThread) {
    // The height of 257 divides evenly by neither 2 nor 5, so the work cannot be split into equal
    // runs of rows.
    director()->setFrameSize(engine::Size(300, 257));
    // A fixed seed repeats the same random sequence on each run, so a failure can be reproduced.
    srand48(11);
    for (int i = 0; i < 60; ++i) {
        Sprite* s = Sprite::createWithTexture(makeTexture(24, 24, [i](int x, int y) {
            return Color4B{static_cast<uint8_t>(x * 10 + i), static_cast<uint8_t>(y * 10),
                           static_cast<uint8_t>(i * 4), static_cast<uint8_t>(120 + x * 5)};
        }));
        // The range from -10 to 309 by -10 to 269 puts some sprites across or beyond the frame's
        // edges. Many overlap and are translucent, so drawing them in another order would change
        // the bytes.
        s->setPosition(static_cast<float>(lrand48() % 320) - 10,
                       static_cast<float>(lrand48() % 280) - 10);
        s->setRotation(static_cast<float>(lrand48() % 90));
        s->setScale(0.5f + static_cast<float>(lrand48() % 100) / 50.0f);
        s->setOpacity(static_cast<uint8_t>(100 + lrand48() % 156));
        if (i % 5 == 0)
            s->setColor({200, 120, 255});
        if (i % 7 == 0)
            s->setBlendAdditive(true);
        scene()->addChild(s);
    }
    // The single-threaded frame also starts from an empty cache, like the threaded ones it is
    // compared with.
    engine::TransformCache::shared().clear();
    step();
    const Image* one = director()->getLastFrame();
    // This is the reference for all later frames, copied before another step can replace it.
    std::vector<uint8_t> single(one->getData(), one->getData() + one->getDataLen());
    for (int threads : {2, 5}) {
        compositor_->setThreadCount(threads);
        engine::TransformCache::shared().clear();  // the builds run threaded as well
        step();
        const Image* many = director()->getLastFrame();
        // Has to hold before the comparison, because std::equal reads as many bytes from the new
        // frame as the reference has.
        ASSERT_EQ(many->getDataLen(), single.size());
        EXPECT_TRUE(std::equal(single.begin(), single.end(), many->getData())) << threads;
        step();  // from the cache
        EXPECT_TRUE(
            std::equal(single.begin(), single.end(), director()->getLastFrame()->getData()));
    }
}

TEST_F(CompositorTest, TextureResizedBetweenDrawAndFlushIsSafe) {
    // Draws are recorded and carried out at flush: a picture replaced by a larger one in
    // between must still be read from live memory (the old pixels are kept until then).
    RefPtr<Texture> tex = solidTexture(8, 8, {255, 0, 0, 255});
    RefPtr<Texture> target = Texture::create(32, 32);
    // Declared before the renderer that points to it, so it is destroyed after it.
    engine::TransformCache cache;
    engine::Renderer r(target->pixmanImage(), &cache);
    const auto rotated = engine::AffineTransform::translation(10, 10) *
                         engine::AffineTransform::rotationClockwise(30);
    // Three kinds of draw are queued: a plain shift, a rotation marked transient, and a rotated
    // part of the texture. Each refers to the 8 x 8 pixels as they are now.
    r.drawTexture(tex.get(), engine::AffineTransform::translation(2, 2));
    r.drawTexture(tex.get(), rotated, 255, Color3B::white(), engine::BlendMode::Normal,
                  engine::DrawHint::Transient);
    r.drawTexture(tex.get(), engine::Rect(1, 1, 4, 4), rotated);
    RefPtr<Image> big = Image::createWithRGBA(64, 64);
    tex->update(*big);
    r.flush();
    RefPtr<Image> out = target->newImage();
    // Row 29 is window y 2, inside the first draw, which covers 2 to 9. Red shows that the flush
    // used the old pixels and not those of the larger picture.
    EXPECT_EQ(out->getPixel(3, 32 - 3), (Color4B{255, 0, 0, 255}));
}

TEST_F(CompositorTest, NoFrameBeforeTheFirstPaint) {
    // Replaces the compositor from SetUp with one that has not painted yet, so there is no frame
    // until the first step.
    auto* fresh = engine::Compositor::install(1);
    EXPECT_EQ(director()->getLastFrame(), nullptr);
    step();
    EXPECT_NE(fresh->lastFrame(), nullptr);
    EXPECT_EQ(director()->getLastFrame()->getWidth(), kW);
}

}  // namespace
