/*
 * Collects finger positions as shapes in queue and changes no pixel until tick runs apply on each
 * of them and empties the queue. A stroke starts with began, which sets the point that the first
 * moved joins from. Shapes count y upwards while the pixel rows are stored from the top down, so
 * apply flips the row. Both buffers need w * h * 4 bytes, because only x and y are checked against
 * the size.
 */
#pragma once
// The painting rules done the literal way, pixel by pixel, for comparison with the paint
// engine (tests) and as the baseline of its benchmark: brush shapes from finger positions,
// then for every shape, x from left to right and y from bottom to top, the rule on each
// covered pixel of the canvas.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Geometry.h"

namespace testing_support {

// The edges are inclusive. A disc is cut to a circle around cx, cy inside this box, while a bar
// fills the whole box.
struct ReferenceShape {
    int left, right, bottom, top, cx, cy;
    bool disc;
};

class PaintReference {
public:
    // type: 0 copy, 1 cover, 2 clear.
    PaintReference(int width, int height, std::vector<uint8_t> canvas, std::vector<uint8_t> source,
                   int type, int radius, bool isAuto)
        : w(width), h(height), canvas(std::move(canvas)), source(std::move(source)), type(type),
          radius(radius), isAuto(isAuto) {}

    void began(engine::Vec2 p) {
        last = p;
        point(p);
    }
    // The new disc is queued before the bars that join it to the previous point. Where blended
    // shapes overlap, each one blends again, so this order affects the result. last must change
    // after gap has used it.
    void moved(engine::Vec2 p) {
        point(p);
        if (isAuto)
            gap(last, p);
        last = p;
    }
    // One tick: every queued shape, oldest first.
    void tick() {
        for (const ReferenceShape& s : queue)
            apply(s);
        queue.clear();
    }

    int w, h;
    std::vector<uint8_t> canvas, source;
    std::vector<ReferenceShape> queue;

private:
    void point(engine::Vec2 p) {
        const float r = float(radius);
        queue.push_back({int(p.x - r), int(p.x + r), int(p.y - r), int(p.y + r), int(p.x),
                         int(p.y), true});
    }
    // Copy bars reach 5 pixels to either side of the centre line, and the other types give a line
    // one pixel thick.
    void bar(engine::Vec2 p, bool horizontal) {
        const float r = float(radius);
        const float wide = type == 0 ? 5.f : 0.f;
        if (horizontal)
            queue.push_back({int(p.x - r), int(p.x + r), int(p.y - wide), int(p.y + wide),
                             int(p.x), int(p.y), false});
        else
            queue.push_back({int(p.x - wide), int(p.x + wide), int(p.y - r), int(p.y + r),
                             int(p.x), int(p.y), false});
    }
    // Steps one pixel at a time along the longer axis and lays bars across it, so the stroke has
    // no holes. From (10,10) to (12,14), dx is 2 and dy is 4, which gives five horizontal bars;
    // the one at i = 2 is centred on (11,12). With no movement a single bar is queued.
    void gap(engine::Vec2 from, engine::Vec2 to) {
        const float dx = to.x - from.x, dy = to.y - from.y;
        const int adx = std::abs(int(dx)), ady = std::abs(int(dy));
        if (adx <= ady) {
            for (int i = 0; i <= ady; ++i) {
                const float s = float(dy > 0 ? i : -i);
                const float off = dy != 0.f ? s * dx / dy : 0.f;
                bar(engine::Vec2(from.x + off, from.y + s), true);
            }
        } else {
            // dx cannot be zero here, since adx is greater than ady.
            const float k = dy / dx;
            for (int i = 0; i <= adx; ++i) {
                const float s = float(dx > 0 ? i : -i);
                bar(engine::Vec2(from.x + s, from.y + s * k), false);
            }
        }
    }
    static uint8_t toByte(float v) {
        // Written as a negated test so that NaN also gives 0.
        if (!(v > 0.f))
            return 0;
        if (v >= 255.f)
            return 255;
        return uint8_t(int(v));
    }
    void apply(const ReferenceShape& s) {
        const int64_t r2 = int64_t(radius) * radius;
        for (int x = s.left; x <= s.right; ++x) {
            for (int y = s.bottom; y <= s.top; ++y) {
                if (x < 0 || x >= w || y < 0 || y >= h)
                    continue;
                const int64_t ddx = x - s.cx, ddy = y - s.cy;
                // The rim itself is left out, so a disc of radius 0 paints nothing.
                if (s.disc && ddx * ddx + ddy * ddy >= r2)
                    continue;
                uint8_t* c = &canvas[(size_t(h - 1 - y) * w + x) * 4];
                const uint8_t* src = &source[(size_t(h - 1 - y) * w + x) * 4];
                if (type == 0) {
                    for (int i = 0; i < 4; ++i)
                        c[i] = src[i];
                } else if (type == 1) {
                    int64_t d;
                    if (x == s.cx)
                        d = std::llabs(int64_t(s.cy) - y);
                    else if (y == s.cy)
                        d = std::llabs(int64_t(s.cx) - x);
                    else
                        d = int64_t(std::sqrt(double(ddx * ddx + ddy * ddy)));
                    // Full strength at the centre, fading to nothing at the radius. With radius 10
                    // and offsets 3 and 4, d is 5 and a is 0.5, so canvas 200 over source 100
                    // becomes 150.
                    const float a = radius > 0 ? float(radius - d) / float(radius) : 0.f;
                    for (int i = 0; i < 4; ++i)
                        c[i] = toByte(float(c[i]) * (1.f - a) + float(src[i]) * a);
                } else if (type == 2) {
                    for (int i = 0; i < 4; ++i)
                        c[i] = toByte(float(c[i]) * 0.6f + float(src[i]) * 0.4f);
                }
            }
        }
    }

    int type, radius;
    bool isAuto;
    engine::Vec2 last;
};

}  // namespace testing_support
