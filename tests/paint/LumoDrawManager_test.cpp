/*
 * Tests the engine that paints a source picture into a canvas under a moving finger, and the pixel
 * loops beneath it. onAddDrawImage sets up a stroke, touches only queue shapes, and a tick applies
 * the queue to the canvas image and then refreshes its texture. After the end, a tick with nothing
 * queued releases the stroke. The tests therefore feed touches, tick, and compare the canvas with
 * a reference painter, a distance formula or worked values. The last part holds the batch loops
 * against the single-channel rules.
 */
#include "paint/LumoDrawManager.h"
#include "paint/RuleKernels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "support/GameTest.h"
#include "support/PaintReference.h"

namespace {

using namespace lumo;
using testing_support::GameTest;
using testing_support::PaintReference;

// Pictures written as PNG files into a folder of this process, a canvas sprite at the
// window origin (so world points are canvas pixels), and the engine torn down after.
class PaintTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The process id in the folder name keeps test processes that run side by side from
        // overwriting each other's pictures.
        dir_ = std::filesystem::temp_directory_path() /
               ("lumo-paint-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // Fetched after the base set-up, because the engine sits on the running scene and is
        // ticked from there.
        engine_ = LumoDrawManager::getInstance();
        ASSERT_NE(engine_, nullptr);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        GameTest::TearDown();
    }

    // An opaque picture file of one grey, or of random bytes (alpha too) when `random`.
    std::string picture(const std::string& name, int w, int h, uint8_t value, bool random = false) {
        // The width is widened before the multiplication, so the size is not computed in int.
        // Every fourth byte is alpha and is set to 255 unless the picture is random, in which case
        // the bytes follow the lrand48 seed.
        std::vector<uint8_t> px(size_t(w) * h * 4, value);
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = random ? uint8_t(lrand48() & 0xff) : i % 4 == 3 ? 255 : value;
        engine::Image* img = engine::Image::createWithRGBA(w, h, px.data());
        const std::string path = (dir_ / (name + ".png")).string();
        // A failed write is recorded but does not stop the helper, which still has a path to
        // return.
        EXPECT_TRUE(img->saveToFile(path));
        return path;
    }
    static std::vector<uint8_t> bytes(const engine::Image* img) {
        // The two pointers act as a range, so this is a copy. It keeps its values while the engine
        // goes on painting the image.
        return {img->getData(), img->getData() + img->getDataLen()};
    }
    engine::Sprite* canvasSprite(const std::string& file) {
        engine::Sprite* s = engine::Sprite::create(file);
        s->setAnchorPoint(engine::Vec2());
        s->setPosition(0, 0);
        scene()->addChild(s);
        return s;
    }
    // One paint tick (the engine ticks every 0.05 s: three steps).
    void tick() { step(3); }
    // Channel i of canvas pixel (x, y), y up.
    static int channel(const engine::Image* img, int x, int y, int i = 0) {
        // Rows are stored from the top, so y is turned round: in a picture 64 high, y = 10 is row
        // 53.
        return img->getData()[(size_t(img->getHeight() - 1 - y) * img->getWidth() + x) * 4 + i];
    }

    std::filesystem::path dir_;
    LumoDrawManager* engine_ = nullptr;
};

// The engine against the literal rules, byte for byte, on random strokes of every rule,
// radius and gap-filling setting, over and beyond the canvas edges; and the canvas texture
// holds exactly the canvas after every tick, whatever rows the uploads touched.
TEST_F(PaintTest, MatchesTheLiteralRulesByteForByte) {
    // Seeded again here, so the pictures and strokes do not depend on how many random numbers the
    // launch used up.
    srand48(14);
    // Odd sides leave leftover pixels at the end of a row for loops that handle several at a time.
    constexpr int kW = 97, kH = 83;
    const std::string canvasFile = picture("canvas", kW, kH, 0, true);
    const std::string sourceFile = picture("source", kW, kH, 0, true);
    engine::Sprite* sprite = canvasSprite(canvasFile);
    // This has to be the very image the engine paints into, as the later comparisons read it
    // through this pointer.
    engine::Image* canvas = engine_->getInitImageIcon(canvasFile);
    // Carries the canvas and the source from stroke to stroke. Its own rule and radius are not
    // used, because each stroke builds a reference with its own settings.
    PaintReference ref(kW, kH, bytes(canvas), {}, 0, 0, false);
    // The source is read back from its file, so the reference works on the same decoded bytes as
    // the engine.
    engine::Image* probe = engine::Image::createWithFile(sourceFile);
    ref.source = bytes(probe);

    int strokes = 0;
    for (int type = 0; type < 3; ++type) {
        for (int radius : {1, 2, 7, 25, 40, 50, 63}) {
            for (bool isAuto : {false, true}) {
                ++strokes;
                PaintReference stroke(kW, kH, ref.canvas, ref.source, type, radius, isAuto);
                engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE(type), radius,
                                        isAuto);
                // Points run from -80 to 179.9 across and from -80 to 159.9 up, well past the 97
                // by 83 canvas on all sides.
                const auto at = [] {
                    return engine::Vec2(float(lrand48() % 2600) / 10.f - 80.f,
                                        float(lrand48() % 2400) / 10.f - 80.f);
                };
                // Each point is drawn once and handed to both painters; calling at() separately
                // for each would give them different strokes.
                engine::Vec2 p = at();
                engine_->onDrawBegan(p);
                stroke.began(p);
                for (int t = 0; t < 4; ++t) {
                    // Zero moves is a wanted case: after the first tick it makes a tick with an
                    // empty queue in the middle of a stroke.
                    const int moves = int(lrand48() % 5);
                    for (int m = 0; m < moves; ++m) {
                        // Long jumps, short slides and sub-pixel nudges.
                        const long kind = lrand48() % 3;
                        // Slides go up to 30 pixels each way. Nudges shift x by at most 0.4 and
                        // leave y alone, which gives gap filling a flat line shorter than a pixel.
                        if (kind == 0)
                            p = at();
                        else if (kind == 1)
                            p += engine::Vec2(float(lrand48() % 61 - 30), float(lrand48() % 61 - 30));
                        else
                            p += engine::Vec2(float(lrand48() % 9 - 4) / 10.f, 0.f);
                        engine_->onDrawMoved(p);
                        stroke.moved(p);
                    }
                    tick();
                    stroke.tick();
                    // Compared after every tick and not only at the end, so a mismatch is reported
                    // at the tick where it first appears.
                    ASSERT_EQ(bytes(canvas), stroke.canvas)
                        << "rule " << type << " radius " << radius << " auto " << isAuto;
                    // There is no canvas texture until a shape has covered a pixel, so a stroke
                    // that has missed so far has nothing to compare.
                    if (engine::Texture* tex = engine_->getCanvasTexture(canvasFile)) {
                        std::vector<uint32_t> want(size_t(kW) * kH);
                        // The texture holds premultiplied colours, so the canvas is converted
                        // before the comparison. All 97 * 83 pixels are compared, which also
                        // catches a changed row that was not uploaded.
                        engine::premultiplyRGBA(canvas->getData(), want.data(), want.size());
                        ASSERT_EQ(0, std::memcmp(tex->data(), want.data(), want.size() * 4))
                            << "texture behind the canvas, rule " << type << " radius " << radius;
                    }
                }
                // The queue is already empty, so this one tick is the idle one that releases the
                // stroke before the next is set up.
                engine_->onDrawEnd();
                tick();
                // The next stroke starts from this result, so the strokes pile up on one canvas as
                // they do in the engine.
                ref.canvas = stroke.canvas;
            }
        }
    }
    // Three rules, seven radii and two gap settings give 42 strokes.
    EXPECT_EQ(strokes, 42);
    // Guards against a hollow pass, in which neither side painted anything and the comparisons
    // still held.
    EXPECT_NE(bytes(canvas), bytes(engine::Image::createWithFile(canvasFile)));
}

// A disc changes exactly the pixels whose squared distance from its centre is below the
// radius squared, also where it hangs over the canvas edges or lies beyond them.
TEST_F(PaintTest, DiscOfRadiusFiftyChangesExactlyThePixelsInsideIt) {
    // The fraction is cut towards zero and not rounded down, so -49.5 becomes -49 and not -50.
    struct Case {
        engine::Vec2 finger;
        int cx, cy;  // the centre: integer parts of the finger position
    } cases[] = {
        {{64.5f, 63.9f}, 64, 63}, {{0, 0}, 0, 0},         {{127.9f, 127.2f}, 127, 127},
        {{-30, 60}, -30, 60},     {{150, 10.5f}, 150, 10}, {{-49.5f, -49.5f}, -49, -49},
    };
    // White on black makes the copy rule visible in one channel: a pixel reads 255 if it was
    // painted and 0 if not.
    const std::string sourceFile = picture("full", 128, 128, 255);
    int n = 0;
    for (const Case& c : cases) {
        // Canvases are cached by file name, so every case needs its own name to start from black.
        const std::string canvasFile = picture("blank" + std::to_string(n++), 128, 128, 0);
        engine::Sprite* sprite = canvasSprite(canvasFile);
        engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Copy, 50, false);
        engine_->onDrawBegan(c.finger);
        tick();
        const engine::Image* canvas = engine_->getInitImage();
        int inside = 0;
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                const int d2 = (x - c.cx) * (x - c.cx) + (y - c.cy) * (y - c.cy);
                // The limit is strict: a pixel 30 across and 40 up from the centre has 900 + 1600
                // = 2500 and stays black.
                ASSERT_EQ(channel(canvas, x, y), d2 < 2500 ? 255 : 0)
                    << "disc at " << c.cx << "," << c.cy << ", pixel " << x << "," << y;
                inside += d2 < 2500;
            }
        }
        // The sprite shows the painted canvas; a disc that missed it uploads nothing.
        EXPECT_EQ(sprite->getTexture() == engine_->getCanvasTexture(canvasFile), inside > 0);
        engine_->onDrawEnd();
        tick();
        tick();
    }
}

TEST_F(PaintTest, ClearRuleMovesFortyPercentPerPass) {
    const std::string canvasFile = picture("grey", 16, 16, 200);
    const std::string sourceFile = picture("black", 16, 16, 0);
    engine::Sprite* sprite = canvasSprite(canvasFile);
    engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Clear, 4, false);
    engine_->onDrawBegan(engine::Vec2(8, 8));
    tick();
    // Each pass goes 40 percent of the way to the source: 200 - 0.4 * 200 = 120, and the next one
    // gives 120 - 0.4 * 120 = 72.
    EXPECT_EQ(channel(engine_->getInitImage(), 8, 8), 120);
    // A move to the same point still queues a disc, and that is what makes the second pass.
    engine_->onDrawMoved(engine::Vec2(8, 8));
    tick();
    EXPECT_EQ(channel(engine_->getInitImage(), 8, 8), 72);
    // Seven pixels away in both directions gives 98, far above the radius squared of 16, so this
    // corner keeps its grey.
    EXPECT_EQ(channel(engine_->getInitImage(), 15, 15), 200);
}

TEST_F(PaintTest, GapFillingJoinsDiscsOnlyWhenAuto) {
    const std::string canvasFile = picture("strip", 128, 32, 0);
    const std::string sourceFile = picture("ink", 128, 32, 255);
    for (bool isAuto : {false, true}) {
        // Both rounds share one canvas file, so the paint of the first must be wiped before the
        // second is judged.
        engine_->onClearDrawImage(canvasFile);
        engine::Sprite* sprite = canvasSprite(canvasFile);
        engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Clear, 8, isAuto);
        engine_->onDrawBegan(engine::Vec2(20, 16));
        engine_->onDrawMoved(engine::Vec2(100, 16));
        tick();
        engine_->onDrawEnd();
        tick();
        // Discs of radius 8 cover columns 13 to 27 and 93 to 107 on this row. Column 60 can be
        // painted only by the filling between them.
        EXPECT_EQ(channel(engine_->getInitImage(), 60, 16) != 0, isAuto) << "auto " << isAuto;
        EXPECT_NE(channel(engine_->getInitImage(), 20, 16), 0);
        EXPECT_NE(channel(engine_->getInitImage(), 100, 16), 0);
    }
}

TEST_F(PaintTest, FlatSubPixelMoveFillsOneBarAtTheLastPoint) {
    const std::string file = picture("small", 32, 32, 0);
    engine::Sprite* sprite = canvasSprite(file);
    // One file serves as both canvas and source, because only the queue is examined and no tick
    // ever applies it.
    engine_->onAddDrawImage(sprite, file, file, DRAWTYPE::Clear, 6, true);
    engine_->onDrawBegan(engine::Vec2(10.2f, 12.f));
    engine_->onDrawMoved(engine::Vec2(10.7f, 12.f));
    const auto& queue = engine_->getShapeQueue();
    ASSERT_EQ(queue.size(), 3u);  // two discs and one bar
    // The bar is queued after both discs. Its centre is the whole part of 10.7, and it reaches one
    // radius to each side: 10 - 6 = 4 and 10 + 6 = 16.
    const DrawRect& bar = queue[2];
    EXPECT_FALSE(bar.disc);
    EXPECT_EQ(bar.centreX, 10);
    EXPECT_EQ(bar.centreY, 12);
    EXPECT_EQ(bar.left, 4);
    EXPECT_EQ(bar.right, 16);
}

TEST_F(PaintTest, ClearedCanvasComesBackAtTheNextTextureUpdate) {
    const std::string canvasFile = picture("face", 64, 64, 10);
    const std::string sourceFile = picture("paint", 64, 64, 250);
    engine::Sprite* sprite = canvasSprite(canvasFile);
    engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Copy, 5, false);
    engine_->onDrawBegan(engine::Vec2(10, 10));
    tick();
    engine_->onDrawEnd();
    tick();
    engine::Texture* tex = engine_->getCanvasTexture(canvasFile);
    ASSERT_NE(tex, nullptr);
    // Texture rows run from the top as well, hence 63 - y. One byte is enough because the pictures
    // are grey, and being opaque they keep their values when premultiplied.
    const auto texel = [&](int x, int y) { return tex->data()[size_t(63 - y) * 64 + x] & 0xff; };
    EXPECT_EQ(texel(10, 10), 250u);

    // A new stroke on the same file continues on the painted canvas.
    engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Copy, 5, false);
    // The file on disk still holds 10 here, so 250 shows that the cached canvas was used and the
    // file was not loaded again.
    EXPECT_EQ(channel(engine_->getInitImage(), 10, 10), 250);

    engine_->onClearDrawImage(canvasFile);
    EXPECT_EQ(channel(engine_->getInitImage(), 10, 10), 10);
    EXPECT_EQ(texel(10, 10), 250u) << "the texture is not refreshed by the clear itself";
    // This disc of radius 5 is nowhere near (10, 10), so that pixel can change in the texture only
    // if the update also carries the rows restored by the clear.
    engine_->onDrawBegan(engine::Vec2(50, 50));
    tick();
    EXPECT_EQ(texel(10, 10), 10u);
    EXPECT_EQ(texel(50, 50), 250u);
}

TEST_F(PaintTest, SmallerSourceIsNeverReadAndIsLoggedOnce) {
    const std::string canvasFile = picture("big", 64, 64, 7);
    const std::string sourceFile = picture("tiny", 8, 8, 99);
    int lines = 0;
    // The sink counts error lines with the paint tag and ignores the rest. It refers to a local
    // variable, so the old sink is put back before the test ends.
    engine::LogSink old = engine::setLogSink([&](engine::LogLevel level, std::string_view tag,
                                                 std::string_view) {
        lines += level == engine::LogLevel::Error && tag == "paint";
    });
    engine::Sprite* sprite = canvasSprite(canvasFile);
    // The source has 8 by 8 pixels and the canvas 64 by 64, so most of the disc would lie outside
    // the source.
    engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Copy, 30, true);
    engine_->onDrawBegan(engine::Vec2(32, 32));
    tick();
    engine_->onDrawMoved(engine::Vec2(40, 40));
    tick();
    engine::setLogSink(old);
    // The touches are dropped before they queue anything, so the canvas keeps its 7 and the
    // texture is not marked for an upload. Two touches were made, yet one line is logged.
    EXPECT_TRUE(engine_->getShapeQueue().empty());
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(channel(engine_->getInitImage(), 32, 32), 7);
    EXPECT_FALSE(engine_->getTextureDirty());
}

TEST_F(PaintTest, StrokeLifeCycle) {
    const std::string canvasFile = picture("c", 32, 32, 0);
    const std::string sourceFile = picture("s", 32, 32, 255);
    // Before a stroke is set up, touches do nothing.
    engine_->onDrawBegan(engine::Vec2(5, 5));
    EXPECT_TRUE(engine_->getShapeQueue().empty());

    engine::Sprite* sprite = canvasSprite(canvasFile);
    engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Copy, 3, false);
    engine_->onDrawBegan(engine::Vec2(5, 5));
    engine_->onDrawEnd();
    tick();  // the queued shape is still applied
    EXPECT_EQ(channel(engine_->getInitImage(), 5, 5), 255);
    // The sprite is still held after the tick that applied the last shape; the release waits for a
    // tick that finds the queue empty.
    EXPECT_EQ(engine_->getTargetSprite(), sprite);
    tick();  // the idle tick releases the stroke
    EXPECT_EQ(engine_->getTargetSprite(), nullptr);
    // The source picture goes with the stroke, but the canvas stays cached so that a later stroke
    // can continue on it.
    EXPECT_EQ(engine_->getSourceCacheSize(), 0u);
    EXPECT_EQ(engine_->getCanvasCacheSize(), 1u);
    engine_->onDrawMoved(engine::Vec2(20, 20));
    EXPECT_TRUE(engine_->getShapeQueue().empty());

    // A cancelled stroke drops its queue and its sprite at once.
    engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Copy, 3, false);
    engine_->onDrawBegan(engine::Vec2(25, 25));
    engine_->onDrawCancel();
    EXPECT_TRUE(engine_->getShapeQueue().empty());
    EXPECT_EQ(engine_->getTargetSprite(), nullptr);
    tick();
    // Even after a tick the pixel is black, so a cancelled shape never reaches the canvas, unlike
    // one queued before a normal end.
    EXPECT_EQ(channel(engine_->getInitImage(), 25, 25), 0);
}

TEST_F(PaintTest, NothingIsUploadedWhenNoPixelIsCovered) {
    const std::string canvasFile = picture("c", 32, 32, 0);
    const std::string sourceFile = picture("s", 32, 32, 255);
    engine::Sprite* sprite = canvasSprite(canvasFile);
    engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Copy, 3, false);
    // The first disc lands on the canvas, so there is a texture whose version can be watched.
    engine_->onDrawBegan(engine::Vec2(5, 5));
    tick();
    engine::Texture* tex = engine_->getCanvasTexture(canvasFile);
    ASSERT_NE(tex, nullptr);
    // The version tells uploads apart even when the pixels would come out the same, which a
    // comparison of contents could not do.
    const uint64_t version = tex->version();
    engine_->onDrawMoved(engine::Vec2(-50, 300));  // off the canvas
    tick();
    EXPECT_FALSE(engine_->getTextureDirty());
    EXPECT_EQ(tex->version(), version);
}

TEST_F(PaintTest, EngineStaysOnTheRunningSceneAndTicksThere) {
    EXPECT_EQ(engine_->getParent(), scene());
    const std::string canvasFile = picture("c", 16, 16, 0);
    const std::string sourceFile = picture("s", 16, 16, 255);
    engine::Sprite* sprite = canvasSprite(canvasFile);
    engine_->onAddDrawImage(sprite, canvasFile, sourceFile, DRAWTYPE::Copy, 2, false);
    engine_->onDrawBegan(engine::Vec2(3, 3));
    // Two steps of a sixtieth of a second make about 0.033 s, short of the tick interval; the
    // third reaches 0.05 s.
    step(2);
    EXPECT_EQ(channel(engine_->getInitImage(), 3, 3), 0) << "no tick before 0.05 s";
    step(1);
    EXPECT_EQ(channel(engine_->getInitImage(), 3, 3), 255);
}

}  // namespace

namespace {

// The many-channels-at-once loops give the per-pixel rules' bytes for every pair of
// channel values (the clear loop works in integers, the cover loops in float lanes).
TEST(PaintKernels, MatchTheRulesForEveryPairOfBytes) {
    // One slot for each of the 256 * 256 pairs. The index is canvas * 256 + source, so a failure
    // at 51300 means canvas 200 and source 100.
    std::vector<uint8_t> canvas(65536), source(65536);
    for (int c = 0; c < 256; ++c)
        for (int s = 0; s < 256; ++s) {
            canvas[size_t(c) * 256 + size_t(s)] = uint8_t(c);
            source[size_t(c) * 256 + size_t(s)] = uint8_t(s);
        }
    // The loop writes over its first argument, so it gets a copy and the untouched canvas still
    // feeds the single-channel rule.
    std::vector<uint8_t> cleared = canvas;
    lumo::clearSpan(cleared.data(), source.data(), cleared.size());
    for (size_t i = 0; i < cleared.size(); ++i)
        ASSERT_EQ(cleared[i], lumo::LumoDrawClearManager::clearChannel(canvas[i], source[i])) << i;

    // The pairs run from the centre of a disc, at distance 0, to its very rim, at 50 of 50, and
    // include odd radii.
    for (const auto& [radius, distance] : {std::pair{50, 0}, {50, 1}, {50, 17}, {50, 49}, {50, 50}, {25, 24},
                                          {40, 13}, {7, 3}, {63, 62}}) {
        // The strength depends on radius and distance alone, so one value holds for all the byte
        // pairs of a round.
        const float a = lumo::LumoDrawCoverManager::coverStrength(radius, distance);
        std::vector<uint8_t> uniform = canvas, spanned = canvas, uniformIn = canvas,
                             spannedIn = canvas;
        // The span versions take a strength and its complement for each byte. Filling both arrays
        // with one value makes their result directly comparable with the uniform versions.
        std::vector<float> as(canvas.size(), a), keeps(canvas.size(), 1.f - a);
        lumo::coverUniform(uniform.data(), source.data(), a, 1.f - a, uniform.size());
        lumo::coverSpan(spanned.data(), source.data(), as.data(), keeps.data(), spanned.size());
        lumo::coverUniformInRange(uniformIn.data(), source.data(), a, 1.f - a, uniformIn.size());
        lumo::coverSpanInRange(spannedIn.data(), source.data(), as.data(), keeps.data(),
                               spannedIn.size());
        for (size_t i = 0; i < canvas.size(); ++i) {
            // The expected byte comes from the original canvas, since the four copies have been
            // overwritten by now, and all four loops must match it exactly.
            const uint8_t want = lumo::LumoDrawCoverManager::coverChannel(canvas[i], source[i], a);
            ASSERT_EQ(uniform[i], want) << "radius " << radius << " d " << distance << " at " << i;
            ASSERT_EQ(spanned[i], want) << "radius " << radius << " d " << distance << " at " << i;
            ASSERT_EQ(uniformIn[i], want) << "radius " << radius << " d " << distance;
            ASSERT_EQ(spannedIn[i], want) << "radius " << radius << " d " << distance;
        }
    }
}

}  // namespace
