#pragma once
// Bilinear drawing of a rotated or skewed picture, for the compositor.
//
// pixman draws such pictures through its general path, pixel by pixel with its bounds
// checks; this does the same sums (16.16 source coordinates stepped per pixel from the
// centre of each target pixel, 7-bit filter weights, pixels outside the picture taken as
// transparent, OVER and ADD rounded as pixman rounds them) with the inside of the picture
// taken without checks, and gives the same bytes several times faster. Pictures that are
// only scaled keep pixman's own fast paths.

#include <pixman.h>

#include <cstdint>

namespace engine {

// Premultiplied a8r8g8b8 pixels; stride in pixels.
struct SourcePixels {
    const uint32_t* bits = nullptr;
    int width = 0, height = 0;
    int stride = 0;
};

// As pixman_image_composite32(op, src, solid mask of `opacity` (none at 255), dst, srcX,
// srcY, ..., dstX, dstY, width, height) with src sampled through `inverse` (target ->
// source, affine) with the bilinear filter and no repeat. op: OVER, ADD or SRC. False (and
// nothing drawn) for a transform that is not affine, and on machines without SSE2, where the
// caller leaves it to pixman.
// The widest instructions the resampler uses: AVX2 where the processor has them, else SSE2
// (None: pixman draws these pictures). Each gives the same bytes; tests compare them.
enum class SimdLevel { None, Sse2, Avx2 };
SimdLevel resampleLevel();
// Chooses a level, capped at what the processor has; returns the level in use.
SimdLevel setResampleLevel(SimdLevel level);

bool compositeBilinear(pixman_op_t op, const SourcePixels& src, const pixman_transform_t& inverse,
                       int srcX, int srcY, uint8_t opacity, uint32_t* dst, int dstStride, int dstX,
                       int dstY, int width, int height);

}  // namespace engine
