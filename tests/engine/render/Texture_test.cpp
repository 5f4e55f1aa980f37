/*
 * Checks that updating part of a texture leaves the same pixels as a full upload would, inside the
 * clipped area only, and that the version rises when something changed and stays put when the
 * update is refused. Expected pixels come from separate textures created from the old and new
 * images. The later tests cover the transform cache: dropping one texture's entries keeps those of
 * others and the byte total correct, and a partial update triggers such a drop.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CaseNames.h"

#include <memory>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/TransformCache.h"
#include "support/EngineTest.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using engine::Texture;
using engine::TransformCache;
using testing_support::EngineTest;

// A picture whose every pixel differs, with soft alpha, so a wrongly placed row shows.
RefPtr<Image> pattern(int w, int h, uint8_t salt) {
    RefPtr<Image> img = Image::createWithRGBA(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y,
                          {static_cast<uint8_t>(x * 13 + salt), static_cast<uint8_t>(y * 7),
                           salt, static_cast<uint8_t>(40 + (x + y) % 200)});
    // Alpha runs from 40 to 239, so no pixel is fully clear or opaque. The salt enters red and
    // blue, which tells the old image from the new one.
    return img;
}

// The premultiplied word a full upload of `img` leaves at (x, row).
uint32_t uploaded(const Image& img, int x, int row) {
    RefPtr<Texture> t = Texture::create(img);
    return t->data()[row * img.getWidth() + x];
}

class TextureUpdates : public EngineTest {};

// Expected bounds are half-open: ex1 and ey1 lie just past the last changed pixel. Where nothing
// changes they are all 0, which contains no pixel, so the whole texture is compared with the old
// image.
struct PartialCase {
    const char* what;
    int x, y, w, h;          // the rectangle asked for
    int ex0, ey0, ex1, ey1;  // the part that must change, after clipping
    bool changes;
};

// googletest finds this by argument lookup, so it must stay in the namespace of PartialCase;
// otherwise failures print raw bytes.
void PrintTo(const PartialCase& c, std::ostream* os) {
    *os << c.what << ": " << c.w << " x " << c.h << " at " << c.x << "," << c.y;
}

// WithParamInterface adds only the parameter, since the engine fixture already supplies the test
// base class.
class TexturePartialUpdate : public EngineTest, public testing::WithParamInterface<PartialCase> {};

TEST_P(TexturePartialUpdate, ChangesExactlyTheClippedRectangle) {
    const PartialCase& c = GetParam();
    constexpr int kW = 20, kH = 16;
    RefPtr<Image> before = pattern(kW, kH, 1), after = pattern(kW, kH, 99);
    RefPtr<Texture> tex = Texture::create(*before);
    const auto version = tex->version();
    EXPECT_EQ(tex->updateRect(*after, c.x, c.y, c.w, c.h), c.changes) << c.what;
    // The version must rise exactly when the update reports a change.
    EXPECT_EQ(tex->version() > version, c.changes) << c.what;
    RefPtr<Texture> full = Texture::create(*after), old = Texture::create(*before);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= c.ex0 && x < c.ex1 && y >= c.ey0 && y < c.ey1;
            const uint32_t want = (inside ? full : old)->data()[y * kW + x];
            ASSERT_EQ(tex->data()[y * kW + x], want) << c.what << " at " << x << "," << y;
        }
}

// Clipping example: x -4 with width 6 covers -4 to 1, leaving columns 0 and 1, hence ex0 0 and ex1
// 2. In the huge case x + w is 1 + 2147483647, which does not fit in a 32-bit int, yet the result
// must still end at 20 and 16.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, TexturePartialUpdate,
    testing::Values(PartialCase{"inner rectangle", 3, 2, 5, 4, 3, 2, 8, 6, true},
                    PartialCase{"whole rows", 0, 5, 20, 3, 0, 5, 20, 8, true},
                    PartialCase{"clipped at the top left", -4, -3, 6, 5, 0, 0, 2, 2, true},
                    PartialCase{"clipped at the bottom right", 17, 14, 10, 10, 17, 14, 20, 16,
                                true},
                    PartialCase{"huge size does not overflow", 1, 1, 2147483647, 2147483647, 1,
                                1, 20, 16, true},
                    PartialCase{"outside", 25, 0, 4, 4, 0, 0, 0, 0, false},
                    PartialCase{"empty", 2, 2, 0, 3, 0, 0, 0, 0, false}),
    testing_support::NameByWhat());

TEST_F(TextureUpdates, RowsMatchAFullUploadOfThoseRows) {
    RefPtr<Image> before = pattern(9, 12, 3), after = pattern(9, 12, 200);
    RefPtr<Texture> tex = Texture::create(*before);
    ASSERT_TRUE(tex->updateRows(*after, 4, 64));  // clipped to rows 4..11
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(tex->data()[y * 9 + 5], uploaded(y >= 4 ? *after : *before, 5, y)) << y;
}

TEST_F(TextureUpdates, APictureOfAnotherSizeIsRefused) {
    RefPtr<Texture> tex = Texture::create(*pattern(8, 8, 1));
    const uint32_t first = tex->data()[0];
    const auto version = tex->version();
    // Each image is off in one dimension only, and the requested area would fit in both, so the
    // refusal has to come from comparing sizes rather than from clipping.
    EXPECT_FALSE(tex->updateRows(*pattern(8, 9, 50), 0, 8));
    EXPECT_FALSE(tex->updateRect(*pattern(7, 8, 50), 0, 0, 4, 4));
    EXPECT_EQ(tex->data()[0], first);
    EXPECT_EQ(tex->version(), version);
}

TEST(TransformCacheDrops, OnlyThePicturesOfTheChangedTexture) {
    TransformCache cache;
    auto entry = [] {
        auto e = std::make_shared<TransformCache::Entry>();
        e->bytes = 100;
        return e;
    };
    // Keys are built afresh for each call, so lookups must match by value; here they differ only
    // in texture and a.
    auto key = [](uint64_t texture, int32_t a) {
        TransformCache::Key k;
        k.texture = texture;
        k.version = 1;
        k.a = a;
        return k;
    };
    // Six entries of 100 bytes, interleaved between two textures; dropping texture 7 must leave
    // three entries and 300 bytes.
    for (int32_t a = 0; a < 3; ++a) {
        cache.insert(key(7, a), entry());
        cache.insert(key(8, a), entry());
    }
    cache.dropTexture(7);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.bytes(), 300u);
    EXPECT_EQ(cache.find(key(7, 0)), nullptr);
    EXPECT_NE(cache.find(key(8, 2)), nullptr);
    // Evicted and replaced pictures leave the texture's list as well: dropping afterwards
    // must not touch them twice.
    cache.insert(key(8, 2), entry());
    // Room for a single entry of 100 bytes, so the other two of texture 8 are evicted.
    cache.setBudget(100);
    EXPECT_EQ(cache.size(), 1u);
    cache.dropTexture(8);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    // Dropping a texture that has no entries left must change nothing.
    cache.dropTexture(8);
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureUpdates, PartialUpdateDropsItsOwnCachedPicturesOnly) {
    auto& cache = TransformCache::shared();
    // The shared cache outlives a single test, so it is emptied first to make the counts below
    // exact, and again at the end to leave nothing behind.
    cache.clear();
    RefPtr<Texture> a = Texture::create(*pattern(4, 4, 1)), b = Texture::create(*pattern(4, 4, 2));
    auto put = [&](Texture* t) {
        TransformCache::Key k;
        // The key carries the texture's current id and version, as they stand before the update.
        k.texture = t->id();
        k.version = t->version();
        auto e = std::make_shared<TransformCache::Entry>();
        e->bytes = 10;
        cache.insert(k, e);
    };
    put(a.get());
    put(b.get());
    // Changing a single row is enough to drop the entry of a; the 10 bytes that remain belong to
    // b.
    ASSERT_TRUE(a->updateRows(*pattern(4, 4, 9), 1, 1));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), 10u);
    cache.clear();
}

}  // namespace
