#include "paint/RuleKernels.h"

#include <algorithm>

namespace lumo {

// These loops are worth full vectorisation even in builds optimised for size; the float
// operations stay IEEE single precision, lane by lane, so the bytes match the scalar rule.
// On x86-64 a second copy for AVX2 machines is picked at load time (AVX2 brings no fused
// multiply-add, so the results stay the same).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define LUMO_PAINT_VECTORISE                                                   \
    __attribute__((optimize("O3", "no-fast-math", "fp-contract=off"),          \
                   target_clones("avx2", "default")))
#elif defined(__GNUC__) && !defined(__clang__)
#define LUMO_PAINT_VECTORISE __attribute__((optimize("O3", "no-fast-math", "fp-contract=off")))
#else
#define LUMO_PAINT_VECTORISE
#endif

namespace {
inline uint8_t held(float v) {
    return static_cast<uint8_t>(static_cast<int>(std::min(std::max(v, 0.f), 255.f)));
}
}  // namespace

LUMO_PAINT_VECTORISE void clearSpan(uint8_t* __restrict canvas, const uint8_t* __restrict source,
                                    size_t bytes) {
    // For bytes, trunc(c 0.6f + s 0.4f) equals (6 c + 4 s) / 10 exactly, and the division
    // equals a multiply by 6554 and a shift for sums up to 2550 (checked for every pair by
    // the tests): integer lanes, many at a time.
    for (size_t i = 0; i < bytes; ++i) {
        const uint32_t sum = 6u * canvas[i] + 4u * source[i];
        canvas[i] = static_cast<uint8_t>((sum * 6554u) >> 16);
    }
}

LUMO_PAINT_VECTORISE void coverSpanInRange(uint8_t* __restrict canvas,
                                           const uint8_t* __restrict source,
                                           const float* __restrict strength,
                                           const float* __restrict keep, size_t bytes) {
    // With 0 <= a <= 1 the result lies in 0..255 already (a sum a hair above 255 still
    // truncates to 255), so it needs no holding.
    for (size_t i = 0; i < bytes; ++i)
        canvas[i] = static_cast<uint8_t>(
            static_cast<int>(float(canvas[i]) * keep[i] + float(source[i]) * strength[i]));
}

LUMO_PAINT_VECTORISE void coverSpan(uint8_t* __restrict canvas, const uint8_t* __restrict source,
                                    const float* __restrict strength,
                                    const float* __restrict keep, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        canvas[i] = held(float(canvas[i]) * keep[i] + float(source[i]) * strength[i]);
}

LUMO_PAINT_VECTORISE void coverUniformInRange(uint8_t* __restrict canvas,
                                              const uint8_t* __restrict source, float strength,
                                              float keep, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        canvas[i] = static_cast<uint8_t>(
            static_cast<int>(float(canvas[i]) * keep + float(source[i]) * strength));
}

LUMO_PAINT_VECTORISE void coverUniform(uint8_t* __restrict canvas, const uint8_t* __restrict source,
                                       float strength, float keep, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        canvas[i] = held(float(canvas[i]) * keep + float(source[i]) * strength);
}

}  // namespace lumo
