#pragma once
// Copies a frame of 32-bit pixels over the previous one, tile by tile, and says which parts
// changed, so that a window host sends only those to the display. Rows run from the top.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo::host {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // pixels, origin at the top left
    bool operator==(const PixelRect&) const = default;
};

struct FrameDiff {
    static constexpr int kTileW = 128;
    static constexpr int kTileH = 16;

    // Copies `src` into `dst` (both width x height, 4 bytes a pixel, the given row pitches)
    // where they differ and returns the changed area: one rectangle per run of changed tiles
    // in a band of kTileH rows. With `whole`, everything is copied and the whole frame is
    // returned as one rectangle.
    static std::vector<PixelRect> copyChanged(uint8_t* dst, size_t dstPitch, const uint8_t* src,
                                              size_t srcPitch, int width, int height, bool whole);
    // Copies only the given rectangles (the parts the compositor says it redrew; all else is
    // known to be as before), clipped to the frame, and returns them clipped.
    static std::vector<PixelRect> copyRects(uint8_t* dst, size_t dstPitch, const uint8_t* src,
                                            size_t srcPitch, int width, int height,
                                            const std::vector<PixelRect>& rects);
};

}  // namespace lumo::host
