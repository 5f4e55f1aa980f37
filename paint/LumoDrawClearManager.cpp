#include "paint/LumoDrawClearManager.h"

#include <array>

#include "paint/PixelAccess.h"

namespace lumo {

namespace {
// The rule for every (canvas, source) pair of channel values, index c * 256 + s: the inner
// loop is then one table read per channel.
const std::array<uint8_t, 65536>& clearTable() {
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> t{};
        for (int c = 0; c < 256; ++c)
            for (int s = 0; s < 256; ++s)
                t[size_t(c) * 256 + size_t(s)] =
                    LumoDrawClearManager::clearChannel(uint8_t(c), uint8_t(s));
        return t;
    }();
    return table;
}
}  // namespace

uint8_t LumoDrawClearManager::clearChannel(uint8_t c, uint8_t s) {
    return truncToByte(float(c) * 0.6f + float(s) * 0.4f);
}

void LumoDrawClearManager::drawClearData() {
    const uint8_t* table = clearTable().data();
    applyBatch([table](const DrawRect&, int, int x0, int x1, uint8_t* dst, const uint8_t* src) {
        const size_t n = size_t(x1 - x0 + 1) * 4;
        for (size_t i = 0; i < n; ++i)
            dst[i] = table[size_t(dst[i]) << 8 | src[i]];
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
