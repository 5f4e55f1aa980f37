/*
 * Overwrites canvas pixels with the source's, by whole row spans or one pixel at a time.
 */
#include "paint/LumoDrawCopyManager.h"

#include <cstring>

#include "paint/PixelAccess.h"

namespace lumo {

void LumoDrawCopyManager::drawCopyData() {
    // Overlapping bars may be joined too, since copying a pixel twice gives the same result as
    // copying it once.
    joinBars(true);
    applyBatch([](const DrawRect&, int, int x0, int x1, uint8_t* dst, const uint8_t* src) {
        std::memcpy(dst, src, size_t(x1 - x0 + 1) * 4);
    });
}

void LumoDrawCopyManager::onDrawCopyImage(int x, int y) {
    PixelPair p = pixelAt(getInitImage(), getDrawImage(), x, y);
    if (!p.canvas)
        return;
    std::memcpy(p.canvas, p.source, 4);
    markDirty(p.row, p.row, x, x);
}

}  // namespace lumo
