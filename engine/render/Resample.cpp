#include "engine/render/Resample.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace engine {

namespace {

constexpr int kWeightBits = 7;

// x * y / 255, rounded as pixman rounds.
inline uint32_t mul8(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Each channel of a premultiplied pixel times a.
inline uint32_t scale(uint32_t p, uint32_t a) {
    return (mul8(p >> 24, a) << 24) | (mul8((p >> 16) & 0xff, a) << 16) |
           (mul8((p >> 8) & 0xff, a) << 8) | mul8(p & 0xff, a);
}

inline uint32_t addSaturated(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c = ((a >> shift) & 0xff) + ((b >> shift) & 0xff);
        if (c > 0xff)
            c = 0xff;
        out |= c << shift;
    }
    return out;
}

// The four neighbours weighted by distx, disty (0 .. 127): two channels at a time in 64 bits.
inline uint32_t interpolate(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int distx,
                            int disty) {
    const uint64_t dx = static_cast<uint64_t>(distx) << (8 - kWeightBits);
    const uint64_t dy = static_cast<uint64_t>(disty) << (8 - kWeightBits);
    const uint64_t wBR = dx * dy, wTR = dx * (256 - dy), wBL = (256 - dx) * dy,
                   wTL = (256 - dx) * (256 - dy);
    // Alpha and blue.
    uint64_t f = (tl & 0xff0000ffull) * wTL + (tr & 0xff0000ffull) * wTR +
                 (bl & 0xff0000ffull) * wBL + (br & 0xff0000ffull) * wBR;
    uint64_t r = f & 0x0000ff0000ff0000ull;
    // Red and green.
    auto spread = [](uint64_t p) { return ((p << 16) & 0x000000ff00000000ull) | (p & 0xff00u); };
    f = spread(tl) * wTL + spread(tr) * wTR + spread(bl) * wBL + spread(br) * wBR;
    r |= ((f >> 16) & 0x000000ff00000000ull) | (f & 0xff000000ull);
    return static_cast<uint32_t>(r >> 16);
}

// x * a / 255 per 16-bit channel, rounded as pixman rounds.
inline __m128i mul16(__m128i x, __m128i a) {
    return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80)),
                           _mm_set1_epi16(0x101));
}

// Two pixels inside the picture, pA and pB their top-left neighbours, as eight 16-bit
// channels (A's four, then B's), times the opacity. The same weighted sums as interpolate(),
// vertically first: (top (128 - dy) + bottom dy) (128 - dx) + (...) dx is exact in 32 bits,
// and dropping its last 14 bits drops what the 64-bit sums drop in their last 16 bits of four
// times as much.
inline __m128i pixels2(const uint32_t* pA, const uint32_t* pB, int stride, int dxA, int dyA,
                       int dxB, int dyB, uint8_t opacity) {
    const __m128i zero = _mm_setzero_si128();
    auto load2 = [](const uint32_t* a, const uint32_t* b) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    };
    const __m128i top = load2(pA, pB), bottom = load2(pA + stride, pB + stride);
    auto one = [&zero](__m128i t, __m128i b, int dx, int dy) {
        const __m128i v =
            _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(128 - dy))),
                          _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(dy))));
        const __m128i lr = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
        const __m128i wx = _mm_set1_epi32(
            static_cast<int>((static_cast<uint32_t>(dx) << 16) | static_cast<uint32_t>(128 - dx)));
        return _mm_srli_epi32(_mm_madd_epi16(lr, wx), 14);
    };
    __m128i s = _mm_packs_epi32(
        one(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero), dxA, dyA),
        one(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero), dxB, dyB));
    if (opacity != 255)
        s = mul16(s, _mm_set1_epi16(opacity));
    return s;
}

// Combines two pixels (eight 16-bit channels) with the two at out.
inline void store2(pixman_op_t op, __m128i s, uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i s8 = _mm_packus_epi16(s, zero);
    auto* at = reinterpret_cast<__m128i*>(out);
    if (op == PIXMAN_OP_SRC) {
        _mm_storel_epi64(at, s8);
        return;
    }
    const __m128i d8 = _mm_loadl_epi64(at);
    if (op == PIXMAN_OP_ADD) {
        _mm_storel_epi64(at, _mm_adds_epu8(s8, d8));
        return;
    }
    // Over: s + d (255 - alpha of s) / 255; exact for an opaque or empty s as well.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i d =
        mul16(_mm_unpacklo_epi8(d8, zero), _mm_xor_si128(alpha, _mm_set1_epi16(0xff)));
    _mm_storel_epi64(at, _mm_adds_epu8(s8, _mm_packus_epi16(d, zero)));
}

inline uint32_t combine(pixman_op_t op, uint32_t s, uint32_t d) {
    if (op == PIXMAN_OP_ADD)
        return addSaturated(s, d);
    if (op == PIXMAN_OP_SRC)
        return s;
    const uint32_t a = s >> 24;
    if (a == 0xff)
        return s;
    if (s == 0)
        return d;
    return addSaturated(s, scale(d, 0xff - a));
}

}  // namespace

bool compositeBilinear(pixman_op_t op, const SourcePixels& src, const pixman_transform_t& inverse,
                       int srcX, int srcY, uint8_t opacity, uint32_t* dst, int dstStride, int dstX,
                       int dstY, int width, int height) {
    if (inverse.matrix[2][0] != 0 || inverse.matrix[2][1] != 0 ||
        inverse.matrix[2][2] != pixman_fixed_1)
        return false;
    const pixman_fixed_t ux = inverse.matrix[0][0], uy = inverse.matrix[1][0];
    const int w = src.width, h = src.height;
    auto at = [&src](int x, int y) { return src.bits[static_cast<ptrdiff_t>(y) * src.stride + x]; };
    // Outside the picture a pixel is transparent.
    auto edge = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0u : at(x, y); };
    for (int row = 0; row < height; ++row) {
        // The centre of the row's first pixel in source space.
        pixman_vector_t v;
        v.vector[0] = pixman_int_to_fixed(srcX) + pixman_fixed_1 / 2;
        v.vector[1] = pixman_int_to_fixed(srcY + row) + pixman_fixed_1 / 2;
        v.vector[2] = pixman_fixed_1;
        if (!pixman_transform_point_3d(&inverse, &v))
            return row > 0;
        pixman_fixed_t x = v.vector[0], y = v.vector[1];
        uint32_t* out = dst + static_cast<ptrdiff_t>(dstY + row) * dstStride + dstX;
        for (int i = 0; i < width;) {
            const pixman_fixed_t fx = x - pixman_fixed_1 / 2, fy = y - pixman_fixed_1 / 2;
            const int distx = (fx >> (16 - kWeightBits)) & ((1 << kWeightBits) - 1);
            const int disty = (fy >> (16 - kWeightBits)) & ((1 << kWeightBits) - 1);
            const int x1 = fx >> 16, y1 = fy >> 16;
            const bool inside = x1 >= 0 && y1 >= 0 && x1 + 1 < w && y1 + 1 < h;
            if (inside && i + 1 < width) {
                // Two pixels at a time while both sample inside the picture.
                const pixman_fixed_t fxB = fx + ux, fyB = fy + uy;
                const int xB = fxB >> 16, yB = fyB >> 16;
                if (xB >= 0 && yB >= 0 && xB + 1 < w && yB + 1 < h) {
                    const uint32_t* pA = src.bits + static_cast<ptrdiff_t>(y1) * src.stride + x1;
                    const uint32_t* pB = src.bits + static_cast<ptrdiff_t>(yB) * src.stride + xB;
                    // All eight neighbours clear (a picture's margin): over or add leaves
                    // the target as it is.
                    if (op != PIXMAN_OP_SRC &&
                        (pA[0] | pA[1] | pA[src.stride] | pA[src.stride + 1] | pB[0] | pB[1] |
                         pB[src.stride] | pB[src.stride + 1]) == 0) {
                        i += 2;
                        x += 2 * ux;
                        y += 2 * uy;
                        continue;
                    }
                    store2(op,
                           pixels2(pA, pB, src.stride, distx, disty,
                                   (fxB >> (16 - kWeightBits)) & ((1 << kWeightBits) - 1),
                                   (fyB >> (16 - kWeightBits)) & ((1 << kWeightBits) - 1), opacity),
                           out + i);
                    i += 2;
                    x += 2 * ux;
                    y += 2 * uy;
                    continue;
                }
            }
            uint32_t s;
            if (inside) {
                const uint32_t* p = src.bits + static_cast<ptrdiff_t>(y1) * src.stride + x1;
                s = interpolate(p[0], p[1], p[src.stride], p[src.stride + 1], distx, disty);
            } else if (x1 >= w || y1 >= h || x1 + 1 < 0 || y1 + 1 < 0) {
                s = 0;
            } else {
                s = interpolate(edge(x1, y1), edge(x1 + 1, y1), edge(x1, y1 + 1),
                                edge(x1 + 1, y1 + 1), distx, disty);
            }
            if (opacity != 255)
                s = scale(s, opacity);
            out[i] = combine(op, s, out[i]);
            ++i;
            x += ux;
            y += uy;
        }
    }
    return true;
}

}  // namespace engine

#else

namespace engine {

// Without SSE2 pixman draws these pictures itself.
bool compositeBilinear(pixman_op_t, const SourcePixels&, const pixman_transform_t&, int, int,
                       uint8_t, uint32_t*, int, int, int, int, int) {
    return false;
}

}  // namespace engine

#endif
