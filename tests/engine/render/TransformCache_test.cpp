#include "engine/render/TransformCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::TransformCache;

TransformCache::Key key(int n) {
    TransformCache::Key k;
    k.texture = 7;
    k.version = 1;
    k.rw = k.rh = 10;
    k.a = k.d = 0x10000 + n;  // a picture scaled a little differently for each n
    return k;
}

TransformCache::EntryPtr picture(size_t bytes) {
    auto e = std::make_shared<TransformCache::Entry>();
    e->bytes = bytes;
    return e;
}

// The compositor's way: a picture drawn straight the first time it misses, made and kept
// the second. True when it was made.
bool askFor(TransformCache& cache, int n) {
    if (cache.find(key(n)))
        return false;
    if (!cache.missedBefore(key(n)))
        return false;
    cache.insert(key(n), picture(100));
    return true;
}

// An animation's cycle of pictures larger than the budget: each is kept once, pushed out
// before it comes back, and then drawn straight instead of being made again every time.
TEST(TransformCacheTest, ACycleLargerThanTheBudgetIsNotKeptOverAndOver) {
    TransformCache cache(1000);  // room for ten pictures
    for (int round = 0; round < 4; ++round)
        for (int n = 0; n < 30; ++n)
            askFor(cache, n);
    int made = 0;
    for (int n = 0; n < 30; ++n)
        made += askFor(cache, n) ? 1 : 0;
    EXPECT_EQ(made, 0);
}

// A screen's pictures pushed out while another screen was shown are kept again when it
// comes back, because they were used.
TEST(TransformCacheTest, PicturesUsedBeforeTheyWentAreKeptAgain) {
    TransformCache cache(1000);
    for (int frame = 0; frame < 3; ++frame)
        for (int n = 0; n < 5; ++n)
            askFor(cache, n);
    ASSERT_TRUE(cache.find(key(0)));
    for (int frame = 0; frame < 3; ++frame)  // another screen fills the cache
        for (int n = 100; n < 110; ++n)
            askFor(cache, n);
    ASSERT_FALSE(cache.find(key(0)));
    for (int frame = 0; frame < 3; ++frame)
        for (int n = 0; n < 5; ++n)
            askFor(cache, n);
    EXPECT_TRUE(cache.find(key(0)));
    EXPECT_TRUE(cache.find(key(4)));
}

}  // namespace
