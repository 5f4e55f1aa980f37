/*
 * Checks the bilinear resampler byte for byte against pixman, which serves as the reference. A
 * random picture is drawn onto two copies of one random background with the same transform,
 * operator and opacity: by pixman in a single call, and by the resampler in adjoining pieces. The
 * two buffers must come out equal at each SIMD level that can be selected. A separate test checks
 * that a projective transform is refused and the target left untouched.
 */
#include "engine/render/Resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Random premultiplied pixels: opaque, transparent and in between, as pictures have them.
std::vector<uint32_t> randomPicture(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (uint32_t& p : px) {
        const long kind = lrand48() % 4;
        const uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : static_cast<uint32_t>(lrand48() % 256);
        // Each channel is picked from 0 to a inclusive, so no colour exceeds its alpha, as
        // premultiplied pixels require. With a at 0 the remainder is taken by 1, which gives 0 and
        // avoids a division by zero.
        auto c = [a] { return static_cast<uint32_t>(lrand48() % (a + 1)); };
        p = (a << 24) | (c() << 16) | (c() << 8) | c();
    }
    return px;
}

pixman_transform_t rotation(double degrees, double sx, double sy, double shift) {
    const double r = degrees * M_PI / 180;
    pixman_f_transform f;
    pixman_f_transform_init_identity(&f);
    f.m[0][0] = std::cos(r) / sx;
    f.m[0][1] = -std::sin(r) / sx;
    f.m[1][0] = std::sin(r) / sy;
    f.m[1][1] = std::cos(r) / sy;
    f.m[0][2] = shift;
    f.m[1][2] = -shift / 2;
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    return t;
}

struct Case {
    const char* what;
    double degrees, sx, sy;
    pixman_op_t op;
    uint8_t opacity;
};

// The resampler must give exactly pixman's bytes: inside the picture, across its edges
// (where the neighbours outside are transparent), over a clear margin, flipped, faded, added
// and copied, and for a part of the target drawn on its own; with SSE2 and with AVX2.
TEST(ResampleTest, GivesPixmansBytes) {
#if !defined(__SSE2__)
    GTEST_SKIP() << "pixman draws rotated pictures itself on this machine";
#endif
    const Case cases[] = {
        {"a slight sway", 0.3, 1, 1, PIXMAN_OP_OVER, 255},
        {"mirrored sway", -0.4, -1, 1, PIXMAN_OP_OVER, 255},
        {"quarter turn", 90, 1, 1, PIXMAN_OP_OVER, 255},
        {"turned and enlarged", 33, 1.7, 1.7, PIXMAN_OP_OVER, 200},
        {"turned and shrunk", -71, 0.45, 0.6, PIXMAN_OP_OVER, 255},
        {"faded", 12, 1, 1, PIXMAN_OP_OVER, 77},
        {"added", 20, 1.2, 0.9, PIXMAN_OP_ADD, 255},
        {"added and faded", -5, 1, 1, PIXMAN_OP_ADD, 130},
        {"copied", 45, 1, 1, PIXMAN_OP_SRC, 255},
    };
    constexpr int kSrcW = 37, kSrcH = 29, kDstW = 80, kDstH = 70;
    for (const engine::SimdLevel level : {engine::SimdLevel::Sse2, engine::SimdLevel::Avx2}) {
    if (engine::setResampleLevel(level) != level)
        continue;  // not on this processor
    // Seeding inside the level loop gives every level the same pictures and backgrounds.
    srand48(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (level == engine::SimdLevel::Avx2 ? ", AVX2" : ", SSE2"));
        // The three extra columns hold random pixels beyond the picture's width, so sampling them
        // as part of the picture would show up as a difference.
        std::vector<uint32_t> src = randomPicture(kSrcW + 3, kSrcH);  // a stride wider
        for (int y = 0; y < kSrcH; ++y)  // a clear margin on the left, as pictures have
            for (int x = 0; x < 11; ++x)
                src[static_cast<size_t>(y) * (kSrcW + 3) + x] = 0;
        const std::vector<uint32_t> under = randomPicture(kDstW, kDstH);
        const pixman_transform_t t = rotation(c.degrees, c.sx, c.sy, 3.25);
        // pixman's answer.
        std::vector<uint32_t> want = under;
        pixman_image_t* s =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kSrcW, kSrcH, src.data(), (kSrcW + 3) * 4);
        pixman_image_set_transform(s, &t);
        pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(s, PIXMAN_REPEAT_NONE);
        // Multiplying by 257 widens 8 bits to 16 exactly: 255 becomes 65535 and 77 becomes 19789.
        // At 255 no mask is used.
        const pixman_color_t m{0, 0, 0, static_cast<uint16_t>(c.opacity * 257)};
        pixman_image_t* mask = c.opacity == 255 ? nullptr : pixman_image_create_solid_fill(&m);
        pixman_image_t* d =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kDstW, kDstH, want.data(), kDstW * 4);
        pixman_image_composite32(c.op, s, mask, d, -20, -15, 0, 0, 4, 3, 70, 60);
        // The resampler's, in two parts as damage rectangles draw it.
        std::vector<uint32_t> got = under;
        const engine::SourcePixels pixels{src.data(), kSrcW, kSrcH, kSrcW + 3};
        // The upper 25 rows are drawn whole; the lower 35 are split at column 9 into pieces 61 and
        // 9 wide, which together cover pixman's 70 by 60 area once. Source and target offsets move
        // by the same amount, so each pixel samples the same point as in an undivided draw.
        ASSERT_TRUE(engine::compositeBilinear(c.op, pixels, t, -20, -15, c.opacity, got.data(),
                                              kDstW, 4, 3, 70, 25));
        ASSERT_TRUE(engine::compositeBilinear(c.op, pixels, t, -20 + 9, -15 + 25, c.opacity,
                                              got.data(), kDstW, 4 + 9, 3 + 25, 61, 35));
        ASSERT_TRUE(engine::compositeBilinear(c.op, pixels, t, -20, -15 + 25, c.opacity, got.data(),
                                              kDstW, 4, 3 + 25, 9, 35));
        int diffs = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            // The count rises for every mismatch, but only the first five are printed.
            if (got[i] != want[i] && diffs++ < 5)
                ADD_FAILURE() << "pixel " << i % kDstW << "," << i / kDstW << ": " << std::hex
                              << got[i] << " instead of " << want[i];
        }
        EXPECT_EQ(diffs, 0);
        pixman_image_unref(d);
        if (mask)
            pixman_image_unref(mask);
        pixman_image_unref(s);
    }
    }
    engine::setResampleLevel(engine::SimdLevel::Avx2);
}

TEST(ResampleTest, RefusesProjectiveTransforms) {
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    // The third row is no longer 0, 0, 1, so the divisor varies with x and the mapping stops being
    // affine.
    t.matrix[2][0] = 100;
    // Opaque white over a clear target: if anything were drawn before the refusal, dst would no
    // longer be 0.
    uint32_t src = 0xffffffffu, dst = 0;
    EXPECT_FALSE(engine::compositeBilinear(PIXMAN_OP_OVER, {&src, 1, 1, 1}, t, 0, 0, 255, &dst, 1,
                                           0, 0, 1, 1));
    EXPECT_EQ(dst, 0u);
}

}  // namespace
