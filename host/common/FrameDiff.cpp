/*
 * Brings a stored frame up to date with a new one and returns the rectangles it wrote. copyChanged
 * finds the differences by comparing tiles and joins changed neighbours into runs, while copyRects
 * relies on the caller's list and only clips it. Neither keeps state between calls: dst itself is
 * the memory of the previous frame, so the caller must preserve it.
 */
#include "host/common/FrameDiff.h"

#include <algorithm>
#include <cstring>

namespace lumo::host {

std::vector<PixelRect> FrameDiff::copyChanged(uint8_t* dst, size_t dstPitch, const uint8_t* src,
                                              size_t srcPitch, int width, int height, bool whole) {
    std::vector<PixelRect> dirty;
    if (!dst || !src || width <= 0 || height <= 0)
        return dirty;
    if (whole) {
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * dstPitch,
                        src + static_cast<size_t>(y) * srcPitch, row);
        dirty.push_back({0, 0, width, height});
        return dirty;
    }
    for (int y0 = 0; y0 < height; y0 += kTileH) {
        const int y1 = std::min(height, y0 + kTileH);
        int runStart = -1;  // first column of the current run of changed tiles
        for (int x0 = 0; x0 < width; x0 += kTileW) {
            const size_t offset = static_cast<size_t>(x0) * 4;
            // The last tile is cut at the frame's edge: a width of 300 gives tiles 128, 128 and 44
            // pixels wide.
            const size_t bytes = static_cast<size_t>(std::min(kTileW, width - x0)) * 4;
            bool changed = false;
            for (int y = y0; y < y1; ++y) {
                uint8_t* d = dst + static_cast<size_t>(y) * dstPitch + offset;
                const uint8_t* s = src + static_cast<size_t>(y) * srcPitch + offset;
                // Rows above the first difference are equal already; from there on copy.
                if (changed || std::memcmp(d, s, bytes) != 0) {
                    changed = true;
                    std::memcpy(d, s, bytes);
                }
            }
            // A run opens at its first changed tile and closes at the next equal one. With width
            // 512 and only the tiles at 128 and 256 changed, it closes at 384 as x 128, w 256.
            if (changed && runStart < 0) {
                runStart = x0;
            } else if (!changed && runStart >= 0) {
                dirty.push_back({runStart, y0, x0 - runStart, y1 - y0});
                runStart = -1;
            }
        }
        // A run that reaches the right edge meets no equal tile to close it, so it ends at the
        // frame's width.
        if (runStart >= 0)
            dirty.push_back({runStart, y0, width - runStart, y1 - y0});
    }
    return dirty;
}

std::vector<PixelRect> FrameDiff::copyRects(uint8_t* dst, size_t dstPitch, const uint8_t* src,
                                            size_t srcPitch, int width, int height,
                                            const std::vector<PixelRect>& rects) {
    std::vector<PixelRect> copied;
    if (!dst || !src)
        return copied;
    for (const PixelRect& r : rects) {
        // Both edges are clipped separately, so a cut on the left does not move the right edge: x
        // -10 with w 30 becomes columns 0 to 20.
        const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
        const int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
        if (x0 >= x1 || y0 >= y1)
            continue;
        const size_t offset = static_cast<size_t>(x0) * 4;
        const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
        for (int y = y0; y < y1; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * dstPitch + offset,
                        src + static_cast<size_t>(y) * srcPitch + offset, bytes);
        // Overlapping input rectangles are neither merged nor dropped, so their shared pixels are
        // copied and reported twice.
        copied.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return copied;
}

}  // namespace lumo::host
