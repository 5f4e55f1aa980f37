#include "paint/LumoDrawCoverManager.h"

#include <vector>

#include "paint/PixelAccess.h"

namespace lumo {

float LumoDrawCoverManager::coverStrength(int radius, int64_t distance) {
    if (radius <= 0)
        return 0.f;
    return float(int64_t(radius) - distance) / float(radius);
}

uint8_t LumoDrawCoverManager::coverChannel(uint8_t c, uint8_t s, float a) {
    return truncToByte(float(c) * (1.f - a) + float(s) * a);
}

void LumoDrawCoverManager::drawCoverData() {
    const int radius = getRadius();
    // Strength by truncated distance, computed once per batch; distances beyond the table
    // (shapes larger than their radius) are computed where they occur.
    std::vector<float> strength;
    applyBatch([&](const DrawRect& shape, int y, int x0, int x1, uint8_t* dst,
                   const uint8_t* src) {
        const int64_t dy = int64_t(y) - shape.centreY;
        int64_t dx = int64_t(x0) - shape.centreX;
        int64_t n = dx * dx + dy * dy;
        int64_t d = isqrtFloor(n);
        for (int x = x0; x <= x1; ++x, ++dx, dst += 4, src += 4) {
            // Walk d = floor(sqrt(dx^2 + dy^2)) along the row without a square root:
            // n changes by 2 dx + 1 per step and d by at most a few.
            while (d * d > n)
                --d;
            while ((d + 1) * (d + 1) <= n)
                ++d;
            if (size_t(d) >= strength.size()) {
                const size_t from = strength.size();
                strength.resize(size_t(d) + 1);
                for (size_t i = from; i < strength.size(); ++i)
                    strength[i] = coverStrength(radius, int64_t(i));
            }
            const float a = strength[size_t(d)];
            for (int i = 0; i < 4; ++i)
                dst[i] = coverChannel(dst[i], src[i], a);
            n += 2 * dx + 1;
        }
    });
}

void LumoDrawCoverManager::onDrawCoverImage(const DrawRect& shape, int x, int y) {
    PixelPair p = pixelAt(getInitImage(), getDrawImage(), x, y);
    if (!p.canvas)
        return;
    const int64_t dx = int64_t(x) - shape.centreX, dy = int64_t(y) - shape.centreY;
    const float a = coverStrength(getRadius(), isqrtFloor(dx * dx + dy * dy));
    for (int i = 0; i < 4; ++i)
        p.canvas[i] = coverChannel(p.canvas[i], p.source[i], a);
    markDirty(p.row, p.row, x, x);
}

}  // namespace lumo
