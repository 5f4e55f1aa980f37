/*
 * Builds the same bilinear kernel twice, once for SSE2 and once for AVX2, and picks between the
 * two builds on each call. The choice is one process-wide level that starts at the best the
 * processor has and can be lowered. Built without SSE2, the level stays None and drawing is
 * refused, so the caller falls back to pixman.
 */
#include "engine/render/Resample.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>

namespace engine {

namespace resample_sse2 {
// The kernel is included a second time below, so it can't carry an include guard; the namespaces
// keep the two sets of definitions apart.
#define LUMO_RESAMPLE_WIDE 0
#include "engine/render/ResampleKernel.inc"
#undef LUMO_RESAMPLE_WIDE
}  // namespace resample_sse2

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace resample_avx2 {
// Only functions between the push and the pop may use AVX2 instructions, so the dispatch code
// still runs on processors without them.
#define LUMO_RESAMPLE_WIDE 1
#include "engine/render/ResampleKernel.inc"
#undef LUMO_RESAMPLE_WIDE
}  // namespace resample_avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {

SimdLevel widest() {
    return __builtin_cpu_supports("avx2") ? SimdLevel::Avx2 : SimdLevel::Sse2;
}

std::atomic<SimdLevel>& chosen() {
    static std::atomic<SimdLevel> level{widest()};
    return level;
}

}  // namespace

SimdLevel resampleLevel() {
    return chosen().load(std::memory_order_relaxed);
}

SimdLevel setResampleLevel(SimdLevel level) {
    const SimdLevel best = widest();
    // Relies on the enumerators being declared from narrowest to widest: asking for Avx2 where the
    // best is Sse2 stores and returns Sse2.
    const SimdLevel l = static_cast<int>(level) > static_cast<int>(best) ? best : level;
    chosen().store(l, std::memory_order_relaxed);
    return l;
}

bool compositeBilinear(pixman_op_t op, const SourcePixels& src, const pixman_transform_t& inverse,
                       int srcX, int srcY, uint8_t opacity, uint32_t* dst, int dstStride, int dstX,
                       int dstY, int width, int height) {
    if (resampleLevel() == SimdLevel::Avx2)
        return resample_avx2::composite(op, src, inverse, srcX, srcY, opacity, dst, dstStride,
                                        dstX, dstY, width, height);
    return resample_sse2::composite(op, src, inverse, srcX, srcY, opacity, dst, dstStride, dstX,
                                    dstY, width, height);
}

}  // namespace engine

#else

namespace engine {

SimdLevel resampleLevel() {
    return SimdLevel::None;
}

SimdLevel setResampleLevel(SimdLevel) {
    return SimdLevel::None;
}

// Without SSE2 pixman draws these pictures itself.
bool compositeBilinear(pixman_op_t, const SourcePixels&, const pixman_transform_t&, int, int,
                       uint8_t, uint32_t*, int, int, int, int, int) {
    return false;
}

}  // namespace engine

#endif
