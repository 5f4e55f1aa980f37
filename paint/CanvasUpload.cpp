/*
 * Converts a clipped rectangle of the canvas row by row into the texture's own pixel memory, then
 * tells the texture that it changed.
 */
#include "paint/CanvasUpload.h"

#include <algorithm>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace lumo {

void uploadCanvasRect(engine::Texture& texture, const engine::Image& canvas, int firstRow,
                      int lastRow, int firstCol, int lastCol) {
    const int w = canvas.getWidth(), h = canvas.getHeight();
    if (texture.getPixelsWide() != w || texture.getPixelsHigh() != h || !texture.data())
        return;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, h - 1);
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, w - 1);
    // A rectangle wholly off the picture ends here: with h = 100, rows 120..130 clip to 120..99.
    if (firstRow > lastRow || firstCol > lastCol)
        return;
    const size_t n = size_t(lastCol - firstCol + 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        // Counts pixels, so only the canvas's byte pointer is scaled by 4: with w = 100, row 2 and
        // column 5 give 205, byte 820.
        const size_t at = size_t(row) * size_t(w) + size_t(firstCol);
        engine::premultiplyRGBA(canvas.getData() + at * 4, texture.data() + at, n);
    }
    texture.markChanged();
}

}  // namespace lumo
