/*
 * Blends canvas pixels towards the source picture, either along the row spans of a whole batch or
 * one pixel at a time.
 */
#include "paint/LumoDrawClearManager.h"

#include "paint/PixelAccess.h"
#include "paint/RuleKernels.h"

namespace lumo {

uint8_t LumoDrawClearManager::clearChannel(uint8_t c, uint8_t s) {
    // 101 moving towards 200 gives 60.6 + 80 = 140.6, stored as 140.
    return truncToByte(float(c) * 0.6f + float(s) * 0.4f);
}

void LumoDrawClearManager::drawClearData() {
    // Bars are joined only where they touch without overlapping, because a pixel under two bars
    // has to be blended twice.
    joinBars(false);
    applyBatch([](const DrawRect&, int, int x0, int x1, uint8_t* dst, const uint8_t* src) {
        clearSpan(dst, src, size_t(x1 - x0 + 1) * 4);
    });
}

void LumoDrawClearManager::onDrawClearImage(int x, int y) {
    PixelPair p = pixelAt(getInitImage(), getDrawImage(), x, y);
    if (!p.canvas)
        return;
    for (int i = 0; i < 4; ++i)
        p.canvas[i] = clearChannel(p.canvas[i], p.source[i]);
    markDirty(p.row, p.row, x, x);
}

}  // namespace lumo
