#include "engine/render/Resample.h"

#include <emmintrin.h>

#include <cstddef>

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

// The same weighted sum with SSE2, vertically first: (top (128 - dy) + bottom dy) (128 - dx)
// + (...) dx, all exact in 32 bits, then the last 14 bits dropped, as the 64-bit sums above
// drop their last 16 of four times as much.
inline __m128i interpolate2(const uint32_t* top, const uint32_t* bottom, int distx, int disty) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(128 - disty))),
                                    _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(disty))));
    const __m128i lr = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
    const __m128i wx = _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(distx) << 16) |
                                                       static_cast<uint32_t>(128 - distx)));
    const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(lr, wx), 14);
    return _mm_packs_epi32(sum, zero);  // the pixel as four 16-bit channels
}

// x * a / 255 per 16-bit channel, rounded as pixman rounds.
inline __m128i mul16(__m128i x, __m128i a) {
    return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80)),
                           _mm_set1_epi16(0x101));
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
                       int srcX, int srcY, uint8_t opacity, uint32_t* dst, int dstStride,
                       int dstX, int dstY, int width, int height) {
    if (inverse.matrix[2][0] != 0 || inverse.matrix[2][1] != 0 ||
        inverse.matrix[2][2] != pixman_fixed_1)
        return false;
    const pixman_fixed_t ux = inverse.matrix[0][0], uy = inverse.matrix[1][0];
    const int w = src.width, h = src.height;
    auto at = [&src](int x, int y) { return src.bits[static_cast<ptrdiff_t>(y) * src.stride + x]; };
    // Outside the picture a pixel is transparent.
    auto edge = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0u : at(x, y);
    };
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
        for (int i = 0; i < width; ++i, x += ux, y += uy) {
            const pixman_fixed_t fx = x - pixman_fixed_1 / 2, fy = y - pixman_fixed_1 / 2;
            const int distx = (fx >> (16 - kWeightBits)) & ((1 << kWeightBits) - 1);
            const int disty = (fy >> (16 - kWeightBits)) & ((1 << kWeightBits) - 1);
            const int x1 = fx >> 16, y1 = fy >> 16;
            if (x1 >= 0 && y1 >= 0 && x1 + 1 < w && y1 + 1 < h) {
                const uint32_t* p = src.bits + static_cast<ptrdiff_t>(y1) * src.stride + x1;
                __m128i s = interpolate2(p, p + src.stride, distx, disty);
                if (opacity != 255)
                    s = mul16(s, _mm_set1_epi16(opacity));
                const __m128i zero = _mm_setzero_si128();
                const __m128i s8 = _mm_packus_epi16(s, zero);
                if (op == PIXMAN_OP_SRC) {
                    out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(s8));
                    continue;
                }
                const __m128i d8 = _mm_cvtsi32_si128(static_cast<int>(out[i]));
                if (op == PIXMAN_OP_ADD) {
                    out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(s8, d8)));
                    continue;
                }
                const int a = _mm_extract_epi16(s, 3);
                if (a == 0xff) {
                    out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(s8));
                    continue;
                }
                const __m128i d = mul16(_mm_unpacklo_epi8(d8, zero),
                                        _mm_set1_epi16(static_cast<short>(0xff - a)));
                out[i] = static_cast<uint32_t>(
                    _mm_cvtsi128_si32(_mm_adds_epu8(s8, _mm_packus_epi16(d, zero))));
                continue;
            }
            uint32_t s;
            if (x1 >= w || y1 >= h || x1 + 1 < 0 || y1 + 1 < 0) {
                s = 0;
            } else {
                s = interpolate(edge(x1, y1), edge(x1 + 1, y1), edge(x1, y1 + 1),
                                edge(x1 + 1, y1 + 1), distx, disty);
            }
            if (opacity != 255)
                s = scale(s, opacity);
            out[i] = combine(op, s, out[i]);
        }
    }
    return true;
}

}  // namespace engine
