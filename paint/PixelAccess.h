#pragma once
// One canvas pixel and the source pixel at the same offset, for the per-pixel operations
// of the painting rules.

#include <cstdint>

#include "engine/render/Image.h"

namespace lumo {

struct PixelPair {
    uint8_t* canvas = nullptr;        // null when (x, y) is off the canvas or the pair differ
    const uint8_t* source = nullptr;  // in size
    int row = 0;                      // picture row of the pixel
};

// Canvas pixel (x, y), y up from the bottom edge, and the source pixel at its offset.
inline PixelPair pixelAt(engine::Image* canvas, const engine::Image* source, int x, int y) {
    if (!canvas || !source || canvas->isEmpty() || canvas->getWidth() != source->getWidth() ||
        canvas->getHeight() != source->getHeight())
        return {};
    const int w = canvas->getWidth(), h = canvas->getHeight();
    if (x < 0 || x >= w || y < 0 || y >= h)
        return {};
    const size_t at = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
    return {canvas->getData() + at, source->getData() + at, h - 1 - y};
}

// A rule's floating-point result as a byte: truncated, held in 0..255.
inline uint8_t truncToByte(float v) {
    if (!(v > 0.f))
        return 0;
    if (v >= 255.f)
        return 255;
    return static_cast<uint8_t>(static_cast<int>(v));
}

}  // namespace lumo
