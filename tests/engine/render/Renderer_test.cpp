#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/render/ThreadPool.h"
#include "engine/render/TransformCache.h"
#include "support/EngineTest.h"

namespace {

using engine::AffineTransform;
using engine::BlendMode;
using engine::Color3B;
using engine::DrawHint;
using engine::RefPtr;
using engine::Renderer;
using engine::Texture;

constexpr int kW = 64, kH = 48;
constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kGrey{166, 166, 166};

uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A texture whose premultiplied a8r8g8b8 pixels come from a function of (column, row).
RefPtr<Texture> makeTexture(int w, int h, const std::function<uint32_t(int, int)>& fn) {
    RefPtr<Texture> tex = Texture::create(w, h);
    uint32_t* px = tex->data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] = fn(x, y);
    tex->markChanged();
    return tex;
}

// Premultiplied and partly transparent, distinct per texel.
uint32_t patterned(int x, int y) {
    const unsigned a = 255 - static_cast<unsigned>((x * 7 + y * 3) % 160);
    auto c = [a](unsigned v) { return v * a / 255; };
    return argb(a, c(40 + (x * 13) % 200), c(30 + (y * 17) % 220), c(200));
}

// One draw on a white target, then its bytes (premultiplied, as the target holds them).
struct Draw {
    const Texture* tex;
    AffineTransform toWindow;
    uint8_t opacity;
    Color3B tint;
    BlendMode blend;
};

std::vector<uint32_t> frameBytes(Texture* target) {
    const uint32_t* px = target->data();
    return {px, px + static_cast<size_t>(target->getPixelsWide()) * target->getPixelsHigh()};
}

std::vector<uint32_t> drawOnWhite(Texture* target, engine::TransformCache* cache,
                                  engine::ThreadPool* pool, const Draw& d, DrawHint hint) {
    Renderer r(target->pixmanImage(), cache, pool);
    r.clear({255, 255, 255, 255});
    r.drawTexture(d.tex, d.toWindow, d.opacity, d.tint, d.blend, hint);
    r.flush();
    return frameBytes(target);
}

class RendererTest : public testing_support::EngineTest {};

// A picture is drawn straight from its texture (transient draws, a first sighting, no
// cache) or through a transformed picture kept in the cache; both must give the same bytes,
// tinted or not. The tint scales the picture's colour, never how much of the background
// shows through it.
TEST_F(RendererTest, DirectAndCachedDrawingGiveTheSameBytesForTintedPictures) {
    RefPtr<Texture> pattern = makeTexture(12, 10, patterned);
    const auto at = [](float x, float y) { return AffineTransform::translation(x, y); };
    const Draw cases[] = {
        {pattern.get(), at(20, 15), 255, kRed, BlendMode::Normal},
        {pattern.get(), at(20, 15), 255, kGrey, BlendMode::Normal},
        {pattern.get(), at(30, 20) * AffineTransform::rotationClockwise(33), 255, kRed,
         BlendMode::Normal},
        {pattern.get(),
         at(25, 10) * AffineTransform::rotationClockwise(-20) *
             AffineTransform::scaling(1.7f, 1.3f),
         200,
         {128, 255, 40},
         BlendMode::Normal},
        {pattern.get(), at(40, 30) * AffineTransform::scaling(-1.5f, 2.0f), 128, kGrey,
         BlendMode::Normal},
        {pattern.get(),
         at(20, 20) * AffineTransform::rotationClockwise(45),
         180,
         {0, 200, 255},
         BlendMode::Additive},
        // Partly outside the target.
        {pattern.get(), at(-5, 40) * AffineTransform::rotationClockwise(10), 255, kGrey,
         BlendMode::Normal},
    };
    RefPtr<Texture> target = Texture::create(kW, kH);
    engine::ThreadPool pool(3);
    int index = 0;
    for (const Draw& d : cases) {
        SCOPED_TRACE(index++);
        engine::TransformCache cache;
        // First sighting: straight from the texture; then made and kept; then from the cache.
        const auto first = drawOnWhite(target.get(), &cache, nullptr, d, DrawHint::Cached);
        const auto made = drawOnWhite(target.get(), &cache, nullptr, d, DrawHint::Cached);
        const auto kept = drawOnWhite(target.get(), &cache, nullptr, d, DrawHint::Cached);
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_EQ(made, kept);
        EXPECT_EQ(first, made);
        EXPECT_EQ(drawOnWhite(target.get(), &cache, nullptr, d, DrawHint::Transient), made);
        EXPECT_EQ(drawOnWhite(target.get(), nullptr, nullptr, d, DrawHint::Cached), made);
        EXPECT_EQ(drawOnWhite(target.get(), nullptr, &pool, d, DrawHint::Transient), made);
    }

    // An opaque white picture tinted red over white is plain red: no white shows through.
    RefPtr<Texture> white = makeTexture(10, 10, [](int, int) { return argb(255, 255, 255, 255); });
    const Draw red{white.get(), at(20, 15) * AffineTransform::rotationClockwise(30), 255, kRed,
                   BlendMode::Normal};
    const auto px = drawOnWhite(target.get(), nullptr, nullptr, red, DrawHint::Transient);
    // The picture's centre lands near window (26.8, 16.8).
    for (int y = 16; y <= 18; ++y)
        for (int x = 26; x <= 28; ++x)
            EXPECT_EQ(px[static_cast<size_t>(kH - 1 - y) * kW + x], argb(255, 255, 0, 0))
                << x << "," << y;
}

// Pictures too large for the cache are always drawn directly; tinted, they must look as a
// pre-tinted picture does, with nothing of the background showing through opaque parts.
TEST_F(RendererTest, PicturesTooLargeForTheCacheAreTintedWithoutShowingTheBackground) {
    constexpr int kBig = 2100;  // 4.4 million pixels: over the cache's limit for one picture
    auto opaque = [](int x, int y) {
        return argb(255, 60 + (x * 7) % 190, 90 + (y * 11) % 160, (x + y) % 256);
    };
    RefPtr<Texture> big = makeTexture(kBig, kBig, opaque);
    auto mul255 = [](unsigned x, unsigned y) {
        const unsigned t = x * y + 128;
        return (t + (t >> 8)) >> 8;
    };
    RefPtr<Texture> pretinted = makeTexture(kBig, kBig, [&](int x, int y) {
        const uint32_t p = opaque(x, y);
        return argb(255, mul255((p >> 16) & 255, kGrey.r), mul255((p >> 8) & 255, kGrey.g),
                    mul255(p & 255, kGrey.b));
    });
    RefPtr<Texture> target = Texture::create(kW, kH);
    engine::TransformCache cache;
    engine::ThreadPool pool(3);
    // Placed so that only a corner region of the picture is on the target.
    const auto place = AffineTransform::translation(-1000, -1500);
    for (uint8_t opacity : {uint8_t(255), uint8_t(200)}) {
        SCOPED_TRACE(opacity);
        const auto want =
            drawOnWhite(target.get(), &cache, nullptr,
                        {pretinted.get(), place, opacity, Color3B::white(), BlendMode::Normal},
                        DrawHint::Cached);
        const Draw tinted{big.get(), place, opacity, kGrey, BlendMode::Normal};
        for (int i = 0; i < 2; ++i)  // seen again: still too large to keep
            EXPECT_EQ(drawOnWhite(target.get(), &cache, nullptr, tinted, DrawHint::Cached), want);
        EXPECT_EQ(drawOnWhite(target.get(), &cache, &pool, tinted, DrawHint::Cached), want);
        EXPECT_EQ(cache.size(), 0u);
    }

    // Rotated and scaled as well: inside a white picture tinted grey is exactly the tint.
    RefPtr<Texture> white =
        makeTexture(kBig, kBig, [](int, int) { return argb(255, 255, 255, 255); });
    const Draw grey{white.get(),
                    AffineTransform::translation(-800, -900) *
                        AffineTransform::rotationClockwise(30) *
                        AffineTransform::scaling(1.25f, 1.25f),
                    255, kGrey, BlendMode::Normal};
    for (int i = 0; i < 2; ++i) {
        const auto px = drawOnWhite(target.get(), &cache, nullptr, grey, DrawHint::Cached);
        for (uint32_t p : px)
            ASSERT_EQ(p, argb(255, 166, 166, 166));
    }
    EXPECT_EQ(cache.size(), 0u);

    // A clip limits the scratch picture to what is visible; the visible part is unchanged.
    const auto whole =
        drawOnWhite(target.get(), nullptr, nullptr,
                    {big.get(), place, 255, kGrey, BlendMode::Normal}, DrawHint::Transient);
    Renderer r(target->pixmanImage(), nullptr);
    r.clear({255, 255, 255, 255});
    r.pushClip(engine::Rect(10, 7, 30, 20));  // window space
    r.drawTexture(big.get(), place, 255, kGrey, BlendMode::Normal, DrawHint::Transient);
    r.popClip();
    r.flush();
    const auto clipped = frameBytes(target.get());
    for (int row = 0; row < kH; ++row)
        for (int x = 0; x < kW; ++x) {
            const int winY = kH - 1 - row;
            const bool inside = x >= 10 && x < 40 && winY >= 7 && winY < 27;
            const size_t i = static_cast<size_t>(row) * kW + x;
            ASSERT_EQ(clipped[i], inside ? whole[i] : argb(255, 255, 255, 255)) << x << "," << winY;
        }
}

}  // namespace

namespace {

// Draws the background, then the picture, three times with one cache (straight from the
// texture, made for the cache, from the cache); the bytes of each pass.
std::vector<std::vector<uint32_t>> threePasses(Texture* target, const Texture* background,
                                               const Texture* pic, const AffineTransform& w,
                                               uint8_t opacity, BlendMode blend) {
    engine::TransformCache cache;
    std::vector<std::vector<uint32_t>> passes;
    for (int pass = 0; pass < 3; ++pass) {
        Renderer r(target->pixmanImage(), &cache, nullptr);
        r.drawTexture(background, AffineTransform::identity());
        r.drawTexture(pic, w, opacity, Color3B::white(), blend);
        r.flush();
        passes.push_back(frameBytes(target));
    }
    return passes;
}

}  // namespace

// Pictures are drawn only where they are not clear (their clear margins cut off, before and
// after they are placed); drawn straight, made for the cache or taken from it, over a
// patterned background, they give the bytes of drawing the whole picture.
TEST_F(RendererTest, PicturesWithClearMarginsGivePlainPixmansBytes) {
    constexpr int kBigW = 160, kBigH = 120;
    // A picture in a clear frame of different widths on each side, with a clear hole.
    auto framed = [](int l, int t, int r, int b) {
        return [=](int x, int y) {
            const bool inside = x >= l && y >= t && x < 30 - r && y < 24 - b;
            const bool hole = x >= 12 && x < 15 && y >= 10 && y < 12;
            return inside && !hole ? patterned(x, y) : 0u;
        };
    };
    RefPtr<Texture> pictures[] = {makeTexture(30, 24, framed(7, 3, 1, 9)),
                                  makeTexture(30, 24, framed(0, 0, 0, 0)),
                                  makeTexture(30, 24, framed(14, 11, 15, 12)),  // one texel
                                  makeTexture(30, 24, [](int, int) { return 0u; })};
    RefPtr<Texture> background = makeTexture(
        kBigW, kBigH, [](int x, int y) { return argb(255, (x * 5) % 256, (y * 3) % 256, 90); });
    const auto at = [](float x, float y) { return AffineTransform::translation(x, y); };
    struct Placed {
        AffineTransform toWindow;
        uint8_t opacity;
        BlendMode blend;
    };
    const Placed placements[] = {
        {at(20, 15), 255, BlendMode::Normal},
        {at(33, 41), 140, BlendMode::Additive},
        {at(60, 30) * AffineTransform::scaling(2.3f, 1.6f), 255, BlendMode::Normal},
        {at(80, 40) * AffineTransform::scaling(-1.5f, 0.7f), 200, BlendMode::Normal},
        {at(70, 20) * AffineTransform::rotationClockwise(33), 255, BlendMode::Normal},
        {at(50, 60) * AffineTransform::rotationClockwise(-140) * AffineTransform::scaling(1.9f, 2.4f),
         255, BlendMode::Additive},
        {at(-9, 100) * AffineTransform::rotationClockwise(12), 180, BlendMode::Normal},
        {at(100, 50) * AffineTransform::scaling(0.4f, 0.45f), 255, BlendMode::Normal},
    };
    RefPtr<Texture> target = Texture::create(kBigW, kBigH);
    int index = 0;
    for (const RefPtr<Texture>& pic : pictures) {
        for (const Placed& pl : placements) {
            SCOPED_TRACE(index++);
            setenv("LUMO_DRAW_MARGINS", "1", 1);
            const auto whole = threePasses(target.get(), background.get(), pic.get(),
                                           pl.toWindow, pl.opacity, pl.blend);
            unsetenv("LUMO_DRAW_MARGINS");
            const auto trimmed = threePasses(target.get(), background.get(), pic.get(),
                                             pl.toWindow, pl.opacity, pl.blend);
            for (int pass = 0; pass < 3; ++pass) {
                const auto& got = trimmed[static_cast<size_t>(pass)];
                const auto& expected = whole[static_cast<size_t>(pass)];
                size_t first = 0;
                while (first < got.size() && got[first] == expected[first])
                    ++first;
                ASSERT_EQ(first, got.size())
                    << "pass " << pass << ": pixel (" << first % kBigW << ", " << first / kBigW
                    << ") is " << std::hex << got[first] << ", not " << expected[first];
            }
        }
    }
}
