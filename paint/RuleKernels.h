#pragma once
// The inner loops of the painting rules over one row span of RGBA bytes. Each computes a
// channel exactly as the rule's per-pixel form does (the same float operations in the same
// order, truncated and held in 0..255), only many channels at a time.

#include <cstddef>
#include <cstdint>

namespace lumo {

// Clear: c = c 0.6 + s 0.4 on `bytes` channel values (the float rule, in integers).
void clearSpan(uint8_t* canvas, const uint8_t* source, size_t bytes);
// Cover on `bytes` channel values: c = c keep + s a, with a and keep (1 - a) given per
// channel.
void coverSpan(uint8_t* canvas, const uint8_t* source, const float* strength, const float* keep,
               size_t bytes);
// The same for strengths known to lie in 0..1 (inside a disc).
void coverSpanInRange(uint8_t* canvas, const uint8_t* source, const float* strength,
                      const float* keep, size_t bytes);
// Cover with one strength for every channel of the span.
void coverUniform(uint8_t* canvas, const uint8_t* source, float strength, float keep,
                  size_t bytes);
void coverUniformInRange(uint8_t* canvas, const uint8_t* source, float strength, float keep,
                         size_t bytes);

// Cover on one pixel's four channels.
inline void coverPixel(uint8_t* canvas, const uint8_t* source, float a, float keep) {
    for (int i = 0; i < 4; ++i) {
        float v = float(canvas[i]) * keep + float(source[i]) * a;
        v = v < 0.f ? 0.f : v > 255.f ? 255.f : v;
        canvas[i] = static_cast<uint8_t>(static_cast<int>(v));
    }
}

}  // namespace lumo
